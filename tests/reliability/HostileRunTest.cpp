// Runs over trees that fight back, through the run controller. For each: the run goes on, the
// end sequence runs, every page is converted or reported, nothing outside the output directory
// changes and no source is ever opened for writing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TreeRunFixture.h"

namespace velmara {
namespace {

using test::InChild;
using test::MakeNestedDirectories;
using test::ReadFile;
using test::WriteFile;
using Strings = std::vector<std::string>;

class HostileRunTest : public test::TreeRunFixture {
protected:
    // The pages of a small tree, some in subdirectories.
    void SmallTree(int fillerLines = 0) {
        Page(work + "a.htm", fillerLines);
        Page(work + "sub/b.htm", fillerLines);
        Page(work + "sub/deeper/c.htm", fillerLines);
        Page(work + "z.htm", fillerLines);
    }
    // Reports of the run that name `path`, with their errno.
    Strings ReportsOf(const std::string& path) {
        Strings found;
        for (const std::string kind : {"notconverted", "notlisted"})
            for (const std::string& text : screen.Of(kind))
                if (text.starts_with(path + "|"))
                    found.push_back(kind + ":" + text.substr(path.size() + 1));
        return found;
    }
};

TEST_F(HostileRunTest, UnreadableFilesAndDirectoriesAreReported) {
    SmallTree();
    Page(work + "locked.htm");
    chmod((work + "locked.htm").c_str(), 0);
    Page(work + "closed/inside.htm");  // cannot be listed
    chmod((work + "closed").c_str(), 0311);
    Page(work + "blind/inside.htm");  // listed, but its entries cannot be looked at
    chmod((work + "blind").c_str(), 0644);
    chmod(out.c_str(), 0777);
    Guard();
    EXPECT_CHILD_PASSES(InChild(
        [&] {
            Run();
            const auto reported = CheckOutcome();
            EXPECT_EQ(reported,
                      (std::set<std::string>{work + "locked.htm", work + "closed/inside.htm",
                                             work + "blind/inside.htm"}));
            EXPECT_EQ(ReportsOf(work + "locked.htm"),
                      Strings{"notconverted:" + std::to_string(EACCES)});
            EXPECT_EQ(ReportsOf(work + "closed"), Strings{"notlisted:" + std::to_string(EACCES)});
            EXPECT_EQ(ReportsOf(work + "blind"), Strings{"notlisted:" + std::to_string(EACCES)});
        },
        true));
    EXPECT_EQ(Changes(), Strings{});
}

// A directory the gathering cannot list is reported in every gathering mode: the pattern's own
// directory, a selected subdirectory one level down, and the recursive walks from the current
// directory or from a selected subdirectory. The files that could be listed are converted.
TEST_F(HostileRunTest, AnUnlistableDirectoryIsReportedInEveryGathering) {
    struct Mode {
        const char* name;
        const char* subDir;
        const char* partial;
        const char* closed;  // the directory below work/ that cannot be listed, "" for work/
    };
    const Mode modes[] = {
        {"pattern", "0", "0", ""},
        {"one level", "0", "1", "closed"},
        {"tree", "1", "0", "closed"},
        {"selected trees", "1", "1", "closed"},
    };
    Page(work + "closed/inside.htm");
    Page(work + "open/a.htm");
    chmod(out.c_str(), 0777);
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        Settings().SetRunValue("Regist", "SubDir", mode.subDir);
        Settings().SetRunValue("Regist", "Partial", mode.partial);
        screen.selectedItems = {"[closed]", "[open]"};
        screen.events.clear();
        const std::string closed =
            mode.closed[0] ? work + mode.closed : work.substr(0, work.size() - 1);
        chmod(closed.c_str(), 0311);
        EXPECT_CHILD_PASSES(InChild(
            [&] {
                Run();
                EXPECT_EQ(ReportsOf(closed), Strings{"notlisted:" + std::to_string(EACCES)});
            },
            true));
        chmod(closed.c_str(), 0755);
    }
}

TEST_F(HostileRunTest, ReadOnlyOutputDirectory) {
    SmallTree();
    chmod(out.c_str(), 0555);
    Guard();
    EXPECT_CHILD_PASSES(InChild(
        [&] {
            Run();
            EXPECT_EQ(CheckOutcome().size(), pages.size());  // every page reported
            EXPECT_EQ(ReportsOf(out + "A.TXT"), Strings{"notconverted:" + std::to_string(EACCES)});
            EXPECT_TRUE(test::FilesBelow(dir / "out").empty());
        },
        true));
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileRunTest, ReadOnlyOutputSubdirectory) {
    SmallTree();
    mkdir((out + "sub").c_str(), 0555);
    chmod(out.c_str(), 0777);
    Guard();
    EXPECT_CHILD_PASSES(InChild(
        [&] {
            Run();
            EXPECT_EQ(CheckOutcome(),
                      (std::set<std::string>{work + "sub/b.htm", work + "sub/deeper/c.htm"}));
        },
        true));
    EXPECT_EQ(Changes(), Strings{});
}

// A full disk, as a small file system mounted on the output directory in a mount namespace of
// the child's own, so that it vanishes with the child.
TEST_F(HostileRunTest, FullDisk) {
    for (int i = 0; i < 12; ++i) Page(work + "p" + std::to_string(i) + ".htm", 30);
    Guard();
    EXPECT_CHILD_PASSES(InChild([&] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", out.c_str(), "tmpfs", 0, "size=16k") != 0)
            test::SkipInChild();
        Run();
        const auto reported = CheckOutcome();
        EXPECT_FALSE(reported.empty());
        EXPECT_LT(reported.size(), pages.size());
        EXPECT_EQ(screen.Of("fileerror").size() + screen.Of("notconverted").size(),
                  reported.size());
    }));
    EXPECT_EQ(Changes(), Strings{});
}

