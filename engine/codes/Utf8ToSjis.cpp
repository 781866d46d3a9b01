/*
 * Turns a stream of UTF-8 buffers into Shift-JIS, with a substitute chosen by the policy for
 * characters that code page 932 lacks and for broken sequences. Convert first completes a
 * character carried over in m_carry, then hands chunks to ConvertRun, which writes through a
 * pointer into room reserved beforehand. A character cut by the input's end goes back into
 * m_carry, and Finish writes a substitute if one is still there.
 */
#include "codes/Utf8ToSjis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "codes/Cp932.h"
#include "codes/Utf8Sequence.h"

namespace velmara {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Output bytes per input byte at most: a broken byte as "&#65533;".
constexpr size_t kMaxGrowth = 8;
constexpr size_t kChunk = 16 * 1024;

}  // namespace

Utf8ToSjis::Utf8ToSjis(Unmappable policy) : m_policy(policy), m_codes(Cp932CodesOfCharacters()) {}

// Any other value, the empty one included, falls back to Geta.
Unmappable UnmappableOf(std::string_view value) {
    if (value == "question") return Unmappable::Question;
    if (value == "reference") return Unmappable::Reference;
    return Unmappable::Geta;
}

// Advances out past what it writes and checks no bounds, so the caller must have the room: up to
// 10 bytes, for "&#1114111;".
void WriteUnmappable(Unmappable policy, char32_t codePoint, char*& out) {
    switch (policy) {
        case Unmappable::Geta:
            *out++ = static_cast<char>(0x81);
            *out++ = static_cast<char>(0xAC);
            return;
        case Unmappable::Question:
            *out++ = '?';
            return;
        case Unmappable::Reference: {
            char digits[8];
            int n = 0;
            // Digits come out lowest first, so 65533 is stored as 33556 and written backwards
            // below.
            do {
                digits[n++] = static_cast<char>('0' + codePoint % 10);
                codePoint /= 10;
            } while (codePoint != 0);
            *out++ = '&';
            *out++ = '#';
            while (n > 0) *out++ = digits[--n];
            *out++ = ';';
            return;
        }
    }
}

// Returns end, or the start of a character that end cuts, with nothing written for it; the caller
// decides whether more bytes follow.
const unsigned char* Utf8ToSjis::ConvertRun(const unsigned char* p, const unsigned char* end,
                                            char*& out) {
    while (p < end) {
        // ASCII, eight bytes at a time.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080u) break;
            std::memcpy(out, p, 8);
            out += 8;
            p += 8;
        }
        if (p == end) break;
        if (*p < 0x80) {
            *out++ = static_cast<char>(*p++);
            continue;
        }
        const Utf8Sequence seq = ReadUtf8(p, end);
        if (seq.kind == Utf8Sequence::kIncomplete) return p;
        // For a broken sequence the length covers just its valid start: E3 81 41 gives one
        // substitute for two bytes, and 41 is then read as "A".
        p += seq.length;
        if (seq.kind == Utf8Sequence::kInvalid) {
            WriteUnmappable(m_policy, kReplacement, out);
            continue;
        }
        // The table is indexed by 16-bit values, so larger code points must not reach it. An entry
        // of 0 means no code; U+0000 itself took the ASCII path above.
        const uint16_t code = seq.codePoint <= 0xFFFF ? m_codes[seq.codePoint] : 0;
        if (code >= 0x100) {
            *out++ = static_cast<char>(code >> 8);
            *out++ = static_cast<char>(code);
        } else if (code != 0) {
            *out++ = static_cast<char>(code);
        } else {
            WriteUnmappable(m_policy, seq.codePoint, out);
        }
    }
    return end;
}

void Utf8ToSjis::Convert(std::string_view input, std::string& out) {
    auto p = reinterpret_cast<const unsigned char*>(input.data());
    const auto end = p + input.size();
    if (!m_carry.Empty()) {
        const Utf8Carry::Completed c = m_carry.Complete(input);
        // Complete has already added this buffer's bytes to the carry, so returning loses nothing.
        if (c.seq.kind == Utf8Sequence::kIncomplete) return;  // this buffer is too short
        const size_t base = out.size();
        // One character or one substitute is written here, 10 bytes at most.
        out.resize(base + 16);
        char* o = out.data() + base;
        if (c.seq.kind == Utf8Sequence::kInvalid)
            WriteUnmappable(m_policy, kReplacement, o);
        else
            ConvertRun(c.joined, c.joined + c.seq.length, o);
        out.resize(static_cast<size_t>(o - out.data()));
        // This can be 0: with E3 81 carried and "A" next, the substitute stands for the carried
        // bytes and "A" is left for the loop.
        p += c.taken;
    }
    while (p < end) {
        const auto* const stop = p + std::min<size_t>(kChunk, static_cast<size_t>(end - p));
        const size_t base = out.size();
        out.resize(base + static_cast<size_t>(stop - p) * kMaxGrowth);
        char* o = out.data() + base;
        const unsigned char* const rest = ConvertRun(p, stop, o);
        out.resize(static_cast<size_t>(o - out.data()));
        if (rest != stop) {
            // The next chunk starts at the cut character. This moves forward each time, because a
            // chunk that stops before end is 16 KiB long and at most three bytes of it are left
            // over.
            if (stop != end) {  // a character across the chunk's end: take it with the next
                p = rest;
                continue;
            }
            m_carry.Keep(rest, stop);
        }
        p = stop;
    }
}

void Utf8ToSjis::Finish(std::string& out) {
    if (!m_carry.Drop()) return;
    char substitute[16];
    char* o = substitute;
    WriteUnmappable(m_policy, kReplacement, o);
    out.append(substitute, static_cast<size_t>(o - substitute));
}

}  // namespace velmara
