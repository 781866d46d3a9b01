#include "tags/TagHead.h"

#include <array>
#include <cstring>

#include "ByteBlock.h"

namespace velmara {

namespace {

// What each byte does to a head being formed: kEnds ends it and is left out (space, the end of
// the text), kEndsKept ends it and is kept (TAB, LF, CR, ">"), any other value is the byte to
// store, with a to z upper-cased.
constexpr unsigned kEnds = 0x100, kEndsKept = 0x101;
constexpr std::array<unsigned short, 256> MakeHeadBytes() {
    std::array<unsigned short, 256> table{};
    for (unsigned c = 0; c < 256; ++c) table[c] = static_cast<unsigned short>(c);
    for (unsigned c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned short>(c - 32);
    table[' '] = table['\0'] = kEnds;
    table['\t'] = table['\n'] = table['\r'] = table['>'] = kEndsKept;
    return table;
}
constexpr std::array<unsigned short, 256> kHeadBytes = MakeHeadBytes();

}  // namespace

TagHead::TagHead(std::string_view text, size_t lt) {
    const char* const p = text.data() + lt;
    const size_t available = text.size() - lt;
    if (available >= ByteBlock::kSize) {
        *this = TagHead(p, p + available);
        return;
    }
    char padded[ByteBlock::kSize] = {};
    std::memcpy(padded, p, available);
    *this = TagHead(padded, padded + available);
}

// A head without a delimiter in its first 16 bytes, or with other control bytes, byte by byte.
void TagHead::FormLong(const char* lt, const char* end) {
    size_t length = 0;
    for (const char* p = lt; p < end; ++p) {
        const unsigned kind = kHeadBytes[static_cast<unsigned char>(*p)];
        if (kind == kEnds) break;
        if (length == kMaxLength) {
            m_overlong = true;
            break;
        }
        m_text[length++] = kind == kEndsKept ? *p : static_cast<char>(kind);
        if (kind == kEndsKept) break;
    }
    if (length < ByteBlock::kSize) std::memset(m_text + length, 0, ByteBlock::kSize - length);
    m_key = TagKeyOf({m_text, length});
    const size_t from = NameFrom(m_text, length);
    size_t nameEnd = from;
    while (nameEnd < length && m_text[nameEnd] != '/' && !IsHeadDelimiter(m_text[nameEnd]))
        ++nameEnd;
    m_nameFrom = static_cast<uint8_t>(from);
    m_nameLength = static_cast<uint8_t>(nameEnd - from);
}

}  // namespace velmara
