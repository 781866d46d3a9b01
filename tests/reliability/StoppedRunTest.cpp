// velmara-cli stopped in the middle of a file, as a user or the system stops it: Ctrl-C, a kill
// (SIGTERM), a closed terminal (SIGHUP), a file-size limit (SIGXFSZ). A stopped file never passes
// for a converted one: a name being replaced keeps its old text whole, a new output keeps what
// was written (removed under --update, so that the next update converts it again), no hidden
// temporary file stays behind, and the run ends with its summary and 128 + the signal's number.
// Each child is bounded in time; the signal comes once the output has reached a random size.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CliChild.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::CliChild;
using test::CliLaunch;
using test::DirectoryEntries;
using test::FileExists;
using test::ReadFile;
using test::WriteFile;

constexpr int kSecondsAllowed = 120;

off_t SizeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// The hidden temporary files in `dir`.
std::vector<std::string> Hidden(const std::string& dir) {
    std::vector<std::string> hidden;
    for (const std::string& name : DirectoryEntries(dir))
        if (name.starts_with(".velmara-")) hidden.push_back(name);
    return hidden;
}

class StoppedRunTest : public ::testing::Test {
protected:
    StoppedRunTest() {
        WriteFile(profile, "");
        mkdir(out.c_str(), 0755);
        // About 20 MB of page, so that a signal finds the conversion in its middle.
        std::string page = "<html><body>\n";
        for (int i = 0; i < 300000; ++i)
            page += "<p>line " + std::to_string(i) + " of the page, <b>bold</b> &amp; plain</p>\n";
        page += "</body></html>\n";
        WriteFile(big, page);
        WriteFile(small, "<p>small</p>\n");
    }
    CliLaunch Launch(std::vector<std::string> args) {
        CliLaunch launch;
        args.insert(args.begin(), {"--profile", profile, "--out-dir", out});
        launch.args = std::move(args);
        launch.cwd = dir.Path();
        return launch;
    }
    // The whole output of `source`, named `name`, from a run that nobody stops.
    std::string Reference(const std::string& source, const std::string& name) {
        test::TempDir refDir;
        CliLaunch launch = Launch({source});
        launch.args[3] = refDir.Path();
        CliChild child(launch);
        EXPECT_TRUE(child.Wait(kSecondsAllowed));
        EXPECT_EQ(child.Status(), 0) << child.Err();
        return ReadFile(refDir / name);
    }
    // Where the text being written shows: the hidden file of a replacement, or the new output.
    std::string Written(bool replacing) {
        if (!replacing) return FileExists(output) ? output : "";
        const std::vector<std::string> hidden = Hidden(out);
        return hidden.empty() ? "" : out + "/" + hidden.front();
    }

    test::TempDir dir;
    const std::string profile = dir / "profile.ini";
    const std::string out = dir / "out";
    const std::string big = dir / "big.htm";
    const std::string small = dir / "small.htm";
    const std::string output = out + "/BIG.TXT";
};

TEST_F(StoppedRunTest, ASignalInTheMiddleOfAFile) {
    const std::string reference = Reference(big, "BIG.TXT");
    ASSERT_GT(reference.size(), size_t{1} << 20);
    const std::string old = "the text of an earlier run\r\n";
    std::random_device seed;
    std::mt19937 random(seed());
    enum class Kind { kOverwrite, kNew, kUpdateNew, kUpdateOlder };
    const struct {
        Kind kind;
        const char* what;
    } kinds[] = {{Kind::kOverwrite, "overwriting"},
                 {Kind::kNew, "a new output"},
                 {Kind::kUpdateNew, "--update, a new output"},
                 {Kind::kUpdateOlder, "--update over an older output"}};
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const auto& [kind, what] : kinds) {
            SCOPED_TRACE(std::string(what) + ", signal " + std::to_string(signal));
            const bool replacing = kind == Kind::kOverwrite || kind == Kind::kUpdateOlder;
            // The output as the stopped run must leave it: none, or an older one.
            const auto prepare = [&] {
                unlink(output.c_str());
                if (!replacing) return;
                WriteFile(output, old);
                const struct timeval past[2] = {{1000000000, 0}, {1000000000, 0}};
                utimes(output.c_str(), past);
            };
            prepare();
            const bool update = kind == Kind::kUpdateNew || kind == Kind::kUpdateOlder;
            CliLaunch launch = Launch({big});
            launch.args.push_back(update ? "--update" : "--collisions=overwrite");
            // The signal comes once the text has reached a random size, or never when the
            // conversion is over first; then the round is tried again.
            bool signalled = false;
            for (int attempt = 0; attempt < 5 && !signalled; ++attempt) {
                std::uniform_int_distribution<off_t> at(64 << 10, off_t(reference.size() / 2));
                const off_t threshold = at(random);
                CliChild child(launch);
                while (!child.Ended()) {
                    const std::string written = Written(replacing);
                    if (!written.empty() && SizeOf(written) >= threshold) {
                        child.Signal(signal);
                        signalled = true;
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
                ASSERT_TRUE(child.Wait(kSecondsAllowed)) << "still running";
                if (!signalled) {
                    prepare();
                    continue;
                }
                EXPECT_EQ(child.Status(), 128 + signal) << child.Err();
                EXPECT_NE(child.Err().find("0 converted, 1 stopped"), std::string::npos)
                    << child.Err();
            }
            ASSERT_TRUE(signalled) << "the conversion was always over before the signal";
            EXPECT_EQ(Hidden(out), std::vector<std::string>{});
            if (replacing) {
                EXPECT_EQ(ReadFile(output), old);
            } else if (update) {
                EXPECT_FALSE(FileExists(output));
            } else {
                const std::string cut = ReadFile(output);
                EXPECT_GT(cut.size(), 0u);
                EXPECT_LT(cut.size(), reference.size());
                EXPECT_EQ(cut, reference.substr(0, cut.size()));
            }
            if (update) {
                // The next update converts the file again.
                CliChild again(launch);
                ASSERT_TRUE(again.Wait(kSecondsAllowed));
                EXPECT_EQ(again.Status(), 0) << again.Err();
                EXPECT_TRUE(ReadFile(output) == reference);
            }
        }
    }
}

