// A run of several jobs against the same run on one thread: the same outputs, byte for byte, and
// the same screen calls in the same order; and a stop that leaves no cut text under a name.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "RunTexts.h"
#include "RunWorkers.h"

namespace velmara {
namespace {

using test::FileExists;
using test::ReadErrorAvailable;
using test::ReadFile;
using test::RecordingScreen;
using test::WriteFile;
namespace fs = std::filesystem;

// Everything a run left: its screen calls and the tree below its output directory.
struct RunRecord {
    std::vector<std::pair<std::string, std::string>> events;
    std::vector<RecordingScreen::Outcome> outcomes;
    std::vector<std::pair<std::string, SkipReason>> skips;
    std::map<std::string, std::string> tree;  // relative path -> contents ("/" for a directory)
};

std::map<std::string, std::string> TreeOf(const std::string& root) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(root)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        tree[relative] = entry.is_directory() ? "/" : ReadFile(entry.path().string());
    }
    return tree;
}

// A page of `lines` lines that names `word` on each.
std::string Page(const std::string& word, int lines) {
    std::string text = "<html><body>\n";
    for (int i = 0; i < lines; ++i)
        text += "<p>" + word + " &amp; <b>" + std::to_string(i) + "</b> &eacute;</p>\n";
    return text + "</body></html>\n";
}

class RunJobsTest : public test::RunFixture {
protected:
    // The button run with `jobs` over the tree as it stands, into an output directory made
    // afresh by `prepareOut`, on a screen of its own answering as `answer` sets it.
    RunRecord RunWith(int jobs) {
        fs::remove_all(out);
        Dir(out);
        if (prepareOut) prepareOut();
        RecordingScreen recording;
        recording.switches = screen.switches;
        recording.selectedItems = screen.selectedItems;
        if (answer) answer(recording);
        RunController controller{app, recording};
        controller.SetJobs(jobs);
        controller.m_bUpdate = update;
        controller.OnStartRun();
        return {recording.events, recording.outcomes, recording.skips, TreeOf(out)};
    }

    // Runs with 1, 4 and every processor's jobs and expects the same record of each.
    void ExpectSameWithJobs() {
        const RunRecord one = RunWith(1);
        ASSERT_FALSE(one.outcomes.empty());
        for (const int jobs : {4, RunWorkers::ProcessorsAvailable() + 1}) {
            SCOPED_TRACE("jobs " + std::to_string(jobs));
            const RunRecord many = RunWith(jobs);
            EXPECT_EQ(many.events, one.events);
            EXPECT_EQ(many.outcomes, one.outcomes);
            EXPECT_EQ(many.skips, one.skips);
            EXPECT_EQ(many.tree, one.tree);
        }
    }

    // A tree of many small pages in nested directories, with the same file names in several.
    void ManyPages() {
        for (int i = 0; i < 24; ++i) {
            const std::string name = "p" + std::to_string(i) + ".htm";
            WriteFile(work + name, Page("top" + std::to_string(i), 3 + i));
            if (i % 3 == 0) Html(work + "a/" + name, "a" + std::to_string(i));
            if (i % 4 == 0) Html(work + "a/b/c/" + name, "c" + std::to_string(i));
        }
        Html(work + "x.htm", "x-htm");
        Html(work + "x.html", "x-html");
        Html(work + "a/setup.exe", "program");
    }

    std::function<void()> prepareOut;
    std::function<void(RecordingScreen&)> answer;
    int update = 0;
};

// Flat names: the same file names settle as numbered names; an excluded file is skipped, a
// file that fails to read and an output name held by a directory fail, and the run goes on.
TEST_F(RunJobsTest, FlatRunWithCollisionsSkipsAndFailures) {
    Settings().PutInt(setting::kSubDir, 1);
    Settings().PutString(setting::kOutDir, out);
    screen.switches.m_strFileName = "*.*";
    ManyPages();
    if (ReadErrorAvailable()) symlink("/proc/self/mem", (work + "a/bad.htm").c_str());
    prepareOut = [this] { Dir(out + "P5.TXT"); };
    // The profile's entity table, which every worker looks its references up in.
    Settings().PutString(section::kDiacritics, "&eacute;", "E-acute");
    screen.switches.m_bConv2Norm = 1;
    Settings().PutInt(setting::kMode, static_cast<int>(CollisionMode::kOverwrite));
    ExpectSameWithJobs();
    EXPECT_NE(ReadFile(out + "P7.TXT").find("E-acute"), std::string::npos);
    Settings().PutInt(setting::kMode, static_cast<int>(CollisionMode::kNumber));
    ExpectSameWithJobs();
    // The HTML switch takes the profile's table where there is one.
    Settings().PutInt(setting::kHtml, 1);
    ExpectSameWithJobs();
    EXPECT_NE(ReadFile(out + "P7.TXT").find("E-acute"), std::string::npos);
}

