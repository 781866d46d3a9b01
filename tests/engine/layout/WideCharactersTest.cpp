// Whether a stretch of Shift-JIS text ends with a wide character: a table of texts, runs of
// lead-range bytes longer than one 16-byte block among them, and the block-wise reading of the
// source's padded text against the byte-by-byte one over generated texts.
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
        EXPECT_EQ(EndsWideInPadded(padded.data(), c.text.size(), false), c.wide) << c.what;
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
        ASSERT_EQ(EndsWideInPadded(padded.data(), text.size(), false),
                  EndsWide(text.data(), text.size(), false))
            << testing::PrintToString(text);
    }
}

TEST(WideCharacters, Utf8TextEnds) {
    const struct {
        std::string text;
        bool wide;
    } cases[] = {{"a\u3042", true}, {"\u3042a", false}, {"\u00e9", false}, {"\U00020000", true}};
    for (const auto& c : cases) {
        const std::string padded = Padded(c.text);
        EXPECT_EQ(EndsWideInPadded(padded.data(), c.text.size(), true), c.wide) << c.text;
    }
}

}  // namespace
}  // namespace velmara
