// The layout passes over each converted piece, alone: trailing-blank removal, the blank-line
// compression and the English column wrap.

#include <gtest/gtest.h>

#include <random>

#include "tags/TextLayout.h"

namespace velmara {
namespace {

TEST(RemoveTrailingBlanks, MakesATrailingRunOneLineFeed) {
    struct Case {
        std::string text;
        std::string result;
    };
    const Case cases[] = {
        {"abc  \n\n", "abc\n"},
        {"abc  ", "abc\n"},
        {"text   ", "text\n"},
        {"   ", "\n"},
        {"\n", "\n"},
        {"\n\n", "\n"},
        {"a\t\v\f\r \n", "a\n"},
        {" a ", " a\n"},
        {"a\x81\x40", "a\x81\x40"},  // the full-width space is no blank
        {"a\x81\x40 ", "a\x81\x40\n"},
        {"abc", "abc"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        RemoveTrailingBlanks(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(DropsBlankLine, CountsBlankPiecesUpToTheLimit) {
    int run = 0;
    EXPECT_FALSE(DropsBlankLine("\n", run, 2));
    EXPECT_FALSE(DropsBlankLine("\n", run, 2));
    EXPECT_TRUE(DropsBlankLine("\n", run, 2));
    EXPECT_EQ(run, 3);
    EXPECT_FALSE(DropsBlankLine("a\n", run, 2));  // any other piece ends the run
    EXPECT_EQ(run, 0);
    EXPECT_TRUE(DropsBlankLine("\n", run, 0));
    // The count stops one past the largest limit, so a long run never wraps round.
    run = kMaxBlankRun;
    EXPECT_TRUE(DropsBlankLine("\n", run, kMaxBlankRun - 1));
    EXPECT_EQ(run, kMaxBlankRun);
}

TEST(WrapColumns, BreaksAtSpacesCountingTheCarry) {
    struct Case {
        int width, carry;
        std::string text;
        std::string wrapped;
        int carryAfter;
    };
    const Case cases[] = {
        {10, 0, "aaaa bbbb cccc", "aaaa bbbb\ncccc", 4},
        {10, 0, "aaaa bbbbb cccc", "aaaa bbbbb\ncccc", 4},  // a space at the column
        {10, 0, "short", "short", 5},
        {10, 3, "short", "short", 8},  // no break: the carry grows by the piece
        {10, 0, "", "", 0},
        {10, 5, "", "", 5},
        {10, 4, "aa bb cccc dd", "aa bb\ncccc dd", 7},
        {4, 0, "ab cd ef gh", "ab\ncd\nef gh", 5},        // the last character is never a candidate
        {10, 0, "ab\ncd efgh ij", "ab\ncd efgh\nij", 2},  // line feeds do not restart the count
        {10, 0, "aaaa bbbb\n", "aaaa bbbb\n", 10},
        {4, 0, "\x82\xA0\x82\xA0 \x82\xA0", "\x82\xA0\x82\xA0\n\x82\xA0", 2},  // bytes count
        // The piece has no space before the column and text stands on the line already:
        // the whole piece goes to a new line.
        {10, 8, "abc def", "\nabc def", 7},
        {10, 8, "abcdefgh ijklmnop", "\nabcdefgh\nijklmnop", 8},
        {10, 8, " abc", "\nabc", 3},  // a space at the start of the piece is a break
        // A word longer than the line stays whole; the break is the first space after it.
        {10, 0, "aaaaaaaaaaaaaaa bb", "aaaaaaaaaaaaaaa\nbb", 2},
        {5, 0, "aaaaaaaa bbbbbbbb cc", "aaaaaaaa\nbbbbbbbb\ncc", 2},
        {10, 0, "aaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaa", 15},
        {10, 0, " aaaaaaaaaaaaaa b", " aaaaaaaaaaaaaa\nb", 1},  // a leading space is no break
        // A carry beyond the column: the candidate stays at the line's start.
        {10, 20, "aaaa bbbb", "\naaaa bbbb", 9},
        {10, 20, " aaaa bbbb", "\naaaa bbbb", 9},
        // Columns of 0 or below leave the text unbroken.
        {0, 0, "aaaa bbbb", "aaaa bbbb", 9},
        {-5, 2, "aaaa bbbb", "aaaa bbbb", 11},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        int carry = c.carry;
        WrapColumns(text, c.width, false, carry);
        EXPECT_EQ(text, c.wrapped) << c.width << "/" << c.carry << " " << c.text;
        EXPECT_EQ(carry, c.carryAfter) << c.width << "/" << c.carry << " " << c.text;
    }
}

TEST(WrapColumns, CarryIsHeldTo16Bits) {
    int carry = 32000;
    std::string text(1000, 'x');
    WrapColumns(text, 0, false, carry);
    EXPECT_EQ(carry, 32767);
}

// Whatever the text, the width and the carry, the wrap ends, changes only spaces into line
// feeds (plus one line feed put before a piece that goes to a new line), and leaves a carry
// that counts the bytes after the last break.
TEST(WrapColumns, AlwaysEndsAndLosesNoText) {
    std::mt19937 random(20240601);
    const char alphabet[] = {'a', 'b', ' ', ' ', '\n', '\x82'};
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 40, 'a');
        for (char& c : text) c = alphabet[random() % sizeof alphabet];
        const int width = static_cast<int>(random() % 16) - 3;
        const int carry = static_cast<int>(random() % 20);
        int carried = carry;
        std::string wrapped = text;
        WrapColumns(wrapped, width, false, carried);

        std::string_view body = wrapped;
        if (wrapped.size() == text.size() + 1) {
            ASSERT_GT(carry, 0) << text;
            ASSERT_EQ(wrapped.front(), '\n') << text;
            body.remove_prefix(1);
        }
        ASSERT_EQ(body.size(), text.size()) << text;
        for (size_t i = 0; i < text.size(); ++i) {
            if (body[i] != text[i]) {
                ASSERT_EQ(text[i], ' ') << text;
                ASSERT_EQ(body[i], '\n') << text;
            }
        }
        ASSERT_GE(carried, 0) << text;
    }
}

}  // namespace
}  // namespace velmara
