// Hostile trees and names through the velmara-cli binary, as a user or a script runs it: the run
// goes on, every failure is named on stderr with the exit status 1, and nothing outside the
// output directory changes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "ChildProcess.h"
#include "CliProcess.h"
#include "TreeRunFixture.h"

namespace velmara {
namespace {

using test::CliResult;
using test::InChild;
using test::ReadFile;
using test::RunCli;
using test::WriteFile;
using Strings = std::vector<std::string>;

// Tests that build a tree call Guard only when its files, links and modes are in place, run the
// binary, and then expect Changes to be empty. A change made to the tree after Guard would count
// against the run.
class HostileCliTest : public test::TreeRunFixture {
protected:
    // The profile and -q go in front, so that a "--" among the caller's arguments cannot turn them
    // into operands.
    CliResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--profile", profile, "-q"});
        return RunCli(args, work);
    }
    // How many outputs below the output directory are complete conversions of pages.
    size_t CompleteOutputs() {
        // Outputs are matched by their bytes, not their names, so one cut short is not counted,
        // while two outputs with the same text count as two.
        std::set<std::string> complete;
        for (const auto& [source, expected] : pages) complete.insert(expected);
        size_t n = 0;
        for (const auto& [path, bytes] : test::FilesBelow(dir / "out")) n += complete.count(bytes);
        return n;
    }
    static bool Names(const CliResult& r, const std::string& text) {
        return r.err.find(text) != std::string::npos;
    }

    // Some look like options, some hold characters that a shell would act on, one has a line feed,
    // and of the last two kinds of bytes \xFF\xFE\x80 is not valid UTF-8 while \xE3\x81\x82 is.
    const Strings oddNames = {"sp ace.htm", "'single'.htm",  "\"double\".htm",   "-dash.htm",
                              "--help.htm", "new\nline.htm", "\xFF\xFE\x80.htm", "\xE3\x81\x82.htm",
                              "*?.htm",     "$(echo x).htm", "semi;colon.htm"};
};

TEST_F(HostileCliTest, HostileTreeRun) {
    for (const std::string& name : oddNames) Page(work + name);
    Page(work + "-dir/in.htm");
    Page(work + "locked.htm");
    chmod((work + "locked.htm").c_str(), 0);
    Page(work + "closed/inside.htm");
    // Search without read permission: the directory can be entered but not listed, so the run
    // reports the directory and never learns of inside.htm.
    chmod((work + "closed").c_str(), 0311);
    symlink("loop2", (work + "loop1").c_str());
    symlink("loop1", (work + "loop2").c_str());
    symlink(".", (work + "self").c_str());
    // The child runs as another user when the test is started by root, and must still be able to
    // create outputs here.
    chmod(out.c_str(), 0777);
    Guard();
    EXPECT_CHILD_PASSES(InChild(
        [&] {
            const CliResult r = Cli({"--run", work});
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_TRUE(Names(r, "cannot open or create " + work + "locked.htm: Permission denied"))
                << r.err;
            EXPECT_TRUE(Names(r, "cannot list " + work + "closed: Permission denied")) << r.err;
            // The 11 odd names and -dir/in.htm make 12; locked.htm and closed/inside.htm have no
            // output.
            EXPECT_EQ(CompleteOutputs(), oddNames.size() + 1);
        },
        true));
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileCliTest, OddNamesAsOperands) {
    WriteFile(profile, "[Regist]\nOutDir=" + out + "\n");
    for (const std::string& name : oddNames) Page(work + name);
    Guard();
    // Without "--" the names -dash.htm and --help.htm would be read as options.
    Strings args = {"--"};
    args.insert(args.end(), oddNames.begin(), oddNames.end());
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(CompleteOutputs(), oddNames.size());
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileCliTest, OutputsThatCannotBeWritten) {
    Page(work + "a.htm");
    Page(work + "sub/b.htm");
    chmod(out.c_str(), 0555);
    Guard();
    EXPECT_CHILD_PASSES(InChild(
        [&] {
            const CliResult r = Cli({"--run", work});
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(Names(r, "cannot open or create " + out + "A.TXT: Permission denied"))
                << r.err;
            // Only the path is checked, not the reason: the directory sub is missing below the
            // output directory too.
            EXPECT_TRUE(Names(r, "cannot open or create " + out + "sub/B.TXT")) << r.err;
        },
        true));
    EXPECT_EQ(Changes(), Strings{});
}

// Runs at once into one output directory, all their files of one name: each takes free names
// exclusively, so no run writes over another's output and none is lost.
TEST_F(HostileCliTest, RunsAtOnceIntoOneDirectoryLoseNoOutput) {
    WriteFile(profile, "[Regist]\nOutDir=" + out + "\n");
    // 4 runs of 240 files need 960 names, A.TXT and A.000 to A.958, which stays within the numbers
    // up to 999.
    constexpr int kRuns = 4, kFilesPerRun = 240;
    std::vector<Strings> args(kRuns);
    for (int r = 0; r < kRuns; ++r) {
        args[r] = {"--profile", profile, "-q"};
        for (int f = 0; f < kFilesPerRun; ++f) {
            const std::string path = work + std::to_string(r) + "/" + std::to_string(f) + "/a.htm";
            Page(path);
            args[r].push_back(path);
        }
    }
    Guard();
    // Sized before the threads start: each thread writes its own element, so no lock is needed and
    // nothing may move the elements.
    std::vector<CliResult> results(kRuns);
    std::vector<std::thread> runs;
    for (int r = 0; r < kRuns; ++r)
        runs.emplace_back([&, r] { results[r] = RunCli(args[r], work); });
    for (std::thread& t : runs) t.join();
    for (const CliResult& r : results) EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::FilesBelow(dir / "out").size(), size_t{kRuns * kFilesPerRun});
    EXPECT_EQ(CompleteOutputs(), size_t{kRuns * kFilesPerRun});
    EXPECT_EQ(Changes(), Strings{});
}

// Two updates at once over one tree into one output directory: both find an output missing
// and convert it, and the one that finds the name taken meanwhile overwrites it. No numbered
// twin is left, and every output is whole.
TEST_F(HostileCliTest, UpdatesAtOnceLeaveNoNumberedTwins) {
    constexpr int kPages = 2000;
    for (int p = 0; p < kPages; ++p) Page(work + "p" + std::to_string(p) + ".htm");
    Guard();
    CliResult results[2];
    std::thread other([&] { results[0] = Cli({"--update", "--run"}); });
    results[1] = Cli({"--update", "--run"});
    other.join();
    for (const CliResult& r : results) EXPECT_EQ(r.status, 0) << r.err;
    const auto outputs = test::FilesBelow(dir / "out");
    for (const auto& [path, bytes] : outputs) EXPECT_FALSE(path.ends_with(".000")) << path;
    EXPECT_EQ(outputs.size(), size_t{kPages});
    EXPECT_EQ(CompleteOutputs(), size_t{kPages});
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileCliTest, TenMegabyteLineThroughTheFilter) {
    std::string text;
    // The words repeat only every 997, which is 4875 bytes, so a lost or doubled piece of another
    // length shifts the text and shows in the comparison. With no tag, entity or line feed in it,
    // the text must come back byte for byte.
    for (int i = 0; text.size() < 10'000'000; ++i) text += "w" + std::to_string(i % 997) + " ";
    const CliResult r = RunCli({"--profile", profile, "-"}, work, text);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, text);
}

}  // namespace
}  // namespace velmara
