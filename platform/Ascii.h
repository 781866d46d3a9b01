#pragma once
// The ASCII byte classes and case changes that every layer uses. In Shift-JIS, EUC-JP and UTF-8
// alike a byte below 0x80 outside a two-byte character is the ASCII character, so these hold for
// the bytes of any code the program reads. Header only and with no dependency beyond the
// standard library, so that a library that links nothing (engine/references) can include it.

#include <string_view>

namespace velmara {

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsAsciiLetterOrDigit(char c) { return IsAsciiDigit(c) || IsAsciiLetter(c); }

// Whether every byte of `text` is below 0x80.
constexpr bool IsAsciiText(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace velmara
