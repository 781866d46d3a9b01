#pragma once
// Which characters of the working code are wide, for the white-space rule of the reading layout:
// a source line break between two wide characters gives nothing, any other a space. Wide means
// East Asian wide, full-width or half-width (not ambiguous), Hangul aside: the code points of
// the ranges below, in Shift-JIS (code page 932, its pairs read through the table) as in UTF-8,
// so that both working codes lay a page out alike.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "ByteBlock.h"
#include "codes/Cp932.h"

namespace velmara {

// Whether the code point is wide for the rule (CJK, kana, full- and half-width forms).
constexpr bool IsWideCodePoint(char32_t c) {
    return (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFF61 && c <= 0xFFDC) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Which two-byte codes of code page 932 are wide: a bit for each second byte in the row of each
// lead byte (0x81 to 0x9F, 0xE0 to 0xFC), formed once from the table, so that a run's last
// character is told with no look-up and no range tests.
class WidePairs {
public:
    WidePairs() {
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) continue;
                const char32_t c = Cp932PairToUnicode(static_cast<unsigned char>(lead),
                                                      static_cast<unsigned char>(trail));
                if (IsWideCodePoint(c)) m_rows[Row(lead)][trail / 64] |= uint64_t{1} << trail % 64;
            }
        }
    }
    // `lead` and `trail` form a pair (lead and second byte in range).
    bool Wide(unsigned char lead, unsigned char trail) const {
        return (m_rows[Row(lead)][trail / 64] >> trail % 64 & 1) != 0;
    }

private:
    static size_t Row(unsigned lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

    uint64_t m_rows[60][4] = {};
};

inline const WidePairs& WidePairsOfCp932() {
    static const WidePairs pairs;
    return pairs;
}

// Whether the character that begins at `p` (of `n` > 0 bytes) is wide.
inline bool BeginsWide(const char* p, size_t n, bool utf8) {
    const auto b = static_cast<unsigned char>(p[0]);
    if (b < 0x80) return false;
    if (!utf8) {
        if (IsHalfWidthKatakana(b)) return true;
        // Hiragana, full-width digits and letters, and the kanji rows are wide without a look
        // at the table; the rows of symbols, Greek, Cyrillic and the extensions are looked up.
        if (b == 0x82 || (b >= 0x88 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA)) return n >= 2;
        const auto trail = static_cast<unsigned char>(p[1]);
        const bool pair = n >= 2 && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) &&
                          trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
        return pair && WidePairsOfCp932().Wide(b, trail);
    }
    char32_t c = 0;
    size_t length = 0;
    if (b >= 0xF0) {
        c = b & 0x07;
        length = 4;
    } else if (b >= 0xE0) {
        c = b & 0x0F;
        length = 3;
    } else {
        return false;  // two-byte characters (Latin, Greek, Cyrillic) are narrow or ambiguous
    }
    if (n < length) return false;
    for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
    return IsWideCodePoint(c);
}

// Whether the last character of `n` > 0 bytes of text that begin at a character's start is wide.
// In Shift-JIS a byte is a second byte when an odd run of lead-range bytes stands before it.
inline bool EndsWide(const char* p, size_t n, bool utf8) {
    const auto last = static_cast<unsigned char>(p[n - 1]);
    if (utf8) {
        if (last < 0x80) return false;
        size_t start = n - 1;
        while (start > 0 && n - start < 4 && (static_cast<unsigned char>(p[start]) & 0xC0) == 0x80)
            --start;
        return BeginsWide(p + start, n - start, true);
    }
    if (last < 0x40) return false;  // no second byte of a pair is below 0x40
    size_t leads = 0;
    while (leads < n - 1) {
        const auto b = static_cast<unsigned char>(p[n - 2 - leads]);
        if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))) break;
        ++leads;
    }
    if (leads % 2 == 1) return BeginsWide(p + n - 2, 2, false);  // the second byte of a pair
    return IsHalfWidthKatakana(last);
}

// EndsWide for Shift-JIS text that can be read 16 bytes past its end (the source's): the run of
// lead-range bytes before the last byte is counted in the block of up to 16 bytes that ends with
// it, with no loop whose length the text decides; only a run that fills the block and may go on
// before it is counted byte by byte.
inline bool SjisEndsWideInPadded(const char* p, size_t n) {
    const auto last = static_cast<unsigned char>(p[n - 1]);
    if (last < 0x40) return false;  // no second byte of a pair is below 0x40
    const size_t start = n > ByteBlock::kSize ? n - ByteBlock::kSize : 0;
    const size_t before = n - 1 - start;  // bytes of the block before the last, 0 to 15
    if (before == 0) return IsHalfWidthKatakana(last);
    const ByteBlock block(p + start);
    const uint32_t leadRange = block.InRange(0x81, 0x9F) | block.InRange(0xE0, 0xFC);
    // The lead-range bits of the bytes before the last, the nearest one moved to bit 31.
    const uint32_t nearestFirst = (leadRange & ((uint32_t{1} << before) - 1)) << (32 - before);
    const auto leads = static_cast<size_t>(std::countl_one(nearestFirst));
    if (leads == before && start > 0) return EndsWide(p, n, false);
    if (leads % 2 == 1) return BeginsWide(p + n - 2, 2, false);  // the second byte of a pair
    return IsHalfWidthKatakana(last);
}

}  // namespace velmara
