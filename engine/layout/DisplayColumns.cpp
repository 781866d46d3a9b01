#include "DisplayColumns.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "SjisText.h"
#include "codes/Cp932.h"

namespace velmara {

namespace {

// The width class of a range of code points; a code point in no range is narrow.
enum class WidthClass : uint8_t { kZero, kWide, kAmbiguous, kHalf };

struct WidthRange {
    char32_t first;
    char32_t last;
    WidthClass widthClass;
};

constexpr WidthRange kWidthRanges[] = {
#include "EastAsianWidthTable.inc"
};

// The class of `c`, found by a binary search of the ranges; nullptr for a narrow code point.
const WidthRange* RangeOf(char32_t c) {
    const auto* end = std::end(kWidthRanges);
    const auto* found =
        std::upper_bound(std::begin(kWidthRanges), end, c,
                         [](char32_t v, const WidthRange& r) { return v < r.first; });
    if (found == std::begin(kWidthRanges)) return nullptr;
    --found;
    return c <= found->last ? found : nullptr;
}

TextChar CodePointChar(char32_t c, size_t length) {
    const WidthRange* range = RangeOf(c);
    if (range == nullptr) return {c, length, 1, CharKind::kWord};
    switch (range->widthClass) {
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

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

TextChar Utf8CharAt(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, 1, CharKind::kWord};
    size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    }
    if (length == 0 || at + length > text.size()) return {lead, 1, 1, CharKind::kWord};
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return {lead, 1, 1, CharKind::kWord};
        c = (c << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are bytes, not characters.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < smallest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return {lead, 1, 1, CharKind::kWord};
    return CodePointChar(c, length);
}

TextChar SjisCharAt(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (IsHalfWidthKatakana(lead)) return {0xFF61 + (lead - 0xA1u), 1, 1, CharKind::kJapanese};
    if (!IsSjisLeadByte(lead) || at + 1 >= text.size() ||
        !IsSjisTrailByte(static_cast<unsigned char>(text[at + 1])))
        return {lead, 1, 1, CharKind::kWord};
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    const char32_t c = Cp932PairToUnicode(lead, trail);
    // Every two-byte code takes two columns, whatever its character; one that code page 932
    // leaves empty (or the user-defined area) counts as Japanese text.
    TextChar pair = c == 0 ? TextChar{0, 2, 2, CharKind::kJapanese} : CodePointChar(c, 2);
    pair.columns = 2;
    if (pair.kind == CharKind::kJoining) pair.kind = CharKind::kWord;
    return pair;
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
