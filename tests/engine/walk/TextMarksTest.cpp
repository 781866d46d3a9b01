// The marks that the walk over whole lines goes by, in every kernel.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KernelTests.h"
#include "walk/TextMarks.h"

namespace velmara {

// The kernels' families in the tests' output.
void PrintTo(const TextMarkKernel& kernel, std::ostream* os) {
    *os << KernelFamilyOf(kernel.family).name;
}

namespace {

// The marks of the blocks of `text`, one byte at a time.
std::vector<BlockMarks> MarksOneByOne(const std::string& text, size_t blocks) {
    std::vector<BlockMarks> marks(blocks, BlockMarks{0, 0, 0, 0});
    for (size_t i = 0; i < blocks * 64; ++i) {
        const char c = text[i];
        const uint64_t bit = uint64_t{1} << (i % 64);
        BlockMarks& m = marks[i / 64];
        if (c == '<' || c == '>' || c == '\n') m.marks |= bit;
        if (c == '\n') m.lineFeeds |= bit;
        if (c == '&') m.ampersands |= bit;
        if (c == '\0' || c == 0x1A || (c == '\r' && text[i + 1] != '\n')) m.unread |= bit;
    }
    return marks;
}

// The marks found by `kernel`, with the byte after the last block readable.
std::vector<BlockMarks> MarksBy(const TextMarkKernel& kernel, const std::string& text,
                                size_t blocks) {
    std::vector<BlockMarks> marks(blocks);
    kernel.find(text.data(), blocks, marks.data());
    return marks;
}

void ExpectSameMarks(const std::vector<BlockMarks>& got, const std::vector<BlockMarks>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t b = 0; b < got.size(); ++b) {
        EXPECT_EQ(got[b].marks, want[b].marks) << "block " << b;
        EXPECT_EQ(got[b].lineFeeds, want[b].lineFeeds) << "block " << b;
        EXPECT_EQ(got[b].ampersands, want[b].ampersands) << "block " << b;
        EXPECT_EQ(got[b].unread, want[b].unread) << "block " << b;
    }
}

using FindMarks = test::KernelTest<TextMarkKernel>;

INSTANTIATE_TEST_SUITE_P(Kernels, FindMarks, testing::ValuesIn(TextMarkKernels()),
                         test::KernelParamName<TextMarkKernel>);

TEST_P(FindMarks, EveryMarkedByteAtEveryOffset) {
    // Each byte that counts, alone in text, at every offset of three blocks; a CR also before an
    // LF, so that the pair falls across the blocks' ends too.
    const std::string kinds[] = {"<",    ">",     "\n",    std::string(1, '\0'),
                                 "\x1A", "\r",    "\r\n",  "\t",
                                 "\x1B", "\x80<", "\r\r\n"};
    for (const std::string& kind : kinds) {
        for (size_t at = 0; at + kind.size() <= 3 * 64 + 1; ++at) {
            std::string text(3 * 64 + 1, 'a');
            text.replace(at, kind.size(), kind);
            ExpectSameMarks(MarksBy(GetParam(), text, 3), MarksOneByOne(text, 3));
            if (HasFailure()) {
                ADD_FAILURE() << "kind " << testing::PrintToString(kind) << " at " << at;
                return;
            }
        }
    }
}

TEST_P(FindMarks, RandomTextOfTheBytesThatCount) {
    std::mt19937 random(7);
    const char bytes[] = {'<', '>', '\n', '\r', '\0', 0x1A, 'a', ' ', '\x81', '\t', '&'};
    std::string text(64 * 64 + 1, 'a');
    for (int round = 0; round < 50; ++round) {
        for (char& c : text) c = bytes[random() % sizeof bytes];
        ExpectSameMarks(MarksBy(GetParam(), text, 64), MarksOneByOne(text, 64));
    }
}

}  // namespace
}  // namespace velmara
