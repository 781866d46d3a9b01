// The writer's expansion of LF into CR LF, in every kernel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KernelTests.h"
#include "LineFeeds.h"

namespace velmara {

// The kernels' families in the tests' output.
void PrintTo(const LineFeedKernel& kernel, std::ostream* os) {
    *os << KernelFamilyOf(kernel.family).name;
}

namespace {

// The text expanded by `kernel` into a buffer of the room it may use.
std::string Expanded(const LineFeedKernel& kernel, const std::string& text) {
    std::string out(2 * text.size() + 64, '\0');
    const size_t length = kernel.expand(text.data(), text.size(), out.data());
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

using ExpandLineFeeds = test::KernelTest<LineFeedKernel>;

INSTANTIATE_TEST_SUITE_P(Kernels, ExpandLineFeeds, testing::ValuesIn(LineFeedKernels()),
                         test::KernelParamName<LineFeedKernel>);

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
