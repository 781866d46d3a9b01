#pragma once
// Numeric character references as HTML reads them: "&#" and decimal digits, or "&#x" (or
// "&#X") and hexadecimal digits, for any character.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmara {

// The number one past the last character; larger numbers are held at it.
inline constexpr uint32_t kPastLastCharacter = 0x110000;

// HTML's character for the number of a numeric reference: 0, a surrogate (0xD800 to 0xDFFF)
// and a number from 0x110000 on give U+FFFD; 0x80 to 0x9F are read as windows-1252 (0x80 the
// euro sign, 0x85 the ellipsis, 0x99 the trade mark), except the five numbers that code page
// leaves free (0x81, 0x8D, 0x8F, 0x90, 0x9D); every other number is its own character.
char32_t CharacterOfNumber(uint32_t number);

struct NumericReference {
    size_t length;       // bytes after the "&": the "#", an "x", the digits, the ";" if any
    uint32_t number;     // the number written, held at kPastLastCharacter so it never wraps
    char32_t character;  // CharacterOfNumber(number)
};

// The numeric reference at the start of `text`, the bytes after an "&". The ";" after the
// digits is taken where it stands; HTML reads the reference without it, too. None when no digit
// follows "#" or "#x" ("&#;", "&#x;", "&# 60;"): then the reference names nothing.
std::optional<NumericReference> ReadNumericReference(std::string_view text);

}  // namespace velmara
