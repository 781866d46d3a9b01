// A profile saved, emptied or made unreadable while a run converts, and a --profile that cannot
// be read: every output goes where the settings said, the run says what it met, and a profile
// the command line cannot read starts no conversion.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CliProcess.h"
#include "ProfileFile.h"
#include "TreeRunFixture.h"

namespace velmara {
namespace {

using test::ReadFile;
using test::WriteFile;
using Strings = std::vector<std::string>;

class ProfileDuringRunTest : public test::TreeRunFixture {
protected:
    ProfileDuringRunTest() {
        WriteFile(profile, kProfile);
        for (int i = 0; i < kPages; ++i)
            Page(work + "d" + std::to_string(i % 4) + "/p" + std::to_string(i) + ".htm");
    }
    // Every page has its output, each in the output directory under the profile's extension.
    void ExpectEveryOutputWhereTheProfileSaid() {
        EXPECT_EQ(CheckOutcome(), std::set<std::string>{});
        const auto outputs = test::FilesBelow(dir / "out");
        EXPECT_EQ(outputs.size(), pages.size());
        for (const auto& [path, bytes] : outputs) EXPECT_TRUE(path.ends_with(".DOC")) << path;
        EXPECT_EQ(Changes(), Strings{});  // nothing beside the sources
    }

