#include "TagHead.h"

#include <array>

#include "TagTable.h"

namespace velmara {

namespace {

// What each byte does to a head being formed: 0 ends it and is left out (space, the end of the
// text), 1 ends it and is kept (TAB, LF, CR, ">"), any other value is the byte to store, with
// a to z upper-cased.
constexpr std::array<unsigned char, 256> MakeHeadBytes() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 32);
    table[' '] = 0;
    table['\0'] = 0;
    table['\t'] = table['\n'] = table['\r'] = table['>'] = 1;
    return table;
}
constexpr std::array<unsigned char, 256> kHeadBytes = MakeHeadBytes();

}  // namespace

TagHead::TagHead(std::string_view text, size_t lt) : m_hash(kTagHashSeed) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + lt;
    const auto* const end = reinterpret_cast<const unsigned char*>(text.data()) + text.size();
    for (; p < end; ++p) {
        const unsigned char kind = kHeadBytes[*p];
        if (kind == 0) return;
        if (m_length == kMaxLength) {
            m_overlong = true;
            return;
        }
        const unsigned char c = kind == 1 ? *p : kind;
        m_text[m_length++] = static_cast<char>(c);
        m_hash = TagHashStep(m_hash, c);
        if (kind == 1) return;
    }
}

}  // namespace velmara