// Names below the output directory, asked about: every question comes in list order, with the
// answers (numbering, overwriting, a new extension, the binary question) as a run of one job
// gets them.
TEST_F(RunJobsTest, TreeRunAsksInListOrder) {
    Settings().PutInt(setting::kSubDir, 1);
    Settings().PutInt(setting::kDirStructure, 1);
    Settings().PutInt(setting::kMode, static_cast<int>(CollisionMode::kAsk));
    Settings().PutInt(setting::kBinary, 1);
    Settings().PutString(setting::kOutDir, out);
    screen.switches.m_strFileName = "*.*";
    ManyPages();
    prepareOut = [this] {
        Dir(out + "a/b/c/");
        WriteFile(out + "P3.TXT", "old");
        WriteFile(out + "a/P0.TXT", "old");
        WriteFile(out + "a/b/c/P8.TXT", "old");
        WriteFile(out + "P9.TXT", "old");
    };
    answer = [](RecordingScreen& s) {
        s.existAnswers = {{ExistingFileAction::kNumber, "", 0},
                          {ExistingFileAction::kOverwrite, "", 0},
                          {ExistingFileAction::kNewExtension, "DOC", 0}};
        s.yesNoAnswers = {false};  // setup.exe is converted
    };
    ExpectSameWithJobs();
}

// The input code found for each file names it in the status lines, as each file is shown.
TEST_F(RunJobsTest, FoundCodesInTheStatusLines) {
    Settings().PutString(setting::kInputCode, "auto");
    Settings().PutString(setting::kOutDir, out);
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        WriteFile(work + "s" + n + ".htm", "<P>\x93\xfa\x96\x7b" + n + "</P>");
        WriteFile(work + "e" + n + ".htm", "<P>\xc6\xfc\xcb\xdc" + n + "</P>");
        WriteFile(work + "u" + n + ".htm", "<P>\xe6\x97\xa5\xe6\x9c\xac" + n + "</P>");
    }
    ExpectSameWithJobs();
}

// An update converts what is missing or older, and skips the rest as unchanged.
TEST_F(RunJobsTest, UpdateSkipsTheUnchanged) {
    Settings().PutInt(setting::kSubDir, 1);
    Settings().PutInt(setting::kMode, static_cast<int>(CollisionMode::kOverwrite));
    Settings().PutString(setting::kOutDir, out);
    ManyPages();
    update = 1;
    prepareOut = [this] {
        // Newer than every source: unchanged.
        for (const char* name : {"P1.TXT", "P2.TXT", "P13.TXT"}) {
            WriteFile(out + name, "kept");
            const struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) + 3600, 0}};
            utimensat(AT_FDCWD, (out + name).c_str(), times, 0);
        }
        WriteFile(out + "P4.TXT", "older");
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
        utimensat(AT_FDCWD, (out + "P4.TXT").c_str(), times, 0);
    };
    ExpectSameWithJobs();
}

// A stop in the middle of a run of several jobs: every output left is whole, the replaced name
// keeps what it held, no file after the stop is named, and the run ends as a stopped one does.
TEST_F(RunJobsTest, StopLeavesNoCutOutput) {
    Settings().PutString(setting::kOutDir, out);
    Settings().PutInt(setting::kMode, static_cast<int>(CollisionMode::kOverwrite));
    const int files = 24;
    for (int i = 0; i < files; ++i)
        WriteFile(work + "p" + std::to_string(100 + i) + ".htm",
                  Page("page" + std::to_string(i), i % 4 == 0 ? 20000 : 200));
    // The whole conversions, for what a stopped run may leave.
    const RunRecord whole = RunWith(1);
    ASSERT_EQ(whole.outcomes.size(), static_cast<size_t>(files));

    prepareOut = [this] { WriteFile(out + "P100.TXT", "held before"); };
    bool asked = false;
    answer = [&](RecordingScreen& s) {
        // The stop comes with the first look the run's thread takes while files convert.
        s.pump = [&s, &asked] {
            if (!asked) s.RequestStop();
            asked = true;
        };
    };
    const RunRecord stopped = RunWith(4);
    EXPECT_TRUE(asked);
    EXPECT_LT(stopped.outcomes.size(), static_cast<size_t>(files));
    for (const auto& [path, text] : stopped.tree) {
        SCOPED_TRACE(path);
        if (path == "P100.TXT" && text == "held before") continue;
        ASSERT_EQ(whole.tree.count(path), 1u);
        EXPECT_EQ(text, whole.tree.at(path));
    }
    // Every file shown is converted or stopped; the others were never named.
    size_t shown = 0;
    for (const auto& outcome : stopped.outcomes) {
        EXPECT_TRUE(outcome.result == ConvertResult::kConverted ||
                    outcome.result == ConvertResult::kStopped);
        ++shown;
    }
    const std::pair<std::string, std::string> ended("line1", std::string(text::kRunEnded));
    EXPECT_NE(std::find(stopped.events.begin(), stopped.events.end(), ended), stopped.events.end());
    EXPECT_LE(stopped.tree.size(), shown + 1);
}

}  // namespace
}  // namespace velmara
