// Display columns: tables of Shift-JIS and UTF-8 text, every two-byte code of code page 932, and
// every code point the Unicode Character Database file lists, read here on its own.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "SjisText.h"
#include "codes/Cp932.h"
#include "codes/Utf8.h"
#include "layout/DisplayColumns.h"

namespace velmara {
namespace {

TEST(DisplayColumns, ShiftJisText) {
    struct Case {
        const char* text;
        long columns;
    };
    const Case cases[] = {
        {"", 0},
        {"abc 123", 7},
        {"\x82\xa0\x82\xa2", 4},          // あい
        {"\xb6\xc0\xb6\xc5", 4},          // ｶﾀｶﾅ
        {"\x95\x5c\x8e\xa6", 4},          // 表示, a second byte that is a backslash
        {"\x87\x40\x87\x8a", 4},          // ①㈱, NEC row 13
        {"\xed\x40\xfa\x40\xfa\x55", 6},  // 纊ⅰ￤, NEC-selected and IBM extensions
        {"\xf0\x40", 2},                  // the user-defined area
        {"a\x82\xa0\xb1z", 5},            // aあｱz
        {"\x82", 1},                      // a lead byte the text cuts
        {"\x82\x20", 2},                  // a lead byte before a byte no pair ends with
        {"\x80\xa0\xfd", 3},              // bytes that start no character
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayColumns(c.text, TextCode::kShiftJis), c.columns) << c.text;
}

TEST(DisplayColumns, Utf8Text) {
    struct Case {
        const char* text;
        long columns;
    };
    const Case cases[] = {
        {"abc 123", 7},
        {"あい", 4},
        {"ｶﾀｶﾅ", 4},              // half-width katakana, East Asian Width H
        {"ＡＢ", 4},              // full-width forms, F
        {"①※○α", 8},              // ambiguous: two columns on a Japanese terminal
        {"e\xcc\x81", 1},         // e and a combining acute accent
        {"\xe2\x80\x8b", 0},      // a zero width space (format character)
        {"\xf0\xa0\x80\x8b", 2},  // U+2000B, in plane 2
        {"\xf0\x9f\x98\x80", 2},  // an emoji, W
        {"\xc3", 1},              // a lead byte the text cuts
        {"\xe3\x81", 2},          // two bytes of a three-byte character: two bytes
        {"\xed\xa0\x80", 3},      // a surrogate's bytes are bytes, not a character
        {"\xc0\xaf", 2},          // an overlong form, likewise
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayColumns(c.text, TextCode::kUtf8), c.columns) << c.text;
}

TEST(DisplayColumns, CharactersTellTheirLengthAndKind) {
    const std::string mixed = "a\xe3\x81\x82\xef\xbd\xb1\xcc\x81";  // a あ ｱ and a combining mark
    TextChar c = CharAt(mixed, 0, TextCode::kUtf8);
    EXPECT_EQ(c.length, 1u);
    EXPECT_EQ(c.kind, CharKind::kWord);
    c = CharAt(mixed, 1, TextCode::kUtf8);
    EXPECT_EQ(c.code, U'あ');
    EXPECT_EQ(c.length, 3u);
    EXPECT_EQ(c.kind, CharKind::kJapanese);
    c = CharAt(mixed, 4, TextCode::kUtf8);
    EXPECT_EQ(c.code, U'ｱ');
    EXPECT_EQ(c.kind, CharKind::kJapanese);
    c = CharAt(mixed, 7, TextCode::kUtf8);
    EXPECT_EQ(c.kind, CharKind::kJoining);
    EXPECT_EQ(c.columns, 0);

    const std::string sjis = "\x82\xa0\xb1\x83\xbf";  // あ ｱ α
    c = CharAt(sjis, 0, TextCode::kShiftJis);
    EXPECT_EQ(c.code, U'あ');
    EXPECT_EQ(c.length, 2u);
    c = CharAt(sjis, 2, TextCode::kShiftJis);
    EXPECT_EQ(c.code, U'ｱ');
    EXPECT_EQ(c.kind, CharKind::kJapanese);
    c = CharAt(sjis, 3, TextCode::kShiftJis);
    EXPECT_EQ(c.code, U'α');
    EXPECT_EQ(c.kind, CharKind::kWord);  // a Greek letter belongs to its word
}

// Every two-byte code of code page 932, the NEC and IBM extensions included, takes two
// columns, and the same character read as UTF-8 is one character.
TEST(DisplayColumns, EveryCp932PairTakesTwoColumns) {
    int pairs = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsSjisTrailByte(static_cast<unsigned char>(trail))) continue;
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(DisplayColumns(pair, TextCode::kShiftJis), 2) << lead << " " << trail;
            const char32_t c = Cp932PairToUnicode(static_cast<unsigned char>(lead),
                                                  static_cast<unsigned char>(trail));
            if (c == 0) continue;
            ++pairs;
            EXPECT_EQ(CharAt(pair, 0, TextCode::kShiftJis).code, c);
            std::string utf8;
            AppendUtf8(c, utf8);
            EXPECT_EQ(CharAt(utf8, 0, TextCode::kUtf8).length, utf8.size());
        }
    }
    EXPECT_GT(pairs, 7000);  // the JIS X 0208 characters and the extensions were all met
}

// Reads EastAsianWidth.txt line by line, apart from the generator that built the table, and
// checks the width of every code point it lists: Mn, Me and Cf none, W, F and A two, else one.
TEST(DisplayColumns, EveryListedCodePointAsTheDatabaseSays) {
    std::ifstream file(VELMARA_EAST_ASIAN_WIDTH);
    ASSERT_TRUE(file) << VELMARA_EAST_ASIAN_WIDTH;
    const std::regex entry(R"(^([0-9A-F]+)(?:\.\.([0-9A-F]+))?;(\w+)\s+#\s+(\w\w))");
    std::string line;
    long checked = 0;
    while (std::getline(file, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, entry)) continue;
        const auto first = static_cast<char32_t>(std::stoul(m[1].str(), nullptr, 16));
        const auto last =
            m[2].matched ? static_cast<char32_t>(std::stoul(m[2].str(), nullptr, 16)) : first;
        const std::string width = m[3].str();
        const std::string category = m[4].str();
        const int expected = category == "Mn" || category == "Me" || category == "Cf" ? 0
                             : width == "W" || width == "F" || width == "A"           ? 2
                                                                                      : 1;
        for (char32_t c = first; c <= last; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            std::string utf8;
            AppendUtf8(c, utf8);
            const TextChar got = CharAt(utf8, 0, TextCode::kUtf8);
            ASSERT_EQ(got.code, c);
            ASSERT_EQ(got.columns, expected) << std::hex << static_cast<unsigned long>(c);
            const bool japanese = expected != 0 && (width == "W" || width == "F" || width == "H");
            ASSERT_EQ(got.kind == CharKind::kJapanese, japanese)
                << std::hex << static_cast<unsigned long>(c);
            ++checked;
        }
    }
    EXPECT_GT(checked, 280000);  // the file lists planes 2 and 3 as ranges
}

}  // namespace
}  // namespace velmara
