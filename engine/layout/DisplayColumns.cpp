#include "DisplayColumns.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "SjisText.h"
#include "codes/Cp932.h"
#include "codes/Utf8Sequence.h"

namespace velmara {

namespace {

// The width class of a range of code points; a code point in no range is narrow (the table
// holds no kNarrow rows).
enum class WidthClass : uint8_t { kNarrow, kZero, kWide, kAmbiguous, kHalf };

struct WidthRange {
    char32_t first;
    char32_t last;
    WidthClass widthClass;
};

constexpr WidthRange kWidthRanges[] = {
#include "EastAsianWidthTable.inc"
};

// The class of `c` from the ranges, by a binary search; kNarrow for a code point in none.
WidthClass SearchedClass(char32_t c) {
    const auto* end = std::end(kWidthRanges);
    const auto* found =
        std::upper_bound(std::begin(kWidthRanges), end, c,
                         [](char32_t v, const WidthRange& r) { return v < r.first; });
    if (found == std::begin(kWidthRanges)) return WidthClass::kNarrow;
    --found;
    return c <= found->last ? found->widthClass : WidthClass::kNarrow;
}

// The class of every code point of the Basic Multilingual Plane, where nearly all text lies:
// one look instead of a search. Built from the ranges on first use (thread-safe), 64 KB.
const WidthClass* BmpClasses() {
    static const std::vector<WidthClass> classes = [] {
        std::vector<WidthClass> built(0x10000, WidthClass::kNarrow);
        for (const WidthRange& range : kWidthRanges) {
            if (range.first > 0xFFFF) break;
            const char32_t last = std::min<char32_t>(range.last, 0xFFFF);
            std::fill(built.begin() + range.first, built.begin() + last + 1, range.widthClass);
        }
        return built;
    }();
    return classes.data();
}

TextChar CodePointChar(char32_t c, size_t length) {
    switch (c <= 0xFFFF ? BmpClasses()[c] : SearchedClass(c)) {
        case WidthClass::kNarrow:
            return {c, length, 1, CharKind::kWord};
        case WidthClass::kZero:
            return {c, length, 0, CharKind::kJoining};
        case WidthClass::kWide:
            return {c, length, 2, CharKind::kJapanese};
        case WidthClass::kAmbiguous:
            return {c, length, 2, CharKind::kWord};
        case WidthClass::kHalf:
            break;
    }
    return {c, length, 1, CharKind::kJapanese};
}

TextChar Utf8CharAt(std::string_view text, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const Utf8Sequence read = ReadUtf8(p, p + (text.size() - at));
    // Bytes that are no character (broken, overlong, a surrogate, past U+10FFFF) count one
    // column each, as a terminal shows a replacement for each.
    if (read.kind != Utf8Sequence::kCharacter) return {p[0], 1, 1, CharKind::kWord};
    if (read.length == 1) return {read.codePoint, 1, 1, CharKind::kWord};
    return CodePointChar(read.codePoint, read.length);
}

// The character and width class of every two-byte code, indexed by PairIndex: one look per
// pair. Built on first use (thread-safe) from the code page 932 table, 46 KB.
struct PairEntry {
    char16_t code;  // 0 where code page 932 leaves the code empty
    WidthClass widthClass;
};

size_t PairIndex(unsigned char lead, unsigned char trail) {
    const size_t row = lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + 31;
    return row * 0xC0 + (trail - 0x40u);
}

const PairEntry* PairEntries() {
    static const std::vector<PairEntry> entries = [] {
        std::vector<PairEntry> built(PairIndex(0xFC, 0xFF) + 1, PairEntry{0, WidthClass::kWide});
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsSjisLeadByte(static_cast<unsigned char>(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsSjisTrailByte(static_cast<unsigned char>(trail))) continue;
                const char32_t c = Cp932PairToUnicode(static_cast<unsigned char>(lead),
                                                      static_cast<unsigned char>(trail));
                // Code page 932 holds characters of the Basic Multilingual Plane only.
                if (c == 0 || c > 0xFFFF) continue;
                built[PairIndex(static_cast<unsigned char>(lead),
                                static_cast<unsigned char>(trail))] = {static_cast<char16_t>(c),
                                                                       BmpClasses()[c]};
            }
        }
        return built;
    }();
    return entries.data();
}

TextChar SjisCharAt(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (IsHalfWidthKatakana(lead)) return {0xFF61 + (lead - 0xA1u), 1, 1, CharKind::kJapanese};
    if (!IsSjisLeadByte(lead) || at + 1 >= text.size() ||
        !IsSjisTrailByte(static_cast<unsigned char>(text[at + 1])))
        return {lead, 1, 1, CharKind::kWord};
    const PairEntry pair = PairEntries()[PairIndex(lead, static_cast<unsigned char>(text[at + 1]))];
    // Every two-byte code takes two columns, whatever its character. Its kind is its
    // character's: Japanese text, or a word character for the narrow, ambiguous and joining
    // ones (the user-defined area, read as private-use characters, is ambiguous); a code that
    // code page 932 leaves empty is Japanese text.
    const bool japanese =
        pair.widthClass == WidthClass::kWide || pair.widthClass == WidthClass::kHalf;
    return {pair.code, 2, 2, japanese ? CharKind::kJapanese : CharKind::kWord};
}

}  // namespace

TextChar CharAt(std::string_view text, size_t at, TextCode code) {
    return code == TextCode::kUtf8 ? Utf8CharAt(text, at) : SjisCharAt(text, at);
}

long DisplayColumns(std::string_view text, TextCode code) {
    long columns = 0;
    for (size_t at = 0; at < text.size();) {
        const TextChar c = CharAt(text, at, code);
        columns += c.columns;
        at += c.length;
    }
    return columns;
}

}  // namespace velmara
