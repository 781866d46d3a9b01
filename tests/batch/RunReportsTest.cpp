// What a run reports of each file (its outcome, or why it was passed over), a dry run that
// writes nothing, and an update run that passes over what is up to date.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <map>

#include "RunFixture.h"

namespace velmara {
namespace {

using test::FileExists;
using test::WriteFile;
using Outcome = test::RecordingScreen::Outcome;

class RunReportsTest : public test::RunFixture {
protected:
    // A tree whose flat outputs collide: a.htm twice, b.htm, an excluded c.exe.
    void Tree() {
        Html(work + "a.htm");
        Html(work + "two/a.htm");
        Html(work + "sub/b.htm");
        WriteFile(work + "sub/c.exe", "MZ");
        Settings().SetRunValue("Regist", "SubDir", "1");
        Settings().SetRunValue("Regist", "OutDir", out);
    }
};

TEST_F(RunReportsTest, EveryFileIsReportedWithItsOutcome) {
    Tree();
    WriteFile(work + "d.exe", "MZ");
    Dir(out);
    Settings().SetRunValue("Regist", "Binary", "1");
    // The walk asks: c.exe is skipped, d.exe taken, and the run's step asks again: skipped.
    screen.yesNoAnswers = {true, false, true};
    run.OnStartRun();

    std::map<std::string, ConvertResult> results;
    for (const Outcome& o : screen.outcomes) results[o.source] = o.result;
    EXPECT_EQ(results, (std::map<std::string, ConvertResult>{
                           {work + "a.htm", ConvertResult::kConverted},
                           {work + "two/a.htm", ConvertResult::kConverted},
                           {work + "sub/b.htm", ConvertResult::kConverted},
                       }));
    std::map<std::string, SkipReason> skips(screen.skips.begin(), screen.skips.end());
    EXPECT_EQ(skips, (std::map<std::string, SkipReason>{
                         {work + "sub/c.exe", SkipReason::kAnswered},
                         {work + "d.exe", SkipReason::kAnswered},
                     }));
    // Without the question an excluded file is passed over as excluded.
    screen.skips.clear();
    Settings().SetRunValue("Regist", "Binary", "0");
    run.OnStartRun();
    skips = {screen.skips.begin(), screen.skips.end()};
    EXPECT_EQ(skips, (std::map<std::string, SkipReason>{
                         {work + "sub/c.exe", SkipReason::kExcluded},
                         {work + "d.exe", SkipReason::kExcluded},
                     }));
}

TEST_F(RunReportsTest, ADryRunNamesAsTheRunAndWritesNothing) {
    run.m_bStoreFormState = 0;  // the real run leaves the profile alone too
    for (const char* copyTree : {"0", "1"}) {
        SCOPED_TRACE(copyTree);
        Tree();
        Settings().SetRunValue("Regist", "DirStructure", copyTree);
        const std::string outDir = out + (copyTree[0] == '0' ? "flat/" : "tree/");
        Settings().SetRunValue("Regist", "OutDir", outDir);
        if (copyTree[0] == '0') Dir(outDir);
        test::RecordingScreen dryScreen;
        RunController dry(app, dryScreen);
        dryScreen.switches = screen.switches;
        dry.SetDryRun();
        dry.OnStartRun();
        ASSERT_EQ(dryScreen.outcomes.size(), 3u);
        for (const Outcome& o : dryScreen.outcomes) EXPECT_FALSE(FileExists(o.output)) << o.output;
        EXPECT_EQ(FileExists(outDir), copyTree[0] == '0');
        EXPECT_FALSE(FileExists(profile));

        screen.outcomes.clear();
        run.OnStartRun();
        EXPECT_EQ(dryScreen.outcomes, screen.outcomes);
        for (const Outcome& o : screen.outcomes) EXPECT_TRUE(Converted(o.output)) << o.output;
    }
}

TEST_F(RunReportsTest, AnUpdatePassesOverOutputsNoOlderThanTheirSources) {
    Tree();
    Settings().SetRunValue("Regist", "DirStructure", "1");
    Settings().SetRunValue("Regist", "Mode", "2");
    run.m_bUpdate = 1;
    run.OnStartRun();
    EXPECT_EQ(screen.outcomes.size(), 3u);
    screen.outcomes.clear();
    screen.skips.clear();
    run.OnStartRun();
    EXPECT_TRUE(screen.outcomes.empty());
    size_t unchanged = 0;
    for (const auto& [source, why] : screen.skips) unchanged += why == SkipReason::kUnchanged;
    EXPECT_EQ(unchanged, 3u);
}

// The modification time of `path`, to the nanosecond.
struct timespec ModifiedAt(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtim;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A source saved (by a rename, as editors save) while an update converts it: the output takes
// the source's time as it was read, earlier than the saved change, so the next update converts
// the file again and the one after passes it over. Outside an update the output keeps the time
// of its writing.
TEST_F(RunReportsTest, ASourceSavedWhileConvertedIsConvertedAgainByTheNextUpdate) {
    const std::string source = work + "a.htm";
    const std::string output = work + "A.TXT";
    const struct timespec read = {std::time(nullptr) - 100, 123456789};
    const struct timespec saved = {read.tv_sec + 10, 0};
    auto dateSource = [&](const std::string& path, const struct timespec& time) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, time};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    Html(source);
    dateSource(source, read);
    Settings().SetRunValue("Regist", "Mode", "2");

    run.OnStartRun();
    EXPECT_FALSE(SameTime(ModifiedAt(output), read));

    run.m_bUpdate = 1;
    dateSource(output, {read.tv_sec - 1, 0});  // older than the source: converted again
    bool savedMeanwhile = false;
    OnPump([&] {
        if (savedMeanwhile) return;
        savedMeanwhile = true;
        Html(work + "a.new", "beta");
        dateSource(work + "a.new", saved);
        ASSERT_EQ(std::rename((work + "a.new").c_str(), source.c_str()), 0);
    });
    screen.outcomes.clear();
    run.OnStartRun();
    ASSERT_TRUE(savedMeanwhile);
    ASSERT_EQ(screen.outcomes.size(), 1u);
    EXPECT_TRUE(Converted(output));
    EXPECT_TRUE(SameTime(ModifiedAt(output), read));

    OnPump(nullptr);
    screen.outcomes.clear();
    run.OnStartRun();
    ASSERT_EQ(screen.outcomes.size(), 1u);
    EXPECT_TRUE(Converted(output, "beta"));
    EXPECT_TRUE(SameTime(ModifiedAt(output), saved));

    screen.outcomes.clear();
    run.OnStartRun();
    EXPECT_TRUE(screen.outcomes.empty());
}

TEST_F(RunReportsTest, AFailureIsReportedWithItsOutcome) {
    Html(work + "a.htm");
    mkfifo((work + "fifo.htm").c_str(), 0644);
    run.RefreshRunParameters();
    run.OnDropFiles({work + "fifo.htm", work + "a.htm"});
    EXPECT_EQ(screen.outcomes,
              (std::vector<Outcome>{
                  {work + "fifo.htm", work + "FIFO.TXT", ConvertResult::kSourceNotOpened},
                  {work + "a.htm", work + "A.TXT", ConvertResult::kConverted}}));
}

}  // namespace
}  // namespace velmara
