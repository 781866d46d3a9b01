// The profile store at the edges a careful user reaches with real files: a profile replaced or
// moved behind the program's back, links, read-only files, hand-written blanks and quotes, a
// byte-order mark, writers killed or stopped, and a table written as one write.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ProfileFile.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::FileExists;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class ProfileFileEdgeTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir / "VELMARA.INI";
};

// Writes `text` to a new file and renames it over `target`, as an editor that keeps a backup
// by rename or a writer of another program does.
void ReplaceByRename(const std::string& target, const std::string& text) {
    WriteFile(target + ".new", text);
    ASSERT_EQ(rename((target + ".new").c_str(), target.c_str()), 0);
}

// Gives `path` the modification time of `model`, so that only the inode tells them apart.
void CopyModificationTime(const std::string& model, const std::string& path) {
    struct stat st;
    ASSERT_EQ(stat(model.c_str(), &st), 0);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(ProfileFileEdgeTest, AProfileReplacedBehindTheProgramIsReadAgainBeforeAWrite) {
    // Each way leaves another file of the same size and time at the path.
    enum class Way { MovedAwayAndCopiedBack, RenamedOverWithASecondHardLink, RenamedAwayByBackup };
    for (const Way way : {Way::MovedAwayAndCopiedBack, Way::RenamedOverWithASecondHardLink,
                          Way::RenamedAwayByBackup}) {
        WriteFile(path, "[S]\nk=old\n");
        ProfileFile profile(path);
        ASSERT_EQ(profile.Read("S", "k"), "old");
        switch (way) {
            case Way::MovedAwayAndCopiedBack:
                ASSERT_EQ(rename(path.c_str(), (dir / "old").c_str()), 0);
                WriteFile(path, "[S]\nk=new\n");
                break;
            case Way::RenamedOverWithASecondHardLink:
                ASSERT_EQ(link(path.c_str(), (dir / "VELMARA.BAK").c_str()), 0);
                ReplaceByRename(path, "[S]\nk=new\n");
                break;
            case Way::RenamedAwayByBackup:
                ASSERT_EQ(rename(path.c_str(), (dir / "VELMARA.INI~").c_str()), 0);
                WriteFile(path, "[S]\nk=new\n");
                break;
        }
        CopyModificationTime(dir / (way == Way::MovedAwayAndCopiedBack ? "old"
                                    : way == Way::RenamedAwayByBackup  ? "VELMARA.INI~"
                                                                       : "VELMARA.BAK"),
                             path);
        EXPECT_EQ(profile.Read("S", "k"), "new") << int(way);
        // The hand edit stays when the program writes next.
        ProfileFile writer(path);
        ASSERT_EQ(writer.Read("S", "k"), "new");
        ASSERT_EQ(rename(path.c_str(), (dir / "again").c_str()), 0);
        WriteFile(path, "[S]\nk=hand\n");
        CopyModificationTime(dir / "again", path);
        ASSERT_TRUE(writer.Write("S", "j", "1"));
        EXPECT_EQ(ReadFile(path), "[S]\nk=hand\nj=1\n") << int(way);
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(entry.path());
    }
}

// Runs `writes` in `count` child processes at once, each given its number; true when all
// succeeded.
template <typename Writes>
bool InChildren(int count, Writes writes) {
    std::vector<pid_t> children;
    for (int c = 0; c < count; ++c) {
        const pid_t child = fork();
        if (child < 0) return false;
        if (child == 0) _exit(writes(c) ? 0 : 1);
        children.push_back(child);
    }
    bool ok = true;
    for (const pid_t child : children) {
        int status = 0;
        ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             ok;
    }
    return ok;
}

TEST_F(ProfileFileEdgeTest, WritersThroughALinkAndThroughItsTargetLoseNothing) {
    ASSERT_EQ(mkdir((dir / "dotfiles").c_str(), 0755), 0);
    const std::string target = dir / "dotfiles/VELMARA.INI";
    ASSERT_EQ(symlink("dotfiles/VELMARA.INI", path.c_str()), 0);  // dangling at first
    constexpr int kKeys = 300;
    ASSERT_TRUE(InChildren(2, [&](int c) {
        ProfileFile profile(c == 0 ? path : target);
        bool ok = true;
        for (int i = 0; i < kKeys; ++i)
            ok = profile.Write("S", std::string(1, 'a' + c) + std::to_string(i), "v") && ok;
        return ok;
    }));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    ProfileFile profile(target);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(profile.Read("S", std::string(1, 'a' + c) + std::to_string(i)), "v");
    EXPECT_FALSE(FileExists(path + ".lock"));  // the lock is beside the file really written
    EXPECT_TRUE(FileExists(target + ".lock"));
}

TEST_F(ProfileFileEdgeTest, ADanglingLinkGetsItsFileAndStaysALink) {
    ASSERT_EQ(symlink("elsewhere/REAL.INI", path.c_str()), 0);
    ProfileFile profile(path);
    ASSERT_TRUE(profile.Write("S", "k", "1"));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFile(dir / "elsewhere/REAL.INI"), "[S]\nk=1\n");
    // A chain of links leads to the same file.
    ASSERT_EQ(symlink("VELMARA.INI", (dir / "CHAIN.INI").c_str()), 0);
    ProfileFile chained(dir / "CHAIN.INI");
    ASSERT_TRUE(chained.Write("S", "j", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "CHAIN.INI"));
    EXPECT_EQ(ReadFile(dir / "elsewhere/REAL.INI"), "[S]\nk=1\nj=2\n");
    EXPECT_EQ(profile.Read("S", "j"), "2");
}

