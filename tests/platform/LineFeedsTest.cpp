// The writer's expansion of LF into CR LF, in every form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Forms.h"
#include "LineFeeds.h"

namespace velmara {

// The forms' names in the tests' output.
void PrintTo(const LineFeedForm& form, std::ostream* os) { *os << form.name; }

namespace {

// The text expanded by `form` into a buffer of the room it may use.
std::string Expanded(const LineFeedForm& form, const std::string& text) {
    std::string out(2 * text.size() + 64, '\0');
    const size_t length = form.expand(text.data(), text.size(), out.data());
    EXPECT_LE(length, 2 * text.size());
    return out.substr(0, length);
}

// Every LF of the text as CR LF, one byte at a time.
std::string CrLfOf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

using ExpandLineFeeds = test::FormTest<LineFeedForm>;

INSTANTIATE_TEST_SUITE_P(Forms, ExpandLineFeeds, testing::ValuesIn(LineFeedForms()),
                         test::FormParamName<LineFeedForm>);

TEST_P(ExpandLineFeeds, WritesEveryLineFeedAsCrLf) {
    const std::string cases[] = {
        "",
        "\n",
        "a",
        "a\n",
        "\n\n\n",
        "\r\n",
        "no line feed at all",
        std::string(200, '\n'),  // every byte a line feed, across several steps
        std::string("a\0\n\0", 4),
    };
    for (const std::string& text : cases) EXPECT_EQ(Expanded(GetParam(), text), CrLfOf(text));
}

TEST_P(ExpandLineFeeds, LineFeedsAtEveryOffsetOfAStep) {
    // Gaps of every length up to past two steps of 64 bytes, and texts ending at every offset.
    std::string text;
    for (size_t gap = 0; gap <= 140; ++gap) text += std::string(gap, 'a') + "\n\xB0\xA1";
    for (size_t size = 0; size <= 300; ++size)
        ASSERT_EQ(Expanded(GetParam(), text.substr(0, size)), CrLfOf(text.substr(0, size))) << size;
    EXPECT_EQ(Expanded(GetParam(), text), CrLfOf(text));
}

}  // namespace
}  // namespace velmara
