// What a run writes, through the run controller on real trees: every output is a new file at
// its own name, whole or not there at all; never written through a link, over another run's
// output or over a file the run reads; every file that is not converted is reported; pipes hold
// nothing up; and every file is converted as it would be alone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EngineOptions.h"
#include "FileSizeLimit.h"
#include "TreeRunFixture.h"
#include "tags/TagTables.h"

namespace velmara {
namespace {

using test::DirectoryEntries;
using test::FileSizeLimit;
using test::InChild;
using test::ReadFile;
using test::WriteFile;
using Strings = std::vector<std::string>;

class RunOutputTest : public test::TreeRunFixture {
protected:
    static bool IsRegularFile(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    // The flat naming into the output directory, for the tests of one directory.
    void Flat() {
        Settings().PutInt(setting::kSubDir, 0);
        Settings().PutInt(setting::kDirStructure, 0);
    }
};

TEST_F(RunOutputTest, OutputsReplaceLinksAndNeverWriteThroughThem) {
    Page(work + "a.htm");
    Page(work + "123196/d.htm");
    const std::string elsewhere = dir / "elsewhere/";
    mkdir(elsewhere.c_str(), 0755);
    WriteFile(elsewhere + "target", "the link's target");
    WriteFile(elsewhere + "other", "another name of the output");
    struct Case {
        const char* name;
        int mode;
        int action;          // the existing-file dialog's answer for "Mode" 1
        const char* newExt;  // with action 1
        bool timeRename;     // TIME mode, MMDDYY and "NoExtChange" 1
        std::string output;  // below the case's output directory
        const char* link;    // "soft", "dangling" or "hard"
    };
    const std::vector<Case> cases = {
        {"overwrite", 2, 0, "", false, "A.TXT", "soft"},
        {"overwrite-dangling", 2, 0, "", false, "A.TXT", "dangling"},
        {"overwrite-hard", 2, 0, "", false, "A.TXT", "hard"},
        {"dialog-overwrite", 1, 2, "", false, "A.TXT", "soft"},
        {"dialog-extension", 1, 1, "DOC", false, "A.DOC", "soft"},
        {"time-keeps-extension", 0, 0, "", true, "961231/D.HTM", "soft"},
    };
    // The links are made before the guard looks. Replacing the hard link drops its other name's
    // link count, whose bytes are checked below.
    for (const Case& c : cases) {
        const std::string caseOut = out + c.name + "/";
        const std::string output = caseOut + c.output;
        std::filesystem::create_directories(std::filesystem::path(output).parent_path());
        WriteFile(caseOut + "A.TXT", "taken");  // so that the dialog comes
        std::filesystem::remove(output);
        const std::string kind = c.link;
        if (kind == "soft") symlink((elsewhere + "target").c_str(), output.c_str());
        if (kind == "dangling") symlink((elsewhere + "missing").c_str(), output.c_str());
        if (kind == "hard") link((elsewhere + "other").c_str(), output.c_str());
    }
    Guard({elsewhere + "other"});
    for (const Case& c : cases) {
        const std::string caseOut = out + c.name + "/";
        const std::string output = caseOut + c.output;
        Settings().PutString(setting::kOutDir, caseOut);
        Settings().PutInt(setting::kMode, c.mode);
        Settings().PutInt(setting::kNoExtChange, c.timeRename ? 1 : 0);
        screen.switches.m_bTimeMode = c.timeRename ? 1 : 0;
        screen.switches.m_bTimeRenDir = c.timeRename ? 1 : 0;
        screen.existAnswers = {
            ExistFileAnswer{static_cast<ExistingFileAction>(c.action), c.newExt, 0}};
        screen.events.clear();
        run->OnStartRun();

        EXPECT_TRUE(IsRegularFile(output)) << c.name;
        const std::string page = c.timeRename ? work + "123196/d.htm" : work + "a.htm";
        const std::string word = pages[page].substr(4, pages[page].find('\r', 4) - 4);
        EXPECT_NE(ReadFile(output).find(word), std::string::npos) << c.name;
        EXPECT_TRUE(screen.Of("notconverted").empty()) << c.name;
        EXPECT_TRUE(screen.Of("fileerror").empty()) << c.name;
    }
    EXPECT_EQ(ReadFile(elsewhere + "target"), "the link's target");
    EXPECT_EQ(ReadFile(elsewhere + "other"), "another name of the output");
    EXPECT_EQ(DirectoryEntries(elsewhere), (Strings{"other", "target"}));
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(RunOutputTest, ADirectoryLinkInTheOutputTreeLeadsNowhere) {
    Page(work + "a.htm");
    Page(work + "sub/b.htm");
    Page(work + "sub/deeper/c.htm");
    const std::string elsewhere = dir / "elsewhere";
    mkdir(elsewhere.c_str(), 0755);
    ASSERT_EQ(symlink(elsewhere.c_str(), (out + "sub").c_str()), 0);
    Guard();
    Run();
    const std::string loop = "|" + std::to_string(ELOOP);
    EXPECT_EQ(screen.Of("notconverted"),
              (Strings{out + "sub/B.TXT" + loop, out + "sub/deeper/C.TXT" + loop}));
    EXPECT_EQ(ReadFile(out + "A.TXT"), pages[work + "a.htm"]);
    EXPECT_EQ(DirectoryEntries(elsewhere), Strings{});
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(RunOutputTest, AWriteErrorLeavesTheNameAsItWas) {
    Flat();
    Page(work + "a.htm", 4000);  // 400 KB of text
    Page(work + "b.htm", 4000);
    WriteFile(out + "A.TXT", "the old output");
    Settings().PutInt(setting::kMode, 2);
    Settings().PutString(setting::kOutDir, out);
    {
        const FileSizeLimit full(300 * 1024);  // a disk that fills up during each file
        run->OnStartRun();
    }
    EXPECT_EQ(screen.Of("fileerror"), (Strings{out + "A.TXT", out + "B.TXT"}));
    EXPECT_EQ(ReadFile(out + "A.TXT"), "the old output");
    EXPECT_EQ(DirectoryEntries(out), Strings{"A.TXT"});  // no output cut short, no temporary file

    // A rerun that numbers taken names numbers beside the old output only.
    Settings().PutInt(setting::kMode, 0);
    screen.events.clear();
    run->OnStartRun();
    EXPECT_TRUE(screen.Of("fileerror").empty());
    EXPECT_EQ(DirectoryEntries(out), (Strings{"A.000", "A.TXT", "B.TXT"}));
    EXPECT_EQ(ReadFile(out + "B.TXT"), pages[work + "b.htm"]);
}

TEST_F(RunOutputTest, ANameTakenMeanwhileIsNumberedPast) {
    Flat();
    Page(work + "a.htm");
    Page(work + "b.htm");
    WriteFile(out + "B.TXT", "taken before");
    Settings().PutString(setting::kOutDir, out);
    // Another run creates each output just after this run named it.
    Strings takenByTheOther;
    bool named = false;
    screen.onEvent = [&](const std::string& kind) {
        if (kind == "line1") named = false;
        if (kind != "line2" || named) return;
        named = true;
        const std::string& line = screen.events.back().second;
        if (!line.starts_with("[ ")) return;
        const std::string path = line.substr(2, line.size() - 4);
        WriteFile(path, "the other run's");
        takenByTheOther.push_back(path);
    };
    run->OnStartRun();
    screen.onEvent = nullptr;

    EXPECT_EQ(takenByTheOther, (Strings{out + "A.TXT", out + "B.000"}));
    EXPECT_EQ(ReadFile(out + "A.TXT"), "the other run's");
    EXPECT_EQ(ReadFile(out + "B.000"), "the other run's");
    EXPECT_EQ(ReadFile(out + "A.000"), pages[work + "a.htm"]);
    EXPECT_EQ(ReadFile(out + "B.001"), pages[work + "b.htm"]);
    EXPECT_EQ(screen.Of("line2"), (Strings{"[ " + out + "A.TXT ]", "[ " + out + "A.000 ]",
                                           "[ " + out + "B.000 ]", "[ " + out + "B.001 ]", ""}));
}

TEST_F(RunOutputTest, ADroppedRunNeverConvertsAFileOntoItself) {
    // The files named by the drop are read from the current directory and written into it; the
    // third is only created by the second's conversion.
    Flat();
    Settings().PutString(setting::kOutDir, "");
    Settings().PutInt(setting::kMode, 2);
    Page(work + "b.htm");
    Page(work + "a.htm");
    WriteFile(work + "B.TXT", "an older output");
    run->OnDropFiles({work + "b.htm", work + "a.htm", work + "A.TXT"});

    EXPECT_EQ(ReadFile(work + "B.TXT"), pages[work + "b.htm"]);
    EXPECT_EQ(ReadFile(work + "A.TXT"), pages[work + "a.htm"]);
    // A.TXT, read as a source, goes to the first free number instead of onto itself.
    EXPECT_TRUE(test::FileExists(work + "A.000"));
    EXPECT_EQ(screen.ConvertedSources(), (Strings{work + "b.htm", work + "a.htm", work + "A.TXT"}));
    EXPECT_TRUE(screen.Of("notconverted").empty());
}

TEST_F(RunOutputTest, EveryFileNotConvertedIsReported) {
    Flat();
    Settings().PutString(setting::kOutDir, out);
    Page(work + "a.htm");
    Page(work + "c.htm");
    mkdir((out + "A.TXT").c_str(), 0755);  // a directory at the output name
    Settings().PutInt(setting::kMode, 2);
    run->OnStartRun();
    EXPECT_EQ(screen.Of("notconverted"), (Strings{out + "A.TXT|" + std::to_string(EISDIR)}));
    EXPECT_EQ(ReadFile(out + "C.TXT"), pages[work + "c.htm"]);

    // Every numbered name taken.
    for (int n = 0; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "C.%.3d", n);
        WriteFile(out + name, "taken");
    }
    Settings().PutInt(setting::kMode, 0);
    screen.events.clear();
    run->OnStartRun();
    EXPECT_EQ(screen.Of("noname"), Strings{work + "c.htm"});
}

TEST_F(RunOutputTest, AnOutputTheUserMayNotWriteIsReported) {
    // Root may write any file; the run gives up its rights first.
    Flat();
    Settings().PutString(setting::kOutDir, out);
    Settings().PutInt(setting::kMode, 2);
    Page(work + "a.htm");
    Page(work + "b.htm");
    chmod(out.c_str(), 0777);
    WriteFile(out + "A.TXT", "protected");
    chmod((out + "A.TXT").c_str(), 0444);
    chmod(config.c_str(), 0777);
    chmod(profile.c_str(), 0666);
    EXPECT_CHILD_PASSES(InChild(
        [&] {
            run->OnStartRun();
            EXPECT_EQ(screen.Of("notconverted"),
                      (Strings{out + "A.TXT|" + std::to_string(EACCES)}));
            EXPECT_EQ(ReadFile(out + "A.TXT"), "protected");
            EXPECT_EQ(ReadFile(out + "B.TXT"), pages[work + "b.htm"]);
        },
        true));
}

TEST_F(RunOutputTest, PipesHoldNothingUp) {
    Flat();
    Settings().PutString(setting::kOutDir, out);
    Settings().PutInt(setting::kMode, 2);
    Page(work + "a.htm");
    Page(work + "z.htm");
    // Without its owner's write bit a pipe is 0x05, which the listing takes as a file.
    mkfifo((work + "pipe.htm").c_str(), 0444);
    mkfifo((out + "Z.TXT").c_str(), 0644);  // a pipe at an output name
    EXPECT_CHILD_PASSES(InChild([&] {
        // A run that waits for a pipe's other end waits for ever: the watchdog ends the child.
        alarm(60);
        run->OnStartRun();
        EXPECT_EQ(screen.ConvertedSources(),
                  (Strings{work + "a.htm", work + "pipe.htm", work + "z.htm"}));
        EXPECT_EQ(screen.Of("notconverted"), (Strings{work + "pipe.htm|" + std::to_string(ENXIO),
                                                      out + "Z.TXT|" + std::to_string(ENXIO)}));
        EXPECT_EQ(ReadFile(out + "A.TXT"), pages[work + "a.htm"]);

        screen.events.clear();
        run->OnDropFiles({work + "pipe.htm"});
        EXPECT_EQ(screen.Of("notconverted"), (Strings{work + "pipe.htm|" + std::to_string(ENXIO)}));
    }));
}

TEST_F(RunOutputTest, EveryFileIsConvertedAsItWouldBeAlone) {
    Flat();
    Settings().PutString(setting::kOutDir, out);
    Settings().PutInt(setting::kIndent, 1);
    Settings().PutInt(setting::kNum, 1);
    // Files that end inside <PRE> and inside lists, and files after them.
    WriteFile(work + "a.htm", "<PRE>open\n");
    WriteFile(work + "b.htm", "one\ntwo\n");
    WriteFile(work + "c.htm", "<OL><OL><LI>deep\n");
    WriteFile(work + "d.htm", "<LI>top<OL><LI>first\n");
    run->OnStartRun();
    const Strings inARun = {ReadFile(out + "B.TXT"), ReadFile(out + "D.TXT")};

    const std::string alone = dir / "alone/";
    Settings().PutString(setting::kOutDir, alone);
    mkdir(alone.c_str(), 0755);
    for (const std::string name : {"b.htm", "d.htm"}) run->OnDropFiles({work + name});
    EXPECT_EQ(inARun, (Strings{ReadFile(alone + "B.TXT"), ReadFile(alone + "D.TXT")}));
    EXPECT_EQ(inARun[0], "onetwo");
    EXPECT_EQ(inARun[1], "top\r\n  1.first");
}

}  // namespace
}  // namespace velmara