TEST_F(ProfileFileEdgeTest, AProfileWithoutItsOwnersWriteBitIsNeverReplaced) {
    // The test suite runs as root too: the mode itself decides, not what open() allows.
    for (const mode_t mode : {0444, 0404, 0000 | 0044}) {
        WriteFile(path, "[S]\nk=1\n");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        ProfileFile profile(path);
        EXPECT_FALSE(profile.Write("S", "k", "2")) << mode;
        EXPECT_FALSE(profile.Write("S", {{"a", "1"}, {"b", "2"}})) << mode;
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(ReadFile(path), "[S]\nk=1\n");
        EXPECT_EQ(profile.Read("S", "k"), "1");
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        EXPECT_TRUE(profile.Write("S", "k", "2"));  // writable again
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
}

TEST_F(ProfileFileEdgeTest, BlanksAroundValuesAndOnePairOfQuotesAreNotPartOfTheValue) {
    struct Case {
        const char* text;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"[Initial]\nFileName = *.*\n", "FileName", "*.*"},
        {"[Exclude]\nUserExt = .DAT|\t\n", "UserExt", ".DAT|"},
        {"[S]\nk=\"X\"\n", "k", "X"},
        {"[S]\nk = 'X' \n", "k", "X"},
        {"[S]\nk=\" X \"\n", "k", " X "},
        {"[S]\nk=\"\"\n", "k", ""},
        {"[S]\nk=\"X'\n", "k", "\"X'"},
        {"[S]\nk=\"\n", "k", "\""},
        {"[S]\nk=\"\"X\"\"\n", "k", "\"X\""},
        {"[S]\nk=   \n", "k", ""},
        {"[S]\nk=a b\n", "k", "a b"},
        // A UTF-8 byte-order mark is no part of the first line.
        {"\xEF\xBB\xBF[S]\nk=v\n", "k", "v"},
        {"\xEF\xBB\xBF\n[S]\nk=v\n", "k", "v"},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.text);
        ProfileFile profile(path);
        EXPECT_EQ(profile.Read("S", c.key)
                      .value_or(profile.Read("Initial", c.key)
                                    .value_or(profile.Read("Exclude", c.key).value_or("(absent)"))),
                  c.expected)
            << c.text;
    }
}

