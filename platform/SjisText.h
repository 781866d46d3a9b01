#pragma once
// Shift-JIS (code page 932) byte classes and the case folding the program uses (the ASCII ones
// in Ascii.h). Case folding is ASCII only; a byte after a lead byte is never folded, because second
// bytes 0x40-0x7E include the codes of ASCII letters.

#include <string>
#include <string_view>

#include "Ascii.h"

namespace velmara {

// The first byte of a two-byte character, and the bytes that can follow it.
constexpr bool IsSjisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsSjisTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Upper-cases ASCII letters and leaves two-byte characters intact (the system's AnsiUpper).
std::string AnsiUpper(std::string_view text);

// Byte-wise comparison with ASCII letters folded to lower case, except second bytes of two-byte
// characters: <0, 0 or >0.
// Sorting with it puts punctuation such as "_" before letters, as the system's list boxes do.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

}  // namespace velmara
