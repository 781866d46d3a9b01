/*
 * Turns a stream of Shift-JIS buffers into UTF-8 appended to the caller's string. Convert first
 * settles a lead byte left by the previous buffer, then goes through the input in chunks,
 * enlarging the string for the worst case and cutting it back to what was written. m_pendingLead
 * is the one state kept between calls, so Finish has to follow the last Convert, or a lead byte at
 * the very end leaves no trace in the output.
 */
#include "codes/SjisToUtf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "codes/Cp932.h"

namespace velmara {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr size_t kMaxGrowth = 3;  // a half-width katakana or a broken byte: 1 byte to 3
constexpr size_t kChunk = 16 * 1024;

}  // namespace

// The range of the code point picks the length: U+3042 takes the three-byte branch and gives E3 81
// 82. Surrogates are not filtered here and would be encoded like any other value.
char* WriteUtf8(char32_t cp, char* out) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | cp >> 6);
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | cp >> 12);
        *out++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | cp >> 18);
        *out++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

void SjisToUtf8::Convert(std::string_view input, std::string& out) {
    auto p = reinterpret_cast<const unsigned char*>(input.data());
    const auto end = p + input.size();
    if (m_pendingLead >= 0 && p < end) {
        const auto lead = static_cast<unsigned char>(m_pendingLead);
        m_pendingLead = -1;
        char32_t cp = kReplacement;
        // The byte is consumed only when it can be a second byte; otherwise p stays and the loop
        // below reads it afresh.
        if (IsSjisTrailByte(*p)) {
            cp = Cp932PairToUnicode(lead, *p++);
            if (cp == 0) cp = kReplacement;
        }
        char utf8[4];
        out.append(utf8, static_cast<size_t>(WriteUtf8(cp, utf8) - utf8));
    }
    while (p < end) {
        const auto* const stop = p + std::min<size_t>(kChunk, static_cast<size_t>(end - p));
        const size_t base = out.size();
        out.resize(base + static_cast<size_t>(stop - p) * kMaxGrowth);
        char* o = out.data() + base;
        while (p < stop) {
            while (stop - p >= 8) {  // ASCII, eight bytes at a time
                uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080u) break;
                std::memcpy(o, p, 8);
                o += 8;
                p += 8;
            }
            if (p == stop) break;
            const unsigned char b = *p++;
            if (b < 0x80) {
                *o++ = static_cast<char>(b);
            } else if (IsHalfWidthKatakana(b)) {
                // 0xB1, for example, gives 0xFF61 + 0x10 = U+FF71.
                o = WriteUtf8(0xFF61 + b - 0xA1, o);
            } else if (!IsSjisLeadByte(b)) {
                o = WriteUtf8(kReplacement, o);
            } else if (p == end) {
                // The test is against end, not stop: a pair across a chunk's edge is read whole,
                // which leaves p one past stop, and its output fits the room counted for the lead
                // byte.
                m_pendingLead = b;
            } else if (!IsSjisTrailByte(*p)) {
                o = WriteUtf8(kReplacement, o);
            } else {
                const char32_t cp = Cp932PairToUnicode(b, *p++);
                o = WriteUtf8(cp != 0 ? cp : kReplacement, o);
            }
        }
        out.resize(static_cast<size_t>(o - out.data()));
    }
}

void SjisToUtf8::Finish(std::string& out) {
    if (m_pendingLead < 0) return;
    m_pendingLead = -1;
    char replacement[4];
    out.append(replacement,
               static_cast<size_t>(WriteUtf8(kReplacement, replacement) - replacement));
}

}  // namespace velmara
