// A reference read as HTML reads it in text, from the bytes after its "&": numbers, names with
// their ";", old names without one, and text that names nothing and is kept.

#include <gtest/gtest.h>

#include <string>

#include "references/CharacterReferences.h"

namespace velmara::test {
namespace {

struct Case {
    std::string text;  // after the "&"
    size_t length;     // 0: names nothing
    char32_t first;
    char32_t second;
};

TEST(CharacterReferencesTest, ReadsWhatHtmlReads) {
    const Case cases[] = {
        {"amp;", 4, '&', 0},
        {"amp;lt;", 4, '&', 0},  // one reference at a time
        {"hellip;", 7, 0x2026, 0},
        {"mdash; x", 6, 0x2014, 0},
        {"Eacute;", 7, 0xC9, 0},
        {"NotEqualTilde;", 14, 0x2242, 0x338},
        {"fjlig;", 6, 'f', 'j'},
        {"Afr;", 4, 0x1D504, 0},
        {"notin;", 6, 0x2209, 0},
        {"notit;", 3, 0xAC, 0},  // not a name with ";": the old "not" without it
        {"amp", 3, '&', 0},
        {"ampx", 3, '&', 0},
        {"eacute", 6, 0xE9, 0},
        {"eacute\x82\xA0", 6, 0xE9, 0},
        {"copy right", 4, 0xA9, 0},
        {"amp" + std::string(100, 'x'), 3, '&', 0},
        {"#12354;", 7, 0x3042, 0},
        {"#x3042;", 7, 0x3042, 0},
        {"#x3042", 6, 0x3042, 0},
        {"#150;", 5, 0x2013, 0},
        {"#0;", 3, 0xFFFD, 0},
    };
    for (const Case& c : cases) {
        const auto read = ReadCharacterReference(c.text);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(read->length, c.length) << c.text;
        EXPECT_EQ(read->characters, (ReferencedCharacters{c.first, c.second})) << c.text;
    }
}

TEST(CharacterReferencesTest, TextThatNamesNothingIsKept) {
    const std::string cases[] = {
        "",
        " b",  // "a & b"
        "T",   // "AT&T"
        "T;",
        "nosuch;",
        "hellip",  // a name of today needs its ";"
        "EACUTE;",
        "Amp;",
        ";",
        "#;",
        "#x;",
        "# 60;",
        "\x82\xA0;",
        "y z;",  // "x&y z;": no reference reaches over a space to a later ";"
        std::string(40, 'a') + ";",
        "CounterClockwiseContourIntegralX;",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(ReadCharacterReference(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace velmara::test
