// Whether a stretch of Shift-JIS text ends with a wide character: a table of texts, runs of
// lead-range bytes longer than one 16-byte block among them, the block-wise reading of the
// source's padded text against the byte-by-byte one over generated texts, and every two-byte
// code against the character it stands for.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "layout/WideCharacters.h"

namespace velmara {
namespace {

// The text with 16 bytes after it that can be read, as the source's text has.
std::string Padded(const std::string& text) { return text + std::string(16, '\xff'); }

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(WideCharacters, ShiftJisTextEnds) {
    struct Case {
        const char* what;
        std::string text;
        bool wide;
    };
    const Case cases[] = {
        {"ASCII", "abc", false},
        {"hiragana", "a\x82\xa0", true},
        {"katakana whose second byte is a letter", "\x83\x41", true},
        {"a letter after a pair",
         "\x83\x41"
         "A",
         false},
        {"half-width katakana", "ab\xb1", true},
        {"the ideographic space", "\x81\x40", true},
        {"Cyrillic, narrow", "\x84\x40", false},
        {"a lone lead byte after a pair", "\x88\x9f\x88", false},
        // 亜 (88 9F) is two lead-range bytes: the pairs go back past one block.
        {"eight pairs of lead-range bytes", Repeated("\x88\x9f", 8), true},
        {"nine pairs of lead-range bytes", Repeated("\x88\x9f", 9), true},
        {"nine pairs and a lone lead byte before them", "\x9f" + Repeated("\x88\x9f", 9), false},
        {"seventeen pairs, a letter after", Repeated("\x88\x9f", 17) + "A", false},
        {"a pair after sixteen letters", Repeated("a", 16) + "\x82\xa0", true},
    };
    for (const Case& c : cases) {
        const std::string padded = Padded(c.text);
        EXPECT_EQ(EndsWide(c.text.data(), c.text.size(), false), c.wide) << c.what;
        EXPECT_EQ(SjisEndsWideInPadded(padded.data(), c.text.size()), c.wide) << c.what;
    }
}

TEST(WideCharacters, BlockWiseReadingAgreesWithBytewise) {
    // Bytes of every kind the reading tells apart: ASCII below and above 0x40, lead-range
    // bytes of both ranges (some also second bytes), half-width katakana, second bytes only.
    const unsigned char alphabet[] = {0x20, 0x41, 0x5b, 0x7f, 0x80, 0x81, 0x82, 0x88, 0x9f,
                                      0xa0, 0xb1, 0xdf, 0xe0, 0xea, 0xfa, 0xfc, 0xfd};
    std::mt19937 random(25);
    std::uniform_int_distribution<size_t> length(1, 40);
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 1);
    // Texts of only lead-range bytes reach past the block most often.
    std::uniform_int_distribution<size_t> pickLead(5, 8);
    for (int i = 0; i < 20000; ++i) {
        std::string text(length(random), '\0');
        const bool leadsOnly = i % 4 == 0;
        for (char& c : text)
            c = static_cast<char>(alphabet[leadsOnly ? pickLead(random) : pick(random)]);
        const std::string padded = Padded(text);
        ASSERT_EQ(SjisEndsWideInPadded(padded.data(), text.size()),
                  EndsWide(text.data(), text.size(), false))
            << testing::PrintToString(text);
    }
}

TEST(WideCharacters, EveryShiftJisPairAsItsCodePoint) {
    // Each two-byte code that holds a character is wide as that character is, through the rows
    // formed once: at a text's start and as its last character.
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            const char32_t c = Cp932PairToUnicode(static_cast<unsigned char>(lead),
                                                  static_cast<unsigned char>(trail));
            if (c == 0) continue;  // no character: the kanji rows count such codes as wide
            const bool wide = IsWideCodePoint(c);
            ASSERT_EQ(BeginsWide(pair.data(), 2, false), wide) << lead << " " << trail;
            const std::string text = Padded("a" + pair);
            ASSERT_EQ(SjisEndsWideInPadded(text.data(), 3), wide) << lead << " " << trail;
        }
    }
}

}  // namespace
}  // namespace velmara
