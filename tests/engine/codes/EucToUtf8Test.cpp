// EUC-JP lines straight to UTF-8: the EUC pass's reading, with the three-byte codes of characters
// code page 932 lacks as those characters.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "codes/EucToUtf8.h"
#include "codes/JapaneseCodes.h"
#include "codes/JisX0212Table.h"
#include "codes/SjisToUtf8.h"

namespace velmara {
namespace {

std::string Utf8OfSjis(const std::string& sjis) {
    std::string out;
    SjisToUtf8 converter;
    converter.Convert(sjis, out);
    converter.Finish(out);
    return out;
}

std::string Utf8OfEuc(const std::string& euc) {
    std::string out;
    SjisToUtf8 converter;
    EucLineToUtf8(euc, converter, out);
    converter.Finish(out);
    return out;
}

std::string Utf8Of(char32_t c) {
    char bytes[4];
    return {bytes, WriteUtf8(c, bytes)};
}

// Every three-byte code that holds a character: where code page 932 holds it, its code there
// reads back as the same character, so the EUC pass's Shift-JIS loses nothing in UTF-8; where it
// does not, the line gives the character. A code without one stays 〓.
TEST(EucToUtf8, EachThreeByteCodeGivesItsCharacter) {
    int outside = 0;
    for (unsigned second = 0xA1; second <= 0xFE; ++second) {
        for (unsigned third = 0xA1; third <= 0xFE; ++third) {
            const char32_t c = kJisX0212[(second - 0xA1) * kJisX0212Cells + (third - 0xA1)];
            const std::string code = {'\x8F', static_cast<char>(second), static_cast<char>(third)};
            const uint16_t cp932 = JisX0212ToCp932(static_cast<unsigned char>(second),
                                                   static_cast<unsigned char>(third));
            const bool lacks = c != 0 && cp932 == 0x81AC;
            EXPECT_EQ(HoldsJisX0212OutsideCp932("a" + code), lacks) << second << " " << third;
            EXPECT_EQ(Utf8OfEuc("a" + code + "b"), "a" + Utf8Of(c == 0 ? U'〓' : c) + "b")
                << second << " " << third;
            outside += lacks ? 1 : 0;
        }
    }
    EXPECT_GT(outside, 5000);  // most of JIS X 0212 is outside code page 932
}

// Lines of every kind of unit, broken ones too (a line the pass ends early, a katakana lead
// before a Shift-JIS lead byte, a row code page 932 leaves empty): without a character code page
// 932 lacks, what the EUC pass's Shift-JIS gives in UTF-8; with one, the same around it.
TEST(EucToUtf8, RandomLinesGiveThePassesShiftJisInUtf8) {
    std::mt19937 random(24);
    const char* const units[] = {
        "a",  "\xB0\xA1", "\xA4\xA2", "\xFE\xFE", "\xA1\xA1", "\xDF\xE0",     "\x8E\xB1",    "\x80",
        "\n", "\xA4",     "\x8F",     "\x8E\x81", "\xA9\xA1", "\x8F\xA2\xB7", "\x8F\xA1\xA1"};
    const size_t clean = 7;  // the first units: the pass reads through them
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const size_t length = random() % 80;
        const size_t kinds = round % 2 == 0 ? clean : std::size(units);
        while (line.size() < length) line += units[random() % kinds];
        if (HoldsJisX0212OutsideCp932(line)) continue;  // a lone 0x8F before a pair
        std::string sjis = line;
        sjis.resize(EucToSjis(sjis.data(), sjis.size()));
        ASSERT_EQ(Utf8OfEuc(line), Utf8OfSjis(sjis)) << line;
        if (round % 2 == 0) {
            std::string after;
            while (after.size() < length) after += units[random() % clean];
            EXPECT_EQ(Utf8OfEuc(line + "\x8F\xB0\xA1" + after),
                      Utf8OfEuc(line) + "\xE4\xB8\x82" + Utf8OfEuc(after))
                << line;
        }
    }
}

// A stream of lines keeps a lead byte waiting at one line's end for the next: before a character
// code page 932 lacks, the waiting lead byte is U+FFFD.
TEST(EucToUtf8, ALeadByteWaitingBeforeTheCharacterIsBroken) {
    SjisToUtf8 converter;
    std::string out;
    EucLineToUtf8("\x8E\x81", converter, out);  // the katakana's byte copied: a lead byte
    EucLineToUtf8("\x8F\xB0\xA1z", converter, out);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xE4\xB8\x82z");
}

}  // namespace
}  // namespace velmara
