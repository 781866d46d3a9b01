#pragma once
// Columns of UTF-8 text as the same text takes them in Shift-JIS: one for ASCII and the
// half-width katakana (U+FF61 to U+FF9F), two for every other character (the width of its two
// bytes, or of 〓). The English wrap counts them, so that a page wraps alike read as UTF-8 or
// as Shift-JIS.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace velmara {

// The length of the UTF-8 character whose lead byte is `lead` (1 for a byte that leads none).
inline size_t Utf8CharLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    return lead >= 0xC2 ? 2 : 1;
}

inline long Utf8CharColumns(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    if (lead == 0xEF && at + 2 < text.size()) {
        const auto second = static_cast<unsigned char>(text[at + 1]);
        const auto third = static_cast<unsigned char>(text[at + 2]);
        if ((second == 0xBD && third >= 0xA1) || (second == 0xBE && third <= 0x9F)) return 1;
    }
    return 2;
}

// The byte of `text` that stands where Shift-JIS text would have its byte `columns` past
// `from`: the first byte after characters of exactly that many columns, or the last byte of
// the character that a two-column character straddles; text.size() when the text is shorter.
inline size_t Utf8ByteAtColumn(std::string_view text, size_t from, long columns) {
    long counted = 0;
    size_t at = from;
    while (at < text.size()) {
        if (counted == columns) return at;
        const size_t length = Utf8CharLength(static_cast<unsigned char>(text[at]));
        const long width = Utf8CharColumns(text, at);
        if (counted + width > columns) return std::min(at + length, text.size()) - 1;
        counted += width;
        at += length;
    }
    return text.size();
}

// The columns of `text` from `from` to its end.
inline long Utf8ColumnsFrom(std::string_view text, size_t from) {
    long counted = 0;
    for (size_t at = from; at < text.size();
         at += Utf8CharLength(static_cast<unsigned char>(text[at])))
        counted += Utf8CharColumns(text, at);
    return counted;
}

}  // namespace velmara