// A full disk imitated with a file-size limit, which holds for root too.
TEST_F(HostileRunTest, FileSizeLimit) {
    Page(work + "small.htm");
    Page(work + "big.htm", 40);
    Page(work + "small2.htm");
    Guard();
    EXPECT_CHILD_PASSES(InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2500, 2500};
        setrlimit(RLIMIT_FSIZE, &limit);
        Run();
        EXPECT_EQ(CheckOutcome(), std::set<std::string>{work + "big.htm"});
        EXPECT_EQ(screen.Of("fileerror"), Strings{out + "BIG.TXT"});
    }));
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileRunTest, NamesThatAreNotPlain) {
    const Strings names = {
        "sp ace.htm",
        "'single'.htm",
        "\"double\".htm",
        "-dash.htm",
        "--help.htm",
        "new\nline.htm",
        "tab\t.htm",
        "\x82\xA0\x95\x5C.htm",
        "\xFF\xFE\x80.htm",
        "\xE3\x81\x82.htm",
        "*?.htm",
        "back\\slash.htm",
        "semi;colon&amp.htm",
        "[x].htm",
        "$(echo x).htm",
        "a.htm",
        "A.HTM",
        "no extension",
        ".hidden.htm",
    };
    for (const std::string& name : names) {
        if (name == ".hidden.htm")
            WriteFile(work + name, "<p>hidden</p>\n");  // names beginning with "." are not walked
        else
            Page(work + name);
    }
    for (const std::string dirName : {"dir -x\n\xFF", "--", "\x95\x5C"})
        Page(work + dirName + "/in.htm");
    Guard();
    Run();
    EXPECT_EQ(CheckOutcome(), std::set<std::string>{});
    // The same names in one flat output directory.
    test::RemoveTree(dir / "out");
    mkdir(out.c_str(), 0755);
    Settings().PutInt(setting::kDirStructure, 0);
    Run();
    EXPECT_EQ(CheckOutcome(), std::set<std::string>{});
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileRunTest, VeryLongPaths) {
    // A name the file system takes, whose output name it does not: 253 + ".TXT" bytes.
    Page(work + std::string(253, 'n') + ".h");
    Page(work + "short.htm");
    // A tree deeper than PATH_MAX: 20 levels of 250-byte names, a page at the top and at the
    // bottom; the walk cannot list the levels beyond the limit.
    const Strings levels(20, std::string(250, 'd'));
    mkdir((work + "tree").c_str(), 0755);
    const std::string deep = MakeNestedDirectories(work + "tree", levels);
    Page(work + "tree/" + levels[0] + "/top.htm");
    Page(deep + "/bottom.htm");
    Guard();
    Run();
    const auto reported = CheckOutcome();
    EXPECT_EQ(reported,
              (std::set<std::string>{work + std::string(253, 'n') + ".h", deep + "/bottom.htm"}));
    EXPECT_EQ(ReportsOf(out + std::string(253, 'N') + ".TXT"),
              Strings{"notconverted:" + std::to_string(ENAMETOOLONG)});
    EXPECT_EQ(screen.Of("notlisted").size(), 1u);
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileRunTest, OutputPathsLongerThanTheSources) {
    const std::string far = out + std::string(250, 'o') + "/" + std::string(250, 'o') + "/";
    Settings().PutString(setting::kOutDir, far);
    Page(work + "near.htm");
    const std::string deep =
        MakeNestedDirectories(dir / "work", Strings(15, std::string(250, 'd')));
    Page(deep + "/far.htm");  // its source path fits PATH_MAX, its output path does not
    Guard();
    Run();
    EXPECT_EQ(CheckOutcome(), std::set<std::string>{deep + "/far.htm"});
    EXPECT_EQ(screen.Of("notconverted").size(), 1u);
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileRunTest, LinkLoops) {
    SmallTree();
    Page(dir / "elsewhere/c.htm");
    symlink("loop2", (work + "loop1").c_str());
    symlink("loop1", (work + "loop2").c_str());
    symlink(".", (work + "self").c_str());
    symlink("..", (work + "sub/up").c_str());
    symlink("../elsewhere", (work + "outside").c_str());
    // A ring of links longer than the system follows.
    for (int i = 0; i < 50; ++i)
        symlink(("chain" + std::to_string((i + 1) % 50)).c_str(),
                (work + "chain" + std::to_string(i)).c_str());
    Guard();
    Run();
    EXPECT_EQ(CheckOutcome(), std::set<std::string>{});
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileRunTest, FileThatGrowsWhileConverted) {
    Page(work + "a.htm");
    const std::string growing = work + "b.htm";
    WriteFile(growing, "<p>start</p>\n" + std::string(5000, 'x') + "\n");
    Page(work + "c.htm");
    bool converting = false;
    screen.onEvent = [&](const std::string& kind) {
        if (kind == "line1") converting = screen.Of("line1").back() == "[ " + growing + " ]==>";
    };
    int appended = 0;
    OnPump([&] {
        if (!converting || appended == 2000) return;
        const int fd = open(growing.c_str(), O_WRONLY | O_APPEND);
        ASSERT_EQ(write(fd, "<p>more</p>\n", 12), 12);
        close(fd);
        ++appended;
    });
    Guard({growing});
    Run();
    EXPECT_EQ(appended, 2000);
    // Everything appended before the end was reached is converted.
    std::string expected = "\r\n\r\nstart\r\n\r\n" + std::string(5000, 'x');
    for (int i = 0; i < appended; ++i) expected += "\r\n\r\nmore\r\n\r\n";
    pages[growing] = expected;
    EXPECT_EQ(CheckOutcome(), std::set<std::string>{});
    EXPECT_EQ(Changes(), Strings{});
}

