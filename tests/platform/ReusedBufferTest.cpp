// The buffers the file streams keep for the next stream: taken back by the same thread for a
// buffer of the same size, never by another thread.

#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "ReusedBuffer.h"

namespace velmara {
namespace {

constexpr size_t kSize = 300 * 1024;

// Runs `work` in a thread of its own, whose spares no other test has touched.
template <typename Work>
void InFreshThread(Work work) {
    std::thread thread(work);
    thread.join();
}

TEST(ReusedBuffer, TheNextBufferOfTheSameSizeIsTheOneGivenBack) {
    InFreshThread([] {
        char* first = nullptr;
        {
            const ReusedBuffer buffer(kSize);
            first = buffer.get();
            first[kSize - 1] = 'x';  // the whole size may be written
        }
        const ReusedBuffer again(kSize);
        EXPECT_EQ(again.get(), first);
        // While the spare is in use, another of the size is a buffer of its own.
        const ReusedBuffer other(kSize);
        EXPECT_NE(other.get(), first);
        // Nor does a buffer of another size take it.
        const ReusedBuffer smaller(kSize / 2);
        EXPECT_NE(smaller.get(), first);
        EXPECT_NE(smaller.get(), other.get());
    });
}

TEST(ReusedBuffer, AMovedBufferGoesBackOnceFromWhereItEnds) {
    InFreshThread([] {
        char* bytes = nullptr;
        {
            ReusedBuffer moved;
            EXPECT_FALSE(moved);
            {
                ReusedBuffer buffer(kSize);
                bytes = buffer.get();
                moved = std::move(buffer);
                EXPECT_FALSE(buffer);  // NOLINT(bugprone-use-after-move): emptied by the move
            }
            // The emptied buffer gave nothing back: the bytes are still the moved one's.
            const ReusedBuffer meanwhile(kSize);
            EXPECT_NE(meanwhile.get(), bytes);
            EXPECT_EQ(moved.get(), bytes);
        }
        const ReusedBuffer taken(kSize);
        const ReusedBuffer second(kSize);
        // Both went back when `moved` and `meanwhile` ended; the two are taken again, one each.
        EXPECT_TRUE(taken.get() == bytes || second.get() == bytes);
        EXPECT_NE(taken.get(), second.get());
    });
}

TEST(ReusedBuffer, AThreadNeverTakesAnotherThreadsSpare) {
    InFreshThread([] {
        char* mine = nullptr;
        { mine = ReusedBuffer(kSize).get(); }
        // This thread's spare is held, not freed: the other thread's buffer cannot be at its place.
        char* theirs = nullptr;
        char* theirsAgain = nullptr;
        std::thread other([&theirs, &theirsAgain] {
            { theirs = ReusedBuffer(kSize).get(); }
            const ReusedBuffer again(kSize);
            theirsAgain = again.get();
        });
        other.join();
        EXPECT_NE(theirs, mine);
        EXPECT_EQ(theirsAgain, theirs);  // that thread kept its own
        const ReusedBuffer back(kSize);
        EXPECT_EQ(back.get(), mine);
    });
}

}  // namespace
}  // namespace velmara
