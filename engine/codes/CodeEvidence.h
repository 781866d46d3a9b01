#pragma once
// The bytes of a prefix read as Shift-JIS, EUC-JP and UTF-8 side by side. Each reading adds up
// a score for the characters it gives, so that the reading that gives text most like Japanese
// scores highest: a byte sequence the code does not allow costs much, hiragana and common kanji
// gain, rare rows and user-defined codes lose, and half-width katakana gain, their voicing marks
// and the long-vowel mark only after the letters that take them (a reading of EUC-JP as
// Shift-JIS gives half-width katakana too, but in an order no writer uses).

#include <string_view>

namespace velmara {

struct CodeReading {
    int score = 0;
    int errors = 0;  // sequences the code does not allow
};

struct CodeEvidence {
    CodeReading sjis, euc, utf8;
    bool eightBit = false;  // a byte above 0x7F was seen
    bool escapes = false;   // a JIS escape sequence (ESC $ @, ESC $ B, ESC $ (, ESC ( I) was seen
};

// Reads `prefix` until its end, or until some reading leads every other by `decisiveGap`.
CodeEvidence WeighCodes(std::string_view prefix, int decisiveGap);

// What an error costs, and about what one character is worth.
inline constexpr int kCodeErrorCost = 40;
inline constexpr int kCodeCharacterWorth = 8;

}  // namespace velmara