    static constexpr int kPages = 40;
    const std::string kProfile =
        "[Regist]\r\nSubDir=1\r\nDirStructure=1\r\nExt=DOC\r\nOutDir=" + out + "\r\n";
};

// The ways another program leaves the path without a profile for a while, each undone a few
// files later: saved by moving the old file away and copying the new one in, emptied in place,
// and a directory at the path (which root cannot read as a profile either).
TEST_F(ProfileDuringRunTest, AMomentWithoutAProfileKeepsTheSettingsReadBefore) {
    const std::string aside = config + "/VELMARA.OLD";
    OnPump([&] {
        static size_t step = 0;
        const size_t converted = screen.ConvertedSources().size();
        if (converted < 3 * (step + 1)) return;
        switch (step++) {
            case 0:
                ASSERT_EQ(rename(profile.c_str(), aside.c_str()), 0);
                break;
            case 1:
                WriteFile(profile, kProfile);  // the copy, a new file
                break;
            case 2:
                ASSERT_EQ(truncate(profile.c_str(), 0), 0);
                break;
            case 3:
                WriteFile(profile, kProfile);
                break;
            case 4:
                ASSERT_EQ(unlink(profile.c_str()), 0);
                ASSERT_EQ(mkdir(profile.c_str(), 0755), 0);
                break;
            case 5:
                ASSERT_EQ(rmdir(profile.c_str()), 0);
                ASSERT_EQ(rename(aside.c_str(), profile.c_str()), 0);  // the very file read first
                break;
        }
    });
    Guard();
    Run();
    ExpectEveryOutputWhereTheProfileSaid();
    EXPECT_EQ(screen.Of("profilegap"), (Strings{profile + "|1", profile + "|2", profile + "|3"}));
    EXPECT_EQ(screen.Of("message"), Strings{});

    // After the run a missing profile is the defaults again: the next run reads it as it is.
    OnPump([] {});
    ASSERT_EQ(unlink(profile.c_str()), 0);
    EXPECT_EQ(Settings().GetString("Regist", "Ext", "TXT"), "TXT");
}

// The same through velmara-cli while another process saves the profile by moving it away and
// copying it back, slowly, over and over: the copy's gaps fall among the run's files.
TEST_F(ProfileDuringRunTest, ACommandLineRunWhileAnotherProgramSavesTheProfile) {
    for (int i = kPages; i < 400; ++i) Page(work + "e/p" + std::to_string(i) + ".htm");
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        alarm(60);
        const std::string aside = config + "/VELMARA.OLD";
        // From the run's first output on: a profile missing as the run starts is the defaults.
        while (std::filesystem::is_empty(out)) usleep(100);
        for (;;) {
            if (rename(profile.c_str(), aside.c_str()) != 0) _exit(1);
            usleep(300);
            const int fd = open(profile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            usleep(300);
            if (fd < 0 || write(fd, kProfile.data(), kProfile.size()) < 0) _exit(1);
            close(fd);
            usleep(100);
        }
    }
    Guard();
    const test::CliResult r = test::RunCli({"--profile", profile, "-q", "--run", work}, work);
    kill(saver, SIGKILL);
    waitpid(saver, nullptr, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    // Whatever the run met is one of the moments without a profile, said in one line each.
    for (size_t at = 0; at < r.err.size();) {
        const size_t end = r.err.find('\n', at);
        const std::string line = r.err.substr(at, end - at);
        EXPECT_TRUE(line == "velmara-cli: the profile " + profile +
                                " is missing; the run goes on with the settings it read before" ||
                    line == "velmara-cli: the profile " + profile +
                                " is empty; the run goes on with the settings it read before")
            << line;
        at = end == std::string::npos ? end : end + 1;
    }
    const auto outputs = test::FilesBelow(dir / "out");
    EXPECT_EQ(outputs.size(), pages.size());
    for (const auto& [path, bytes] : outputs) EXPECT_TRUE(path.ends_with(".DOC")) << path;
    EXPECT_EQ(Changes(), Strings{});
}

// A --profile that is there but cannot be read would give the defaults: the command line says so
// and converts nothing; --settings shows the defaults after the same line.
TEST_F(ProfileDuringRunTest, AnUnreadableProfileStartsNoConversion) {
    const std::string blocked = config + "/BLOCKED.INI";
    ASSERT_EQ(mkdir(blocked.c_str(), 0755),
              0);  // a directory: unreadable as a profile for root too
    Guard();
    const std::string said = "velmara-cli: cannot read the profile " + blocked;
    for (const Strings& args : {Strings{"--run", work}, Strings{work + "d0/p0.htm"}}) {
        Strings all = {"--profile", blocked, "-q"};
        all.insert(all.end(), args.begin(), args.end());
        const test::CliResult r = test::RunCli(all, work);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, said + ": not a regular file\n") << args[0];
    }
    const test::CliResult settings = test::RunCli({"--profile", blocked, "--settings"}, work);
    EXPECT_EQ(settings.status, 0);
    EXPECT_TRUE(settings.err.starts_with(said)) << settings.err;
    EXPECT_EQ(test::FilesBelow(dir / "out").size(), 0u);
    EXPECT_EQ(Changes(), Strings{});

    // A file without the right to read it, for a user that is not root.
    WriteFile(profile, kProfile);
    ASSERT_EQ(chmod(profile.c_str(), 0200), 0);
    EXPECT_CHILD_PASSES(test::InChild(
        [&] {
            const test::CliResult r =
                test::RunCli({"--profile", profile, "-q", "--run", work}, work);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err,
                      "velmara-cli: cannot read the profile " + profile + ": Permission denied\n");
        },
        true));
    EXPECT_EQ(test::FilesBelow(dir / "out").size(), 0u);
}

// A writable profile in a directory the user cannot write can never be replaced: the write fails
// and says that the directory is why.
TEST_F(ProfileDuringRunTest, AProfileInADirectoryTheUserCannotWrite) {
    WriteFile(profile, kProfile);
    ASSERT_EQ(chmod(profile.c_str(), 0666), 0);
    ASSERT_EQ(chmod(config.c_str(), 0555), 0);
    EXPECT_CHILD_PASSES(test::InChild(
        [&] {
            if (access(config.c_str(), W_OK) == 0) test::SkipInChild();  // root, not given up
            ProfileFile file(profile);
            EXPECT_FALSE(file.Write("Regist", "Mode", "2"));
            EXPECT_EQ(file.LastWriteFailure(), ProfileWriteFailure::kDirectory);
            const test::CliResult r =
                test::RunCli({"--profile", profile, "--reset-entity-table"}, work);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "velmara-cli: could not write the entity table to " + profile +
                                 ": the directory " + config +
                                 " cannot be written (the profile is saved by writing a new file "
                                 "there and renaming it over the old one, so a writable profile "
                                 "is not enough)\n");
        },
        true));
    chmod(config.c_str(), 0755);
    EXPECT_EQ(ReadFile(profile), kProfile);
}

}  // namespace
}  // namespace velmara
