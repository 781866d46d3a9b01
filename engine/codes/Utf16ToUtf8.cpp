/*
 * Turns a stream of UTF-16 buffers into UTF-8 through two small steps: unit joins two bytes in the
 * stream's byte order, and take pairs surrogates and writes the character. An odd byte and a high
 * surrogate survive from one Convert to the next, and Finish turns what is left of them into
 * U+FFFD and resets both.
 */
#include "codes/Utf16ToUtf8.h"

#include "codes/SjisToUtf8.h"

namespace velmara {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void Utf16ToUtf8::Convert(std::string_view input, std::string& out) {
    auto p = reinterpret_cast<const unsigned char*>(input.data());
    const auto end = p + input.size();
    // The two spare units below cover the one that m_oddByte completes and the pending surrogate.
    const size_t base = out.size();
    // Each unit of two bytes gives at most three bytes, a pending surrogate three more.
    out.resize(base + (input.size() / 2 + 2) * 3);
    char* o = out.data() + base;
    auto unit = [&](unsigned char first, unsigned char second) -> char32_t {
        return m_bigEndian ? static_cast<char32_t>(first << 8 | second)
                           : static_cast<char32_t>(second << 8 | first);
    };
    auto take = [&](char32_t u) {
        if (m_highSurrogate != 0) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                o = WriteUtf8(0x10000 + ((m_highSurrogate - 0xD800) << 10) + (u - 0xDC00), o);
                m_highSurrogate = 0;
                return;
            }
            // Only the waiting surrogate is replaced; u is still handled below, and may itself be
            // a high surrogate that starts a new pair.
            o = WriteUtf8(kReplacement, o);
            m_highSurrogate = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            m_highSurrogate = u;
        else if (u >= 0xDC00 && u <= 0xDFFF)
            o = WriteUtf8(kReplacement, o);
        else
            o = WriteUtf8(u, o);
    };
    if (m_oddByte >= 0 && p < end) {
        take(unit(static_cast<unsigned char>(m_oddByte), *p++));
        m_oddByte = -1;
    }
    for (; end - p >= 2; p += 2) {
        // ASCII may skip take only while no surrogate waits, since take must first write that
        // one's U+FFFD.
        if (m_highSurrogate == 0) {
            const char32_t u = unit(p[0], p[1]);
            if (u < 0x80) {
                *o++ = static_cast<char>(u);
                continue;
            }
        }
        take(unit(p[0], p[1]));
    }
    if (p < end) m_oddByte = *p;
    out.resize(static_cast<size_t>(o - out.data()));
}

void Utf16ToUtf8::Finish(std::string& out) {
    char replacement[4];
    const size_t length = static_cast<size_t>(WriteUtf8(kReplacement, replacement) - replacement);
    if (m_highSurrogate != 0) out.append(replacement, length);
    if (m_oddByte >= 0) out.append(replacement, length);
    m_oddByte = -1;
    m_highSurrogate = 0;
}

}  // namespace velmara