TEST_F(HostileRunTest, FilesThatVanishWhileConverted) {
    Settings().PutInt(setting::kSubDir, 0);  // the current directory alone, in name order
    Page(work + "a.htm", 3000);  // unlinked during its conversion: read to its end all the same
    const std::string truncated = work + "b.htm";
    WriteFile(truncated, "<p>begin</p>\n" + std::string(300000, 'y') + "\n");
    Page(work + "c.htm");
    Page(work + "d.htm");  // removed after the gathering: reported
    const std::string unlinked = work + "a.htm";
    std::string converting;
    screen.onEvent = [&](const std::string& kind) {
        if (kind != "line1") return;
        const std::string line = screen.Of("line1").back();
        if (line.starts_with("[ ")) converting = line.substr(2, line.size() - 7);
        if (line == "[ " + work + "c.htm ]==>") unlink((work + "d.htm").c_str());
    };
    OnPump([&] {
        if (converting == unlinked && access(unlinked.c_str(), F_OK) == 0) unlink(unlinked.c_str());
        if (converting == truncated) truncate(truncated.c_str(), 0);
    });
    Guard({unlinked, truncated, work + "d.htm"});
    Run();
    EXPECT_EQ(ReportsOf(work + "d.htm"), Strings{"notconverted:" + std::to_string(ENOENT)});
    // What was read of the truncated file is converted; the rest is gone with it.
    EXPECT_TRUE(ReadFile(out + "B.TXT").starts_with("\r\n\r\nbegin\r\n\r\n"));
    unlink((out + "B.TXT").c_str());
    EXPECT_EQ(CheckOutcome(), std::set<std::string>{work + "d.htm"});
    EXPECT_EQ(Changes(), Strings{});
}

// The small versions of the large cases: a 10 MB line and a tree of 5,000 files.
TEST_F(HostileRunTest, TenMegabyteLine) {
    std::string text;
    for (int i = 0; text.size() < 10'000'000; ++i) text += "word" + std::to_string(i % 1000) + " ";
    // The line comes in pieces of 2998 bytes; none cuts the closing tag, which would leave it
    // open (and its line feeds unwritten), as it should.
    while ((text.size() + 7) % 2998 != 1000) text += 'w';
    WriteFile(work + "line.htm", "<p>" + text + "</p>");
    Guard();
    Run();
    EXPECT_EQ(ReadFile(out + "LINE.TXT"), "\r\n\r\n" + text + "\r\n\r\n");
    EXPECT_EQ(Changes(), Strings{});
}

// Long directory names make the run's list larger than it holds in memory, so most of it goes
// through the list's temporary file.
TEST_F(HostileRunTest, FiveThousandFiles) {
    const std::string longName(150, 'n');
    for (int d = 0; d < 50; ++d)
        for (int f = 0; f < 100; ++f)
            Page(work + "d" + std::to_string(d) + longName + "/f" + std::to_string(f) + ".htm");
    Guard();
    Run();
    EXPECT_EQ(CheckOutcome(), std::set<std::string>{});
    EXPECT_EQ(screen.ConvertedSources().size(), 5000u);
    EXPECT_EQ(Changes(), Strings{});
}

}  // namespace
}  // namespace velmara
