/*
 * Parses the digits of a numeric reference and maps their number to a character.
 * ReadNumericReference gathers the number, then passes it through CharacterOfNumber, so the result
 * carries both the number and the character it gives.
 */
#include "references/NumericReferences.h"

#include <array>

namespace velmara {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// windows-1252 for 0x80 to 0x9F; a 0 marks the numbers it leaves free, which stay themselves.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

// Gives -1 for a character that is no digit of the base, which ends the caller's loop: "#12a"
// reads as 12 and stops at "a".
int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

char32_t CharacterOfNumber(uint32_t number) {
    if (number == 0 || number >= kPastLastCharacter) return kReplacementCharacter;
    if (number >= 0xD800 && number <= 0xDFFF) return kReplacementCharacter;
    if (number >= 0x80 && number <= 0x9F) {
        const char16_t mapped = kWindows1252[number - 0x80];
        return mapped != 0 ? mapped : number;
    }
    return number;
}

std::optional<NumericReference> ReadNumericReference(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    size_t at = 1;
    const bool hex = at < text.size() && (text[at] == 'x' || text[at] == 'X');
    if (hex) ++at;
    const uint32_t base = hex ? 16 : 10;
    const size_t digitsStart = at;
    uint32_t number = 0;
    for (int digit; at < text.size() && (digit = DigitValue(text[at], hex)) >= 0; ++at) {
        number = number * base + static_cast<uint32_t>(digit);
        // Capping after each digit keeps the next step within 0x110000 * 16 + 15, which fits 32
        // bits; once at the cap, further digits leave it there.
        if (number > kPastLastCharacter) number = kPastLastCharacter;
    }
    if (at == digitsStart) return std::nullopt;
    // Counted in the length, so "#38;" takes 4 bytes and "#38 " takes 3.
    if (at < text.size() && text[at] == ';') ++at;
    return NumericReference{at, number, CharacterOfNumber(number)};
}

}  // namespace velmara
