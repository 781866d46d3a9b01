#pragma once
// One character of UTF-8 read from bytes, valid only as Unicode makes it: no
// overlong forms, no surrogates, nothing above U+10FFFF. A sequence that breaks off is one
// invalid unit as long as its valid start (the "maximal subpart" of Unicode's chapter 3), so that
// a reader replaces each broken sequence by one U+FFFD and goes on at the byte that broke it.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace velmara {

struct Utf8Sequence {
    enum Kind { kCharacter, kInvalid, kIncomplete } kind;
    size_t length;       // bytes taken: the character, the invalid unit, or all that is there
    char32_t codePoint;  // kCharacter only
};

// Reads at `p`, which is before `end`. kIncomplete when the bytes up to `end` are a valid start
// of a sequence that `end` cuts.
inline Utf8Sequence ReadUtf8(const unsigned char* p, const unsigned char* end) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80) return {Utf8Sequence::kCharacter, 1, b0};
    size_t need;
    char32_t cp;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return {Utf8Sequence::kInvalid, 1, 0};
    }
    for (size_t i = 1; i < need; ++i) {
        if (p + i == end) return {Utf8Sequence::kIncomplete, i, 0};
        const unsigned char b = p[i];
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
            return {Utf8Sequence::kInvalid, i, 0};
        cp = cp << 6 | (b & 0x3F);
    }
    return {Utf8Sequence::kCharacter, need, cp};
}

// A character that a buffer's end cut, kept until the next buffer completes it: the one piece of
// bookkeeping of every reader of UTF-8 that comes in buffers.
class Utf8Carry {
public:
    bool Empty() const { return m_length == 0; }
    // Keeps the bytes from `p` to `end` (fewer than four: the valid start of a cut character).
    void Keep(const unsigned char* p, const unsigned char* end) {
        m_length = static_cast<size_t>(end - p);
        std::memcpy(m_bytes, p, m_length);
    }
    // Forgets what was kept; whether anything was.
    bool Drop() {
        const bool held = m_length > 0;
        m_length = 0;
        return held;
    }
    // Completes the kept character from the start of `input` (when something is kept): the
    // sequence read over the kept bytes and those after them, which stand in `joined`, and how
    // many bytes of `input` it took. kIncomplete when `input` is too short to finish it: its bytes
    // are then kept too.
    struct Completed {
        Utf8Sequence seq;
        unsigned char joined[4];
        size_t taken;
    };
    Completed Complete(std::string_view input) {
        Completed c{};
        std::memcpy(c.joined, m_bytes, m_length);
        const size_t more = std::min<size_t>(4 - m_length, input.size());
        std::memcpy(c.joined + m_length, input.data(), more);
        c.seq = ReadUtf8(c.joined, c.joined + m_length + more);
        if (c.seq.kind == Utf8Sequence::kIncomplete) {
            Keep(c.joined, c.joined + m_length + more);
            c.taken = more;
            return c;
        }
        c.taken = c.seq.length - m_length;
        m_length = 0;
        return c;
    }

private:
    unsigned char m_bytes[4];
    size_t m_length = 0;
};

}  // namespace velmara
