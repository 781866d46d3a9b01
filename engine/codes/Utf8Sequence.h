#pragma once
// One character of UTF-8 read from bytes, valid only as Unicode makes it: no
// overlong forms, no surrogates, nothing above U+10FFFF. A sequence that breaks off is one
// invalid unit as long as its valid start (the "maximal subpart" of Unicode's chapter 3), so that
// a reader replaces each broken sequence by one U+FFFD and goes on at the byte that broke it.

#include <cstddef>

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

}  // namespace velmara
