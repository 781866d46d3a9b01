/*
 * Checks ProfileFile, which reads and writes an INI-style text file, both by what its calls return
 * and by the exact bytes left on disk. Tests on the fixture put the bytes they need at a path in a
 * directory of their own, build a ProfileFile on it and compare. Another process is played by a
 * second object on the same path or by a forked child. A child reports through its exit status
 * alone, because an expectation that failed inside it would not reach the parent's results. The
 * closing tests cover the choice of file name and directory and touch no file.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "ProfileFile.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::FileExists;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// GoogleTest builds a new fixture object for every test, so no test relies on a file that another
// one wrote.
class ProfileFileTest : public ::testing::Test {
protected:
    TempDir dir;
    // Built from `dir`, so it must stay declared after it: members are initialised in the order of
    // declaration. It is only a name; no file exists there until a test makes one.
    std::string path = dir / "VELMARA.INI";
};

// Returns a set because directory iteration has no defined order; callers can then compare the
// complete contents with a fixed list.
std::set<std::string> NamesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(ProfileFileTest, NamesMatchWithoutRegardToAsciiCase) {
    // The second section name is one two-byte Shift-JIS character, 0x83 0x41, whose second byte is
    // also the code of "A". Folding case byte by byte would confuse it with 0x83 0x61.
    WriteFile(path, "[regist]\next=doc\n[\x83\x41]\nk=kana\n");
    ProfileFile profile(path);
    EXPECT_EQ(profile.Read("Regist", "Ext"), "doc");
    EXPECT_EQ(profile.Read("REGIST", "eXT"), "doc");
    EXPECT_EQ(profile.Read("\x83\x41", "K"), "kana");
    // 0x41 and 0x61 as second bytes are two different characters, not a letter's two cases.
    EXPECT_EQ(profile.Read("\x83\x61", "k"), std::nullopt);
}

TEST_F(ProfileFileTest, ReadsLinesAsTheFormatDefinesThem) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    // Blanks around names and values fall away, and the first "=" splits the line, so "k=a=b"
    // gives "a=b". An empty value is found as "", not nullopt. In the last two cases [s] is the
    // same name as [S], and only the first such section counts: k is 1, and j, which stands only
    // in the second, is not found.
    const Case cases[] = {
        {"  [ Regist ]  \n  Ext =  value  \n", "Regist", "Ext", "value"},
        {"[S]\r\nk=v\r\n", "S", "k", "v"},
        {"[S]\nk=a=b\n", "S", "k", "a=b"},
        {"[S]\nk=\n", "S", "k", ""},
        {"[S]\n\tk\t=v", "S", "k", "v"},
        {"[S]\nno equals sign\nk=v\n", "S", "k", "v"},
        {"[S]\n;k=v\n", "S", "k", std::nullopt},
        {"[S]\n  ;k=v\n", "S", "k", std::nullopt},
        {"[S]\n;k=v\n", "S", ";k", std::nullopt},
        {"k=v\n[S]\n", "S", "k", std::nullopt},
        {"[S] trailing text\nk=v\n", "S", "k", "v"},
        {"[S\nk=v\n", "S", "k", "v"},
        {"[S]\n[T]\nk=v\n", "S", "k", std::nullopt},
        {"[S]\nk=1\nk=2\n", "S", "k", "1"},
        {"[S]\nk=1\n[s]\nk=2\nj=3\n", "S", "k", "1"},
        {"[S]\nk=1\n[s]\nk=2\nj=3\n", "S", "j", std::nullopt},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.text);
        ProfileFile profile(path);
        EXPECT_EQ(profile.Read(c.section, c.key), c.expected) << c.text;
    }
}

TEST_F(ProfileFileTest, ValuesRoundTripWhole) {
    // The 301-byte value would show a cut at a fixed length, and the Shift-JIS one has second
    // bytes 0x5C, the code of a backslash. Blanks around a hand-written value are dropped on
    // reading, yet those of a value stored by Write must come back.
    const std::string values[] = {
        std::string(300, 'x') + "|", "\x95\x5C\x81\x40\x83\x5C", "  blanks kept  ", "=;[]", "",
    };
    ProfileFile writer(path);
    int n = 0;
    for (const std::string& value : values)
        ASSERT_TRUE(writer.Write("Replace", "key" + std::to_string(n++), value));
    // Created after the writes, so it can only know what reached the file, while `writer` might
    // answer from memory.
    ProfileFile reader(path);
    // Counting starts again so that each value meets the key it was written under, key0 to key4.
    n = 0;
    for (const std::string& value : values) {
        const std::string key = "key" + std::to_string(n++);
        EXPECT_EQ(writer.Read("Replace", key), value);
        EXPECT_EQ(reader.Read("Replace", key), value);
        EXPECT_EQ(reader.Find("Replace", key), value);
    }
    // A missing key or section gives nullopt, which stays distinct from the empty value stored
    // under key4.
    EXPECT_EQ(reader.Find("Replace", "absent"), std::nullopt);
    EXPECT_EQ(reader.Find("Absent", "key0"), std::nullopt);
}

TEST_F(ProfileFileTest, WriteKeepsEveryOtherLineAndItsLineEnd) {
    WriteFile(path,
              "; top comment\r\n[Regist]\r\nExt=TXT\r\n; note\r\nMode = 1\r\n\r\n"
              "[Other]\r\nweird line\r\nk=v\n");
    ProfileFile profile(path);
    ASSERT_TRUE(profile.Write("regist", "ext", "doc"));
    ASSERT_TRUE(profile.Write("REGIST", "mode", "2"));
    ASSERT_TRUE(profile.Write("Regist", "New", "x"));
    ASSERT_TRUE(profile.Write("Third", "a", "b"));
    // Only the value changes in "Mode = 1": the key's spelling and the blanks around "=" stay,
    // though the call said "mode". New goes below the section's last key, ahead of the blank line.
    // The old last line keeps its bare LF while the appended section takes CR LF.
    EXPECT_EQ(ReadFile(path),
              "; top comment\r\n[Regist]\r\nExt=doc\r\n; note\r\nMode = 2\r\nNew=x\r\n\r\n"
              "[Other]\r\nweird line\r\nk=v\n[Third]\r\na=b\r\n");
}

TEST_F(ProfileFileTest, NewLinesFollowTheFileAndItsLastLine) {
    struct Case {
        const char* before;
        const char* section;
        const char* after;
    };
    // A last line without a line end gets one before anything is added. A new key goes after the
    // section's last key, or right under the header if it has none, so comments below stay below.
    // With both [S] and [s] present the first receives the key, which is also where Read looks.
    const Case cases[] = {
        {"[S]\nk=v", "S", "[S]\nk=v\nn=w\n"},
        {"[S]", "S", "[S]\nn=w\n"},
        {"[S]\n; comment\n\n[T]\n", "S", "[S]\nn=w\n; comment\n\n[T]\n"},
        {"[S]\nk=v\n; trailing\n", "S", "[S]\nk=v\nn=w\n; trailing\n"},
        {"x=1", "S", "x=1\n[S]\nn=w\n"},
        {"[T]\r\nk=v\r\n", "S", "[T]\r\nk=v\r\n[S]\r\nn=w\r\n"},
        {"[S]\nk=1\n[s]\nk=2\n", "s", "[S]\nk=1\nn=w\n[s]\nk=2\n"},
        {"", "S", "[S]\nn=w\n"},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.before);
        ProfileFile profile(path);
        ASSERT_TRUE(profile.Write(c.section, "n", "w")) << c.before;
        EXPECT_EQ(ReadFile(path), c.after) << c.before;
        EXPECT_EQ(profile.Read(c.section, "n"), "w") << c.before;
    }
}

TEST_F(ProfileFileTest, FirstWriteCreatesDirectoryAndFile) {
    const std::string nested = dir / "config/velmara/VELMARA.INI";
    // A new file's usual mode 0666 less the mask 027 gives the 0640 expected below, whatever mask
    // the test was started with.
    const mode_t oldMask = umask(027);
    ProfileFile profile(nested);
    EXPECT_EQ(profile.Read("Regist", "Ext"), std::nullopt);
    EXPECT_FALSE(FileExists(nested));  // reading creates nothing
    const bool written = profile.Write("Regist", "Ext", "doc");
    // The mask belongs to the whole process, so it is put back before the first ASSERT that could
    // leave the test early.
    umask(oldMask);
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadFile(nested), "[Regist]\nExt=doc\n");
    struct stat st;
    ASSERT_EQ(stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ProfileFileTest, RewriteKeepsPermissionBits) {
    WriteFile(path, "[S]\nk=1\n");
    ProfileFile profile(path);
    ASSERT_EQ(profile.Read("S", "k"), "1");
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);  // after the file was read
    ASSERT_TRUE(profile.Write("S", "k", "2"));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask 07777 takes away the file type, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(ProfileFileTest, RewriteReplacesTheFileALinkLeadsTo) {
    ASSERT_EQ(mkdir((dir / "dotfiles").c_str(), 0755), 0);
    WriteFile(dir / "dotfiles/VELMARA.INI", "[S]\nk=1\n");
    // A relative target is resolved from the link's own directory, not from the working directory.
    ASSERT_EQ(symlink("dotfiles/VELMARA.INI", path.c_str()), 0);
    ProfileFile profile(path);
    ASSERT_TRUE(profile.Write("S", "k", "2"));
    // A rename onto the link's own name would put a plain file in its place and leave the target
    // with the old value.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFile(dir / "dotfiles/VELMARA.INI"), "[S]\nk=2\n");
    EXPECT_EQ(profile.Read("S", "k"), "2");
}

TEST_F(ProfileFileTest, RefusesWhatTheFormatCannotHold) {
    struct Case {
        std::string section, key, value;
    };
    // Each of these would read back as something else. A "]" ends the section name early, "a=b"
    // with value v would become key a with value "b=v", and a leading "[" or ";" makes a header or
    // a comment. Line ends break the line, and blanks at the ends of a name are lost. In
    // "\x83\x5D]" the 0x5D is half of a character; the "]" after it is the real one.
    const Case refused[] = {
        {"", "k", "v"},
        {"a]b", "k", "v"},
        {"a\nb", "k", "v"},
        {"a\rb", "k", "v"},
        {" S", "k", "v"},
        {"S\t", "k", "v"},
        {"S", "", "v"},
        {"S", "a=b", "v"},
        {"S", "a\nb", "v"},
        {"S", "a\rb", "v"},
        {"S", " k", "v"},
        {"S", "k ", "v"},
        {"S", "[k", "v"},
        {"S", ";k", "v"},
        {"S", "k", "a\nb"},
        {"S", "k", "a\r"},
        {"\x83\x5D]", "k", "v"},
        // A lone first byte of a two-byte character at the end would take the "]" or the "="
        // after it as its second byte.
        {"Group\x81", "k", "v"},
        {"S", "k\x81", "v"},
    };
    const std::string before = "; keep\n[S]\nk=old\n";
    WriteFile(path, before);
    ProfileFile profile(path);
    for (const Case& c : refused) {
        EXPECT_FALSE(ProfileFile::CanStore(c.section, c.key, c.value)) << c.section << c.key;
        EXPECT_FALSE(profile.Write(c.section, c.key, c.value)) << c.section << c.key;
    }
    // Compared after the whole loop, so a single refused write that touched the file would show
    // here.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(profile.Read("S", "k"), "old");

    // The same characters are harmless elsewhere: "[" may begin a section name, ";" may end a key,
    // and a value may begin with "=" or have blanks around it.
    const Case accepted[] = {
        {"#Diacritics#", "&eacute;", "\x82\xA0"},
        {"Replace", "<H1>", ""},
        {"[S", "k;", " v "},
        {"\x83\x41 \x83\x42", "a b", "=v"},
        // A group name whose character has the second byte 0x5D, the code of "]".
        {"\x83\x5D\x83\x45", "<B>", "v"},
    };
    for (const Case& c : accepted) {
        EXPECT_TRUE(ProfileFile::CanStore(c.section, c.key, c.value)) << c.section << c.key;
        ASSERT_TRUE(profile.Write(c.section, c.key, c.value));
        // A new object each time, so the value has to come from the disk.
        EXPECT_EQ(ProfileFile(path).Read(c.section, c.key), c.value);
    }
}

TEST_F(ProfileFileTest, SeesChangesMadeByOthers) {
    ProfileFile profile(path);
    EXPECT_EQ(profile.Read("S", "k"), std::nullopt);

    // The successive contents are 8, 13, 14 and 19 bytes long, so they differ in size even where
    // two quick writes get the same modification time.
    WriteFile(path, "[S]\nk=1\n");  // created behind the object's back
    EXPECT_EQ(profile.Read("S", "k"), "1");
    WriteFile(path, "[S]\nk=22\nx=9\n");  // edited in place
    EXPECT_EQ(profile.Read("S", "k"), "22");

    ProfileFile other(path);
    ASSERT_TRUE(other.Write("S", "k", "333"));  // replaced by a rename
    EXPECT_EQ(profile.Read("s", "K"), "333");

    // A write applies to what the file holds now, not to what this object saw last.
    WriteFile(path, "[S]\nk=4444\nx=9\ny=8\n");
    ASSERT_TRUE(profile.Write("S", "z", "7"));
    EXPECT_EQ(ReadFile(path), "[S]\nk=4444\nx=9\ny=8\nz=7\n");
    EXPECT_EQ(other.Read("S", "z"), "7");

    // A deleted file must not live on in memory: the last value seen is given up.
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_EQ(profile.Read("S", "k"), std::nullopt);
}

TEST_F(ProfileFileTest, AHoldKeepsReadsSteadyUntilItEnds) {
    WriteFile(path, "[S]\nk=1\n");
    ProfileFile profile(path);
    ProfileFile other(path);  // stands for another process
    EXPECT_EQ(profile.Read("S", "k"), "1");
    ASSERT_TRUE(other.Write("S", "k", "2"));
    {
        // The hold fixes the contents at its first read, not at its construction.
        const ProfileFile::ReadHold hold(profile);
        // The first read of a hold still looks, so a change made before the hold is seen.
        EXPECT_EQ(profile.Read("S", "k"), "2");
        ASSERT_TRUE(other.Write("S", "k", "3"));
        ASSERT_TRUE(other.Write("S", "new", "x"));
        {
            const ProfileFile::ReadHold inner(profile);
            // The disk already says 3, but an inner hold takes over what the outer one has fixed
            // instead of looking again.
            EXPECT_EQ(profile.Read("S", "k"), "2");
        }
        // The inner hold's end leaves the outer one in force.
        EXPECT_EQ(profile.Read("S", "k"), "2");
        // The whole file is held, not just the keys read so far, so a key added meanwhile stays
        // unseen.
        EXPECT_EQ(profile.Read("S", "new"), std::nullopt);
        WriteFile(path, "[S]\nk=4\n");  // edited in place
        EXPECT_EQ(profile.Read("S", "k"), "2");
    }
    EXPECT_EQ(profile.Read("S", "k"), "4");

    // Every hold starts afresh: its first read looks again.
    {
        const ProfileFile::ReadHold hold(profile);
        // Written after the hold began but before its first read, so 5 is still seen; the 6 that
        // follows is not.
        ASSERT_TRUE(other.Write("S", "k", "5"));
        EXPECT_EQ(profile.Read("S", "k"), "5");
        ASSERT_TRUE(other.Write("S", "k", "6"));
        EXPECT_EQ(profile.Read("S", "k"), "5");
    }
    EXPECT_EQ(profile.Read("S", "k"), "6");
}

TEST_F(ProfileFileTest, AWriteDuringAHoldKeepsAnotherProcesssChange) {
    WriteFile(path, "[S]\nk=1\n");
    ProfileFile profile(path);
    const ProfileFile::ReadHold hold(profile);
    EXPECT_EQ(profile.Read("S", "k"), "1");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit ends the child on the spot, without going on into GoogleTest or flushing output
    // buffers copied from the parent. No destructor of the copied fixture runs, so the directory
    // stays for the parent.
    if (child == 0) _exit(ProfileFile(path).Write("S", "theirs", "t") ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child's key is on disk by now, but the hold hides it until the write below.
    EXPECT_EQ(profile.Read("S", "theirs"), std::nullopt);

    ASSERT_TRUE(profile.Write("S", "mine", "m"));
    EXPECT_EQ(ReadFile(path), "[S]\nk=1\ntheirs=t\nmine=m\n");
    // The write read the file again, so the hold goes on from what it found.
    EXPECT_EQ(profile.Read("S", "mine"), "m");
    EXPECT_EQ(profile.Read("S", "theirs"), "t");
}

TEST_F(ProfileFileTest, WriteThatCannotCreateTheDirectoryFails) {
    // A plain file stands where a directory is needed, which stops even root, unlike missing
    // permissions.
    WriteFile(dir / "file", "not a directory");
    ProfileFile profile(dir / "file/VELMARA.INI");
    EXPECT_FALSE(profile.Write("S", "k", "v"));
    EXPECT_EQ(profile.Read("S", "k"), std::nullopt);
    EXPECT_EQ(ReadFile(dir / "file"), "not a directory");
}

TEST_F(ProfileFileTest, WriteToReadOnlyDirectoryFailsAndKeepsTheFile) {
    WriteFile(path, "[S]\nk=old\n");
    // Readable by everyone, so the child can still read the old value after giving up its rights.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    // Root may write into read-only directories, so the writer gives its rights up first.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // Exit status 2 tells a failure here from a failed check.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        ProfileFile profile(path);
        const bool failed = !profile.Write("S", "k", "new");
        const bool kept = profile.Read("S", "k") == "old";
        _exit(failed && kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes the directory writable again, without which its entries could not be removed.
    chmod(dir.Path().c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(path), "[S]\nk=old\n");
}

// A full disk, imitated with a file-size limit that also holds for root.
TEST_F(ProfileFileTest, WriteThatRunsOutOfSpaceFailsAndKeepsTheFile) {
    // The file is 215 bytes long, and stays so when "old" becomes "new", so a rewrite cannot fit
    // under the 100-byte limit set below.
    const std::string before = "[S]\nk=old\npad=" + std::string(200, 'p') + "\n";
    WriteFile(path, before);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProfileFile profile(path);
        const bool readFirst = profile.Read("S", "k") == "old";
        // Crossing the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
        // the write fail with an error that Write can report. Signal setting and limit both end
        // with the child.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool failed = !profile.Write("S", "k", "new");
        const bool memoryKept = profile.Read("S", "k") == "old";
        // The lock file may stay, but a partly written temporary file must be gone.
        const bool noTemp =
            NamesIn(dir.Path()) == std::set<std::string>{"VELMARA.INI", "VELMARA.INI.lock"};
        _exit(readFirst && failed && memoryKept && noTemp ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(ProfileFileTest, UnreadableProfileIsNeverOverwritten) {
    // A directory can be opened but not read as a file, for root as well. Read answers nullopt
    // just as for a missing file, but Write must tell the two apart and not start a new profile.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);  // a directory where the file should be
    ProfileFile profile(path);
    EXPECT_EQ(profile.Read("S", "k"), std::nullopt);
    EXPECT_FALSE(profile.Write("S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Each write reads the file and then replaces it. If the two processes overlapped in between, the
// later replacement would drop the other's key, so all 2000 keys, a0 to a999 and b0 to b999, must
// be there at the end.
TEST_F(ProfileFileTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kKeys = 1000;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            ProfileFile profile(path);
            bool ok = true;
            // Write stands to the left of `&& ok`, so the remaining keys are written even after
            // one has failed.
            for (int i = 0; i < kKeys; ++i)
                ok = profile.Write("S", std::string(1, 'a' + c) + std::to_string(i),
                                   std::to_string(i)) &&
                     ok;
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ProfileFile profile(path);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(profile.Read("S", std::string(1, 'a' + c) + std::to_string(i)),
                      std::to_string(i));
}

TEST(ProfileFileNameTest, IsTheProgramNameUpperCasedWithIni) {
    // Only the last dot and what follows it are replaced: "my.tool.bin" keeps "my.tool". A dot
    // that begins the name starts no extension, so ".hidden" stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/velmara", "VELMARA.INI"},
        {"velmara", "VELMARA.INI"},
        {"/opt/tools/Velmara.exe", "VELMARA.INI"},
        {"./my.tool.bin", "MY.TOOL.INI"},
        {"/x/.hidden", ".HIDDEN.INI"},
    };
    for (const auto& [program, expected] : cases) EXPECT_EQ(ProfileFileName(program), expected);
}

// Sets or clears an environment variable for the test's duration.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied before the change below, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    // Empty if the variable was not set, so that the destructor removes it again; a variable set
    // to "" is restored as "".
    std::optional<std::string> m_old;
};

TEST(DefaultProfilePathTest, FollowsTheConfigDirectory) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // Only an absolute XDG_CONFIG_HOME counts. Empty, relative and unset (nullptr) all fall back
    // to .config under HOME.
    const Case cases[] = {
        {"/cfg", "/cfg/velmara/VELMARA.INI"},
        {"", "/home/u/.config/velmara/VELMARA.INI"},
        {"relative/cfg", "/home/u/.config/velmara/VELMARA.INI"},
        {nullptr, "/home/u/.config/velmara/VELMARA.INI"},
    };
    ScopedEnv home("HOME", "/home/u");
    for (const Case& c : cases) {
        // Ends with each pass, so every case starts from the variable's original state.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(DefaultProfilePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace velmara
