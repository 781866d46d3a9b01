/*
 * Writes a list item's number as text into the caller's buffer and returns its length. There is no
 * terminating zero and no bounds check, so the caller provides the room. WriteListNumber picks a
 * writer by style, and a number its style cannot express leaves the switch and ends in
 * WriteDigits, as kDigits does.
 */
#include "layout/ListNumbers.h"

#include <algorithm>
#include <string_view>

namespace velmara {

namespace {

size_t WriteDigits(int32_t number, char* out) {
    char digits[12];
    size_t length = 0;
    for (int32_t left = number;; left /= 10) {
        // The sign comes off each remainder because negating the lowest int32_t would overflow;
        // -12 gives 2, then 1.
        digits[length++] = static_cast<char>('0' + (left < 0 ? -(left % 10) : left % 10));
        if (left / 10 == 0) break;
    }
    size_t at = 0;
    if (number < 0) out[at++] = '-';
    while (length > 0) out[at++] = digits[--length];
    return at;
}

// Bijective base 26: 1 is "a", 26 "z", 27 "aa".
size_t WriteLetters(int32_t number, char first, char* out) {
    char letters[8];
    size_t length = 0;
    // Subtracting one makes up for the missing zero digit: 28 gives 27 % 26 = 1, "b", then 1 gives
    // "a", reversed to "ab".
    for (int32_t left = number; left > 0; left = (left - 1) / 26)
        letters[length++] = static_cast<char>(first + (left - 1) % 26);
    std::reverse_copy(letters, letters + length, out);
    return length;
}

size_t WriteRoman(int32_t number, bool upper, char* out) {
    struct Numeral {
        int value;
        std::string_view letters;
    };
    // Values must fall, pairs such as "cm" included, for the greedy subtraction to work: 1994
    // gives m, cm, xc, iv.
    static constexpr Numeral kNumerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"},
    };
    size_t at = 0;
    int32_t left = number;
    for (const Numeral& numeral : kNumerals) {
        for (; left >= numeral.value; left -= numeral.value) {
            for (const char c : numeral.letters)
                out[at++] = upper ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return at;
}

}  // namespace

size_t WriteListNumber(int32_t number, NumberStyle style, char* out) {
    switch (style) {
        case NumberStyle::kLowerLetters:
        case NumberStyle::kUpperLetters:
            if (number < 1) break;
            return WriteLetters(number, style == NumberStyle::kLowerLetters ? 'a' : 'A', out);
        case NumberStyle::kLowerRoman:
        case NumberStyle::kUpperRoman:
            if (number < 1 || number > 3999) break;
            return WriteRoman(number, style == NumberStyle::kUpperRoman, out);
        case NumberStyle::kDigits:
            break;
    }
    return WriteDigits(number, out);
}

}  // namespace velmara