TEST_F(ProfileFileEdgeTest, ValuesTheReadingWouldChangeAreWrittenInQuotes) {
    struct Case {
        std::string value;
        std::string line;
    };
    const Case cases[] = {
        {"plain", "k=plain"},
        {" lead", "k=\" lead\""},
        {"trail\t", "k=\"trail\t\""},
        {"\"X\"", "k=\"\"X\"\""},
        {"'X'", "k=\"'X'\""},
        {"\"X'", "k=\"X'"},
        {"\"", "k=\""},
        {"", "k="},
        {" ", "k=\" \""},
        {"a b", "k=a b"},
        {"\x95\x5C", "k=\x95\x5C"},
        {"'", "k='"},
    };
    for (const Case& c : cases) {
        ProfileFile writer(path);
        ASSERT_TRUE(writer.Write("S", "k", c.value));
        EXPECT_EQ(ReadFile(path), "[S]\n" + c.line + "\n") << c.value;
        EXPECT_EQ(writer.Read("S", "k"), c.value);
        EXPECT_EQ(ProfileFile(path).Read("S", "k"), c.value);
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
    // A hand-written line keeps its blanks around "=" and takes the new value after them.
    WriteFile(path, "[Regist]\nExt = out  \n");
    ProfileFile profile(path);
    EXPECT_EQ(profile.Read("Regist", "Ext"), "out");
    ASSERT_TRUE(profile.Write("Regist", "Ext", "txt"));
    EXPECT_EQ(ReadFile(path), "[Regist]\nExt = txt\n");
}

TEST_F(ProfileFileEdgeTest, AByteOrderMarkStaysAndHidesNoSection) {
    WriteFile(path, "\xEF\xBB\xBF[Regist]\r\nExt=doc\r\n");
    ProfileFile profile(path);
    EXPECT_EQ(profile.Read("Regist", "Ext"), "doc");
    ASSERT_TRUE(profile.Write("Regist", "Mode", "1"));
    ASSERT_TRUE(profile.Write("Regist", "Ext", "txt"));
    EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF[Regist]\r\nExt=txt\r\nMode=1\r\n");
}

// A process id that no process has: a child that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(ProfileFileEdgeTest, AWriteRemovesWhatKilledWritersLeft) {
    WriteFile(path, "[S]\nk=1\n");
    const std::string dead = std::to_string(EndedProcess());
    const std::string leftovers[] = {path + "." + dead + "-0.tmp", path + "." + dead + "-7.tmp"};
    for (const std::string& file : leftovers) WriteFile(file, "[S]\nk=half");
    // A live process's file, and files of other names, stay.
    const std::string kept[] = {path + ".1-0.tmp", path + "." + dead + ".tmp",
                                dir / ("OTHER.INI." + dead + "-0.tmp"), path + ".x-0.tmp"};
    for (const std::string& file : kept) WriteFile(file, "keep");
    ProfileFile profile(path);
    ASSERT_TRUE(profile.Write("S", "k", "2"));
    for (const std::string& file : leftovers) EXPECT_FALSE(FileExists(file)) << file;
    for (const std::string& file : kept) EXPECT_TRUE(FileExists(file)) << file;
    EXPECT_EQ(ReadFile(path), "[S]\nk=2\n");
}

// A child that takes the writers' lock on `path`, tells the parent it holds it, and then holds
// it for `seconds` before it exits (for ever, when stopped meanwhile).
pid_t LockHolder(const std::string& path, unsigned seconds) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);  // never outlives a failed test
        const int lock = open((path + ".lock").c_str(), O_RDONLY | O_CREAT, 0666);
        if (lock < 0 || flock(lock, LOCK_EX) != 0) _exit(2);
        if (write(ready[1], "x", 1) != 1) _exit(2);
        sleep(seconds);
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    const bool holds = child > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return holds ? child : -1;
}

