// Numeric references: the character HTML gives a number, and reading "&#...;" in decimal and
// hexadecimal, with and without the ";", up to numbers far past the last character.

#include <gtest/gtest.h>

#include "references/NumericReferences.h"

namespace velmara::test {
namespace {

struct NumberCase {
    uint32_t number;
    char32_t character;
};

TEST(NumericReferencesTest, CharacterOfNumber) {
    const NumberCase cases[] = {
        {0, 0xFFFD},        {1, 1},
        {'A', 'A'},         {0x7F, 0x7F},
        {0x80, 0x20AC},  // 0x80 to 0x9F are read as windows-1252
        {0x85, 0x2026},     {0x8A, 0x0160},
        {0x96, 0x2013},     {0x97, 0x2014},
        {0x99, 0x2122},     {0x9F, 0x0178},
        {0x81, 0x81},  // the five that windows-1252 leaves free stay themselves
        {0x8D, 0x8D},       {0x8F, 0x8F},
        {0x90, 0x90},       {0x9D, 0x9D},
        {0xA0, 0xA0},       {0xE9, 0xE9},
        {0x3042, 0x3042},   {0xD7FF, 0xD7FF},
        {0xD800, 0xFFFD},  // surrogates
        {0xDBFF, 0xFFFD},   {0xDFFF, 0xFFFD},
        {0xE000, 0xE000},   {0xFFFE, 0xFFFE},  // a noncharacter is still a character here
        {0x1F600, 0x1F600}, {0x10FFFF, 0x10FFFF},
        {0x110000, 0xFFFD}, {0xFFFFFFFF, 0xFFFD},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(CharacterOfNumber(c.number), c.character) << std::hex << c.number;
    }
}

struct ReadCase {
    std::string_view text;  // after the "&"
    size_t length;          // 0: no reference
    uint32_t number;
    char32_t character;
};

TEST(NumericReferencesTest, ReadsDecimalAndHexadecimal) {
    const ReadCase cases[] = {
        {"#12354;", 7, 12354, 0x3042},
        {"#x3042;", 7, 0x3042, 0x3042},
        {"#X3042;", 7, 0x3042, 0x3042},
        {"#xabcD;", 7, 0xABCD, 0xABCD},
        {"#0065;", 6, 65, 'A'},  // leading zeros
        {"#x0000041;", 10, 0x41, 'A'},
        {"#60;x", 4, 60, '<'},
        {"#12354", 6, 12354, 0x3042},      // no ";": read all the same
        {"#12354abc;", 6, 12354, 0x3042},  // the digits end the reference
        {"#x3042g", 6, 0x3042, 0x3042},
        {"#38 ;", 3, 38, '&'},
        {"#150;", 5, 150, 0x2013},
        {"#0;", 3, 0, 0xFFFD},
        {"#55296;", 7, 0xD800, 0xFFFD},
        {"#x10FFFF;", 9, 0x10FFFF, 0x10FFFF},
        {"#x110000;", 9, 0x110000, 0xFFFD},
        {"#1114111;", 9, 0x10FFFF, 0x10FFFF},
        {"#1114112;", 9, 0x110000, 0xFFFD},
        // Held at 0x110000, so no run of digits wraps round to a character ("<" here).
        {"#4294967356;", 12, 0x110000, 0xFFFD},
        {"#x10000003C;", 12, 0x110000, 0xFFFD},
        {"#00000000000000000000000000060;", 31, 60, '<'},
    };
    for (const ReadCase& c : cases) {
        const auto read = ReadNumericReference(c.text);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(read->length, c.length) << c.text;
        EXPECT_EQ(read->number, c.number) << c.text;
        EXPECT_EQ(read->character, c.character) << c.text;
    }
}

TEST(NumericReferencesTest, NoDigitsNoReference) {
    const std::string_view cases[] = {
        "",      "#",     "#;",    "#x",         "#x;",  "#X;",    "#xg;",
        "# 60;", "#-60;", "#+60;", "#\x82\x4F;", "amp;", "x3042;",
    };
    for (const std::string_view text : cases) {
        EXPECT_FALSE(ReadNumericReference(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace velmara::test
