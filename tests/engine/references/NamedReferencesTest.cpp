// HTML's table of named references: the generated table's shape, every name found by its own
// bytes, known names and near misses, and the old names read without a ";".

#include <gtest/gtest.h>

#include <string>

#include "references/NamedReferenceTable.h"
#include "references/NamedReferences.h"

namespace velmara::test {
namespace {

std::string_view NameOf(const NamedReference& entry) {
    return {kNamedReferenceNames + entry.nameOffset, entry.nameLength};
}

bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

TEST(NamedReferenceTableTest, NamesAreSortedLettersAndDigitsLaidEndToEnd) {
    size_t offset = 0, withoutSemicolon = 0, longest = 0, longestWithout = 0;
    for (size_t i = 0; i < kNamedReferenceCount; ++i) {
        const NamedReference& entry = kNamedReferences[i];
        const std::string_view name = NameOf(entry);
        ASSERT_EQ(entry.nameOffset, offset) << i;
        ASSERT_FALSE(name.empty()) << i;
        for (const char c : name) {
            EXPECT_TRUE(IsLetterOrDigit(c)) << name;
        }
        if (i > 0) {
            EXPECT_LT(NameOf(kNamedReferences[i - 1]), name);
        }
        EXPECT_GT(entry.first, 0u) << name;
        EXPECT_LE(entry.first, 0x10FFFFu) << name;
        offset += name.size();
        longest = std::max(longest, name.size());
        if (entry.withoutSemicolon) {
            ++withoutSemicolon;
            longestWithout = std::max(longestWithout, name.size());
        }
    }
    EXPECT_EQ(kNamedReferenceCount + withoutSemicolon, 2231u);  // HTML's count of its names
    EXPECT_EQ(withoutSemicolon, kNamesWithoutSemicolon);
    EXPECT_EQ(longest, kLongestName);
    EXPECT_EQ(longestWithout, kLongestNameWithoutSemicolon);
}

TEST(NamedReferenceTableTest, EveryNameIsFoundWithItsCharacters) {
    for (const NamedReference& entry : kNamedReferences) {
        const auto found = LookUpNamedReference(NameOf(entry));
        ASSERT_TRUE(found.has_value()) << NameOf(entry);
        EXPECT_EQ(found->first, entry.first) << NameOf(entry);
        EXPECT_EQ(found->second, entry.second) << NameOf(entry);
    }
}

struct Known {
    std::string_view name;
    ReferencedCharacters characters;
};

TEST(NamedReferenceTableTest, KnownNames) {
    const Known cases[] = {
        {"AElig", {0xC6, 0}},   // the first name in byte order
        {"zwnj", {0x200C, 0}},  // the last
        {"amp", {'&', 0}},
        {"AMP", {'&', 0}},
        {"lt", {'<', 0}},
        {"nbsp", {0xA0, 0}},
        {"eacute", {0xE9, 0}},
        {"Eacute", {0xC9, 0}},
        {"yen", {0xA5, 0}},
        {"hellip", {0x2026, 0}},
        {"mdash", {0x2014, 0}},
        {"trade", {0x2122, 0}},
        {"Lt", {0x226A, 0}},    // a name of its own, not "lt" in another case
        {"Afr", {0x1D504, 0}},  // past 16 bits
        {"zopf", {0x1D56B, 0}},
        {"NotEqualTilde", {0x2242, 0x338}},  // a letter and a combining mark
        {"fjlig", {'f', 'j'}},
        {"CounterClockwiseContourIntegral", {0x2233, 0}},  // the longest name
        {"frac34", {0xBE, 0}},
    };
    for (const Known& c : cases) {
        const auto found = LookUpNamedReference(c.name);
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_EQ(*found, c.characters) << c.name;
    }
}

TEST(NamedReferenceTableTest, NearMissesAreNoNames) {
    const std::string longRun(1000, 'a');
    const std::string_view cases[] = {
        "",
        "Amp",   // names are compared byte for byte
        "amp;",  // the ";" is not part of the name
        "eacut",
        "eacutee",
        "nosuch",
        "CounterClockwiseContourIntegra",
        "CounterClockwiseContourIntegralX",
        "\x82\xA0",
        std::string_view("am\0p", 4),
        longRun,
    };
    for (const std::string_view name : cases) {
        EXPECT_FALSE(LookUpNamedReference(name).has_value()) << name;
    }
}

struct Prefix {
    std::string_view text;
    size_t length;  // 0: none
    char32_t first;
};

TEST(NamedReferenceTableTest, OldNamesAreReadWithoutSemicolon) {
    const Prefix cases[] = {
        {"amp", 3, '&'},
        {"ampx", 3, '&'},
        {"amp;", 3, '&'},
        {"AMPLE", 3, '&'},
        {"notin", 3, 0xAC},  // "notin" needs its ";": the old "not" is the longest
        {"notit", 3, 0xAC},
        {"eacute", 6, 0xE9},
        {"frac34x", 6, 0xBE},
        {"copyright", 4, 0xA9},
        {"ltimes", 2, '<'},  // "ltimes" needs its ";"
        {"times", 5, 0xD7},
        {"Amp", 0, 0},
        {"hellip", 0, 0},  // a name of today: only with
                           // ";"
        {"nosuch", 0, 0},
        {"", 0, 0},
        {"a", 0, 0},
    };
    for (const Prefix& c : cases) {
        const auto found = LongestNameWithoutSemicolon(c.text);
        if (c.length == 0) {
            EXPECT_FALSE(found.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(found.has_value()) << c.text;
        EXPECT_EQ(found->length, c.length) << c.text;
        EXPECT_EQ(found->characters, (ReferencedCharacters{c.first, 0})) << c.text;
    }
}

}  // namespace
}  // namespace velmara::test
