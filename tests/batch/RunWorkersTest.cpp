// The worker threads of a run of several jobs, driven as the run's thread drives them: files
// handed through a ring smaller than the run, across output directories, each converted as one
// engine on this thread converts it; a full ring refused; a stop that starts no file.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>

#include "ProfileReferences.h"
#include "RunFixture.h"
#include "RunSetUp.h"
#include "RunWorkers.h"
#include "core/ConversionEngine.h"

namespace velmara {
namespace {

using test::FileExists;
using test::ReadFile;

class RunWorkersTest : public test::RunFixture {
protected:
    RunWorkersTest() { options.m_bConv2Norm = true; }

    // The job of converting `source` into `output`, a new file.
    FileJob JobOf(const std::string& source, const std::string& output) {
        return {source,
                output,
                ReadFileSettings(Settings()),
                OutputPlacing::kNew,
                false,
                Settings().Version(),
                false};
    }
    // Waits for `ticket` a bounded while (the results come within milliseconds) and takes its
    // result.
    static JobResult WaitAndTake(RunWorkers& workers, std::unique_lock<std::mutex>& lock,
                                 size_t ticket) {
        for (int round = 0; round < 3000 && !workers.Done(ticket); ++round)
            workers.Wait(lock, ticket, std::chrono::milliseconds(10));
        EXPECT_TRUE(workers.Done(ticket)) << "ticket " << ticket;
        return workers.Done(ticket) ? workers.Take(ticket) : JobResult();
    }
    // What one engine on this thread writes for `source`.
    std::string ConvertedHere(const std::string& source) {
        ProfileReferences references(Settings());
        ConversionEngine engine(references);
        engine.SetOptions(options);
        const std::string output = dir / "here.txt";
        std::remove(output.c_str());
        const ConvertOutcome outcome = engine.ConvertFile(
            source, output, ReadFileSettings(Settings()), OutputPlacing::kNew, false);
        EXPECT_EQ(outcome.result, ConvertResult::kConverted);
        return ReadFile(output);
    }

    RunOptions options;
};

// Files of several output directories, some in runs of one directory longer than the ring and
// some alternating, through a ring of 5 slots: every slot is reused many times, the tickets
// count up, and each output is what one engine writes for its source.
TEST_F(RunWorkersTest, FilesThroughASmallRingConvertAsOneEngineDoes) {
    Dir(out);
    struct Planned {
        std::string source;
        std::string output;
    };
    std::vector<Planned> files;
    for (int i = 0; i < 60; ++i) {
        // Files 0-29 in runs of ten per directory, then alternating between two directories.
        const int directory = i < 30 ? i / 10 : 3 + i % 2;
        const std::string name = "d" + std::to_string(directory) + "/p" + std::to_string(i);
        Html(work + name + ".htm", "word" + std::to_string(i) + " &amp; more");
        Dir(out + "d" + std::to_string(directory));
        files.push_back({work + name + ".htm", out + name + ".txt"});
    }
    constexpr size_t kRing = 5;
    RunWorkers workers(3, kRing, Settings(), options);
    auto lock = workers.Lock();
    std::deque<size_t> inHand;
    size_t shown = 0;
    const auto showFirst = [&] {
        const JobResult result = WaitAndTake(workers, lock, inHand.front());
        inHand.pop_front();
        const Planned& file = files[shown++];
        SCOPED_TRACE(file.source);
        ASSERT_TRUE(result.started);
        ASSERT_FALSE(result.failure);
        EXPECT_EQ(result.outcome.result, ConvertResult::kConverted);
        const std::string written = ReadFile(file.output);
        EXPECT_EQ(result.outcome.bytesOut, written.size());
        EXPECT_EQ(result.outcome.bytesIn, ReadFile(file.source).size());
        EXPECT_EQ(written, ConvertedHere(file.source));
    };
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(workers.Hand(JobOf(files[i].source, files[i].output)), i);
        inHand.push_back(i);
        if (inHand.size() == kRing) showFirst();
    }
    while (!inHand.empty()) showFirst();
    EXPECT_EQ(shown, files.size());
}

// A ring whose every slot holds a file not taken back refuses another; a slot taken back
// takes the next file.
TEST_F(RunWorkersTest, FullRingRefusesAFile) {
    Dir(out);
    for (const char* name : {"a", "b", "c"}) Html(work + name + ".htm", name);
    RunWorkers workers(2, 2, Settings(), options);
    auto lock = workers.Lock();
    const size_t a = workers.Hand(JobOf(work + "a.htm", out + "a.txt"));
    const size_t b = workers.Hand(JobOf(work + "b.htm", out + "b.txt"));
    EXPECT_THROW(workers.Hand(JobOf(work + "c.htm", out + "c.txt")), std::logic_error);
    // Done is not enough: the slot is free once its result is taken.
    for (int round = 0; round < 3000 && !workers.Done(a); ++round)
        workers.Wait(lock, a, std::chrono::milliseconds(10));
    ASSERT_TRUE(workers.Done(a));
    EXPECT_THROW(workers.Hand(JobOf(work + "c.htm", out + "c.txt")), std::logic_error);
    EXPECT_TRUE(WaitAndTake(workers, lock, a).started);
    const size_t c = workers.Hand(JobOf(work + "c.htm", out + "c.txt"));
    EXPECT_TRUE(WaitAndTake(workers, lock, b).started);
    EXPECT_TRUE(WaitAndTake(workers, lock, c).started);
    EXPECT_TRUE(Converted(out + "a.txt", "a") && Converted(out + "b.txt", "b") &&
                Converted(out + "c.txt", "c"));
}

// After a stop, files handed (held back with their directory or seen by the workers) end
// without being opened, and no output is made for them.
TEST_F(RunWorkersTest, StopStartsNoFile) {
    Dir(out);
    Dir(out + "x");
    Dir(out + "y");
    RunWorkers workers(4, 16, Settings(), options);
    auto lock = workers.Lock();
    workers.Stop();
    std::vector<size_t> tickets;
    for (int i = 0; i < 12; ++i) {
        const std::string name = std::string(i % 3 ? "x/" : "y/") + "p" + std::to_string(i);
        Html(work + name + ".htm", "w");
        tickets.push_back(workers.Hand(JobOf(work + name + ".htm", out + name + ".txt")));
    }
    for (size_t i = 0; i < tickets.size(); ++i) {
        const JobResult result = WaitAndTake(workers, lock, tickets[i]);
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.failure);
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(FileExists(out + (i % 3 ? "x/" : "y/") + "p" + std::to_string(i) + ".txt"));
}

}  // namespace
}  // namespace velmara
