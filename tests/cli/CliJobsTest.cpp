// --jobs on the command line: its values, and runs of several jobs that print and write what a
// run of one job does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::CliResult;
using test::ReadFile;
using test::RunCli;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

// Each test gets its own temporary directory, with the pages in work/, the outputs in out/ and a
// profile path that no test here fills.
class CliJobsTest : public ::testing::Test {
protected:
    // The page's body holds its own relative path, so files of the same name in different
    // directories still differ in content, and an output written under the wrong name shows when
    // trees are compared.
    void Html(const std::string& relative, const std::string& word) {
        const std::string path = work + relative;
        fs::create_directories(fs::path(path).parent_path());
        WriteFile(path, "<p>" + word + " &amp; <b>" + relative + "</b></p>\n");
    }
    // The profile options go in front so that the caller's last argument stays last: {"--run",
    // "-j"} must end in an option that lacks its value.
    CliResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--profile", profile, "--quiet-profile"});
        return RunCli(args, work);
    }
    // The summary's last field, the time taken, cut off.
    static std::string WithoutTime(const std::string& err) {
        const size_t time = err.rfind("; ");
        return time == std::string::npos ? err : err.substr(0, time);
    }
    // Maps each path below out to its content, directories to "/". The map sorts its keys, so the
    // order in which the file system lists entries has no effect. The iterator throws when out
    // does not exist, so callers create it first.
    std::map<std::string, std::string> OutputTree() const {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(out))
            tree[fs::relative(entry.path(), out).string()] =
                entry.is_directory() ? "/" : ReadFile(entry.path().string());
        return tree;
    }

    // Declared first because the initializers of the paths below use it.
    TempDir dir;
    const std::string work = dir / "work/";
    const std::string out = dir / "out/";
    const std::string profile = dir / "VELMARA.INI";
};

TEST_F(CliJobsTest, ValuesOtherThanACountAreUsageErrors) {
    Html("a.htm", "alpha");
    const std::vector<std::vector<std::string>> lines = {{"--run", "--jobs", "-1"},
                                                         {"--run", "-j", "x"},
                                                         {"--run", "--jobs=2.5"},
                                                         {"--run", "-j", ""},
                                                         {"--run", "--jobs", "4k"},
                                                         {"-", "-j", "2"},
                                                         {"--run", "-j"}};
    for (const auto& line : lines) {
        // The last case has no third word, hence the size check.
        SCOPED_TRACE(line[1] + " " + (line.size() > 2 ? line[2] : ""));
        const CliResult r = Cli(line);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("Try 'velmara-cli --help'"), std::string::npos) << r.err;
        // A.TXT is the output a.htm would get, so nothing was converted before the values were
        // refused.
        EXPECT_FALSE(fs::exists(work + "A.TXT"));
    }
    const CliResult r = Cli({"--run", "-j", "-1"});
    EXPECT_NE(r.err.find("-j needs a number of jobs"), std::string::npos) << r.err;
}

// A tree with the same file names in several directories, an excluded file and a file that
// fails to read, flat and below the output directory, written and planned: -j 4 and -j 0
// print, write and exit as -j 1.
TEST_F(CliJobsTest, RunsOfSeveralJobsMatchOneJob) {
    // Gives 30 pages at the top, 15 in sub and 6 in sub/deep/er. p0, p10 and p20 exist in all
    // three, so in a flat output directory three sources compete for one name.
    for (int i = 0; i < 30; ++i) {
        const std::string name = "p" + std::to_string(i) + ".htm";
        Html(name, "top");
        if (i % 2 == 0) Html("sub/" + name, "sub");
        if (i % 5 == 0) Html("sub/deep/er/" + name, "deep");
    }
    Html("sub/tool.exe", "program");
    // Opening this file succeeds, but reading at offset 0 fails because nothing is mapped at that
    // address. Where the probe shows otherwise, the link and the check for a failure are left out.
    const int fd = open("/proc/self/mem", O_RDONLY);
    char byte;
    const bool readError = fd >= 0 && read(fd, &byte, 1) < 0;
    if (fd >= 0) close(fd);
    if (readError) fs::create_symlink("/proc/self/mem", work + "sub/bad.htm");

    // Each run needs at least four words for the trace below, and "--dry-run" must stay last,
    // where the check for failures looks for it.
    const std::vector<std::vector<std::string>> runs = {
        {"--run", "--subdirs", "--pattern", "*.*", "--out-dir", out, "--exists", "numbering"},
        {"--run", "--subdirs", "--copy-tree", "--out-dir", out},
        {"--run", "--subdirs", "--out-dir", out, "--exists", "numbering", "--dry-run"},
        {"--run", "--subdirs", "--input-code", "auto", "--out-dir", out, "--update"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run[2] + " " + run[3] + " " + run.back());
        // Outputs of an earlier run would occupy names and change the numbering of the next one,
        // so each run starts with an empty directory.
        fs::remove_all(out);
        fs::create_directories(out);
        std::vector<std::string> args = run;
        // The count goes last so that the loop below can swap it through args.back().
        args.insert(args.end(), {"-j", "1"});
        const CliResult one = Cli(args);
        const auto oneTree = OutputTree();
        // Stops here if the baseline did not see the excluded file, since equal but wrong runs
        // would prove nothing.
        ASSERT_NE(one.err.find(" skipped (1 excluded)"), std::string::npos) << one.err;
        if (readError && run.back() != "--dry-run") {
            EXPECT_NE(one.err.find(", 1 failed"), std::string::npos) << one.err;
        }
        for (const char* jobs : {"4", "0"}) {
            SCOPED_TRACE(std::string("-j ") + jobs);
            fs::remove_all(out);
            fs::create_directories(out);
            args.back() = jobs;
            const CliResult many = Cli(args);
            EXPECT_EQ(many.status, one.status);
            EXPECT_EQ(many.out, one.out);
            // Everything but the time must agree, including the order of the lines.
            EXPECT_EQ(WithoutTime(many.err), WithoutTime(one.err));
            EXPECT_EQ(OutputTree(), oneTree);
        }
    }
}

}  // namespace
}  // namespace velmara
