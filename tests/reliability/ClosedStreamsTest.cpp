// velmara-cli started with a standard stream closed or unwritable, as `2>&-`, `>&-` and
// `> /dev/full` leave it: no file the program opens takes a closed descriptor's number, output
// that cannot be written fails the command (exit 1, with a message), and status lines for a
// closed standard error are dropped. Every child is bounded in time and in file size.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CliChild.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::CliChild;
using test::CliLaunch;
using test::DirectoryEntries;

// A list of more than 8,000 paths of about 100 bytes: well past the blocks that the run's list
// holds in memory, so most of it goes to its nameless temporary file.
constexpr int kPages = 8200;
constexpr rlim_t kFileSizeLimit = 64 << 20;
constexpr int kSecondsAllowed = 120;

size_t Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

class ClosedStreamsTest : public ::testing::Test {
protected:
    ClosedStreamsTest() {
        test::WriteFile(profile, "");
        mkdir(src.c_str(), 0755);
        mkdir((dir / "tmp").c_str(), 0755);
    }
    void Pages(int count) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "page%05d_", i);
            test::WriteFile(src + "/" + name + std::string(60, 'x') + ".htm", "<p>text</p>\n");
        }
    }
    CliLaunch Launch(std::vector<std::string> args) {
        CliLaunch launch;
        args.insert(args.begin(), {"--profile", profile});
        launch.args = std::move(args);
        launch.cwd = dir.Path();
        launch.env = {{"TMPDIR", dir / "tmp"}};
        launch.fileSizeLimit = kFileSizeLimit;
        return launch;
    }
    // How many outputs the run left beside the pages; they are removed.
    size_t TakeOutputs() {
        size_t n = 0;
        for (const std::string& name : DirectoryEntries(src)) {
            if (name.ends_with(".htm")) continue;
            ++n;
            unlink((src + "/" + name).c_str());
        }
        return n;
    }

    test::TempDir dir;
    const std::string profile = dir / "profile.ini";
    const std::string src = dir / "src";
};

TEST_F(ClosedStreamsTest, RunsOverAListOnTheTemporaryFile) {
    Pages(kPages);
    struct Case {
        const char* what;
        bool dryRun;
        std::optional<std::string> out, err;
        int status;
        const char* message;  // on standard error
    } cases[] = {
        {"a run, standard error closed", false, std::nullopt, "", 0, nullptr},
        {"a dry run, standard error closed", true, std::nullopt, "", 0, nullptr},
        {"a dry run, standard output closed", true, "", std::nullopt, 1,
         "cannot write standard output: Bad file descriptor"},
        {"a dry run into a full device", true, "/dev/full", std::nullopt, 1,
         "cannot write standard output: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliLaunch launch = Launch({"--run", src});
        if (c.dryRun) launch.args.push_back("--dry-run");
        launch.out = c.out;
        launch.err = c.err;
        CliChild child(launch);
        ASSERT_TRUE(child.Wait(kSecondsAllowed)) << "still running";
        EXPECT_EQ(child.Status(), c.status) << child.Err().substr(0, 2000);
        if (c.message) {
            EXPECT_NE(child.Err().find(c.message), std::string::npos) << child.Err();
        }
        EXPECT_EQ(TakeOutputs(), c.dryRun ? 0 : size_t{kPages});
        if (c.dryRun && !c.out) {
            EXPECT_EQ(Lines(child.Out()), size_t{kPages});
        }
        EXPECT_EQ(DirectoryEntries(dir / "tmp"), std::vector<std::string>{});
    }
}

// --help, --version and a dry run fail as the filter does when their output cannot be written.
TEST_F(ClosedStreamsTest, OutputThatCannotBeWrittenFailsTheCommand) {
    Pages(3);
    const std::vector<std::vector<std::string>> commands = {
        {"--help"}, {"--version"}, {"--run", src, "--dry-run"}, {"-"}};
    const std::pair<std::string, const char*> outputs[] = {
        {"", "cannot write standard output: Bad file descriptor"},
        {"/dev/full", "cannot write standard output: No space left on device"}};
    for (const std::vector<std::string>& command : commands) {
        for (const auto& [out, message] : outputs) {
            SCOPED_TRACE(command.front() + (out.empty() ? " >&-" : " > " + out));
            CliLaunch launch = Launch(command);
            launch.in = dir / "page.htm";
            test::WriteFile(*launch.in, "<p>text</p>\n");
            launch.out = out;
            CliChild child(launch);
            ASSERT_TRUE(child.Wait(kSecondsAllowed)) << "still running";
            EXPECT_EQ(child.Status(), 1) << child.Err();
            EXPECT_NE(child.Err().find(message), std::string::npos) << child.Err();
        }
    }
    EXPECT_EQ(TakeOutputs(), 0u);
}

}  // namespace
}  // namespace velmara
