#pragma once
// Shift-JIS (code page 932) byte classes and the case rules the program uses.
// Case folding is ASCII only; a byte after a lead byte is never folded, because second bytes
// 0x40-0x7E include the codes of ASCII letters.

#include <string>
#include <string_view>

namespace velmara {

inline bool IsSjisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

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
