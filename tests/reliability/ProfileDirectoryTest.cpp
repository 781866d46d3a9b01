// A profile directory that is read-only, or that vanishes while the program runs: the program
// goes on with the settings it has, says nothing about it, and writes nothing elsewhere.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ChildProcess.h"
#include "CliProcess.h"
#include "EngineOptions.h"
#include "ProfileFile.h"
#include "TreeRunFixture.h"
#include "tags/TagTables.h"

namespace velmara {
namespace {

using test::InChild;
using test::ReadFile;
using test::WriteFile;
using Strings = std::vector<std::string>;

class ProfileDirectoryTest : public test::TreeRunFixture {
protected:
    ProfileDirectoryTest() {
        WriteFile(profile, kProfile);
        Page(work + "a.htm");
        Page(work + "sub/b.htm");
        WriteFile(work + "e.htm", "<p>caf&eacute;</p>\n");
        pages[work + "e.htm"] = ExpectedOutput("cafE!", 0);
        screen.switches.m_bConv2Norm = 1;
    }
    // Every output is named by the profile's extension; nothing was said.
    void ExpectTheProfilesSettingsSilently() {
        for (const auto& [path, bytes] : test::FilesBelow(dir / "out"))
            EXPECT_TRUE(path.ends_with(".DOC")) << path;
        EXPECT_EQ(screen.Of("message"), Strings{});
        EXPECT_EQ(screen.Of("beep"), Strings{});
    }
    void EmptyOutputDirectory() {
        test::RemoveTree(dir / "out");
        mkdir(out.c_str(), 0777);
    }

    const std::string kProfile = "[Regist]\nSubDir=1\nDirStructure=1\nExt=DOC\nOutDir=" + out +
                                 "\n[#Diacritics#]\n&eacute;=E!\n";
};

TEST_F(ProfileDirectoryTest, ReadOnly) {
    chmod(config.c_str(), 0555);
    chmod(out.c_str(), 0777);
    Guard();
    EXPECT_CHILD_PASSES(InChild(
        [&] {
            for (int n = 0; n < 2; ++n) {  // the run writes the form's state at its start
                Run();
                EXPECT_EQ(CheckOutcome(), std::set<std::string>{});
                ExpectTheProfilesSettingsSilently();
                EmptyOutputDirectory();
            }
        },
        true));
    EXPECT_EQ(ReadFile(profile), kProfile);
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(ProfileDirectoryTest, VanishesDuringARun) {
    OnPump([&] {
        if (!screen.ConvertedSources().empty()) test::RemoveTree(config);
    });
    Guard();
    Run();
    EXPECT_EQ(CheckOutcome(), std::set<std::string>{});
    ExpectTheProfilesSettingsSilently();
    EXPECT_EQ(Changes(), Strings{});  // no output went beside the sources

    // The next run's first write puts back what the program had, with the form's state.
    OnPump([] {});
    EmptyOutputDirectory();
    Run();
    EXPECT_EQ(CheckOutcome(), std::set<std::string>{});
    ExpectTheProfilesSettingsSilently();
    ProfileFile rewritten(profile);
    EXPECT_EQ(rewritten.Read("Regist", "Ext"), "DOC");
    EXPECT_EQ(rewritten.Read("#Diacritics#", "&eacute;"), "E!");
    EXPECT_EQ(rewritten.Read("Setting", "PrevDir"), work);
}

// The command line reads its profile only; a read-only or missing directory changes nothing.
TEST_F(ProfileDirectoryTest, CommandLine) {
    chmod(config.c_str(), 0555);
    chmod(out.c_str(), 0777);
    Guard();
    EXPECT_CHILD_PASSES(InChild(
        [&] {
            const test::CliResult r =
                test::RunCli({"--profile", profile, "-q", "--run", work}, work);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(test::FilesBelow(dir / "out").size(), 3u);
            ExpectTheProfilesSettingsSilently();
        },
        true));
    EXPECT_EQ(ReadFile(profile), kProfile);
    EXPECT_EQ(Changes(), Strings{});

    // Without the directory: the defaults, outputs beside the sources, and the one line that
    // says the profile named is not there.
    const test::CliResult r = test::RunCli(
        {"--profile", dir / "gone/VELMARA.INI", "-q", "--pattern", "*.htm", "--run"}, work);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "velmara-cli: no profile " + dir / "gone/VELMARA.INI" + "; the defaults apply\n");
    EXPECT_EQ(ReadFile(work + "A.TXT"), pages[work + "a.htm"]);
}

}  // namespace
}  // namespace velmara