TEST_F(ProfileFileEdgeTest, AWriterWaitsForAHolderThatWorksSlowly) {
    WriteFile(path, "[S]\nk=1\n");
    // Longer than a writer waits for a stopped holder, without a change of the file meanwhile:
    // a holder in a slow fsync.
    const pid_t holder = LockHolder(path, 3);
    ASSERT_GT(holder, 0);
    ProfileFile profile(path);
    EXPECT_TRUE(profile.Write("S", "k", "2"));
    EXPECT_EQ(profile.LastWriteFailure(), ProfileWriteFailure::kNone);
    EXPECT_EQ(ReadFile(path), "[S]\nk=2\n");
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holder ended first";
}

TEST_F(ProfileFileEdgeTest, AWriterHeldUpByAStoppedOneFailsInsteadOfWaitingForEver) {
    WriteFile(path, "[S]\nk=1\n");
    const pid_t holder = LockHolder(path, 50);
    ASSERT_GT(holder, 0);
    ASSERT_EQ(kill(holder, SIGSTOP), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        alarm(60);  // a writer that waits for ever ends here, and the test fails
        ProfileFile profile(path);
        const bool failed = !profile.Write("S", "k", "2") &&
                            profile.LastWriteFailure() == ProfileWriteFailure::kStoppedWriter;
        // The next write gives up on the same stopped holder as well.
        const bool againFailed = !profile.Write("S", "j", "3") &&
                                 profile.LastWriteFailure() == ProfileWriteFailure::kStoppedWriter;
        _exit(failed && againFailed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);  // returns: the wait has an end
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write must fail";
    EXPECT_EQ(ReadFile(path), "[S]\nk=1\n");
    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    ProfileFile profile(path);
    EXPECT_TRUE(profile.Write("S", "k", "2"));
}

// A lock file that the user may read but not write (left by root, through sudo with the user's
// HOME) takes the lock as well: flock needs no right to write.
TEST_F(ProfileFileEdgeTest, ALockFileTheUserCannotWriteStillLocks) {
    WriteFile(path, "[S]\nk=1\n");
    WriteFile(path + ".lock", "");
    ASSERT_EQ(chmod((path + ".lock").c_str(), 0444), 0);
    const bool root = geteuid() == 0;
    if (root) {
        // The lock file stays root's; the profile and its directory become the user's.
        ASSERT_EQ(chown(dir.Path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chmod((path + ".lock").c_str(), 0644), 0);
    }
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        alarm(60);
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        ProfileFile profile(path);
        _exit(profile.Write("S", "k", "2") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write must succeed";
    EXPECT_EQ(ReadFile(path), "[S]\nk=2\n");
}

TEST_F(ProfileFileEdgeTest, ATableWriteIsTheSameAsItsWritesInTurn) {
    using Entries = std::vector<ProfileFile::Entry>;
    const char* texts[] = {
        "",
        "[T]\nx=1",
        "[S]\nb=old\n; comment\n\n[T]\n",
        "[S]\r\na=1\r\nb=2\r\n[s]\r\nc=3\r\n",
        "[S]\nb = spaced  \nlast=1",
        "[S]\nlast=1\r",
    };
    const Entries entries = {{"a", "A"}, {"new", " n "}, {"b", "B"}, {"A", "again"}, {"c", ""}};
    for (const char* text : texts) {
        WriteFile(path, text);
        {
            ProfileFile profile(path);
            for (const ProfileFile::Entry& e : entries)
                ASSERT_TRUE(profile.Write("S", e.key, e.value));
        }
        const std::string inTurn = ReadFile(path);
        WriteFile(path, text);
        ProfileFile profile(path);
        ASSERT_TRUE(profile.Write("S", entries));
        EXPECT_EQ(ReadFile(path), inTurn) << text;
        EXPECT_EQ(profile.Read("S", "a"), "again");
    }
    // A key the format cannot hold is left out, and the write says so.
    WriteFile(path, "");
    ProfileFile profile(path);
    EXPECT_FALSE(profile.Write("S", Entries{{"ok", "1"}, {"bad=key", "2"}}));
    EXPECT_EQ(ReadFile(path), "[S]\nok=1\n");
}

}  // namespace
}  // namespace velmara