// A write past the file-size limit fails with EFBIG: that file is reported and its name keeps
// what it held, and the run goes on with the next file.
TEST_F(StoppedRunTest, AFileSizeLimitFailsOneFileAndTheRunGoesOn) {
    const std::string smallText = Reference(small, "SMALL.TXT");
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing an output" : "a new output");
        for (const std::string& name : DirectoryEntries(out)) unlink((out + "/" + name).c_str());
        if (replacing) WriteFile(output, "old\r\n");
        CliLaunch launch = Launch({"--collisions=overwrite", big, small});
        launch.fileSizeLimit = 1 << 20;
        CliChild child(launch);
        ASSERT_TRUE(child.Wait(kSecondsAllowed)) << "still running";
        EXPECT_EQ(child.Status(), 1) << child.Err();
        EXPECT_NE(child.Err().find("cannot write " + output + ": File too large"),
                  std::string::npos)
            << child.Err();
        EXPECT_EQ(ReadFile(out + "/SMALL.TXT"), smallText);
        EXPECT_EQ(FileExists(output), replacing);
        if (replacing) {
            EXPECT_EQ(ReadFile(output), "old\r\n");
        }
        EXPECT_EQ(Hidden(out), std::vector<std::string>{});
    }
}

// Ctrl-C typed while the recursive gathering waits at the binary question: the gathering
// stops there, nothing is converted, and the exit status is 130.
TEST_F(StoppedRunTest, CtrlCDuringTheGatheringStopsAtOnce) {
    const std::string tree = dir / "tree";
    mkdir(tree.c_str(), 0755);
    for (int d = 0; d < 20; ++d) {
        const std::string sub = tree + "/d" + std::to_string(d);
        mkdir(sub.c_str(), 0755);
        for (int f = 0; f < 20; ++f)
            WriteFile(sub + "/p" + std::to_string(d) + "_" + std::to_string(f) + ".htm",
                      "<p>text</p>\n");
    }
    WriteFile(tree + "/d7/program.exe", "MZ");
    WriteFile(profile, "[Regist]\nBinary=1\n");
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("LC_ALL", "C.UTF-8", 1);
        std::signal(SIGINT, SIG_DFL);
        execl(VELMARA_CLI, VELMARA_CLI, "--profile", profile.c_str(), "--out-dir", out.c_str(),
              "--subdirs", "--run", tree.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string shown;
    bool asked = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsAllowed);
    for (;;) {
        struct pollfd p = {master, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline) break;
        if (poll(&p, 1, 1000) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the program has ended
        shown.append(buffer, static_cast<size_t>(n));
        if (!asked && shown.find("[Y/n]") != std::string::npos) {
            asked = true;
            ASSERT_EQ(write(master, "\x03", 1), 1);  // Ctrl-C, as typed
        }
    }
    close(master);
    if (std::chrono::steady_clock::now() > deadline) kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(asked) << shown;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << shown;
    EXPECT_NE(shown.find("0 converted"), std::string::npos) << shown;
    EXPECT_EQ(DirectoryEntries(out), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmara
