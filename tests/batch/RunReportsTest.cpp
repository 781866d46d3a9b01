// What a run reports of each file (its outcome, or why it was passed over), a dry run that
// writes nothing, and an update run that passes over what is up to date.

#include <gtest/gtest.h>
#include <sys/stat.h>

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
