// The profile under faults: a writer killed at any moment, a last line that ends in a bare CR,
// a profile of CR line ends, and a profile directory that is read-only or vanishes while the
// program runs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "ProfileFile.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr int kKeys = 6;  // keys replaced, then as many added, by the killed writer

std::string Key(char kind, int i) { return std::string(1, kind) + std::to_string(i); }
std::string OldValue(int i) { return "old" + std::to_string(i) + std::string(40 * i, 'o'); }
std::string NewValue(int i) { return "new" + std::to_string(i) + std::string(70 * i, 'n'); }

const std::string kBefore = [] {
    std::string text = "; hand-written\r\n[Keep]\r\nuntouched=yes\r\n[S]\r\n";
    for (int i = 0; i < kKeys; ++i) text += Key('k', i) + "=" + OldValue(i) + "\r\n";
    return text + "[Later]\r\nx=1\r\n";
}();

// The writer: replaces the k keys, then adds the n keys, one write each, in this order.
[[noreturn]] void Writer(const std::string& path) {
    ProfileFile profile(path);
    bool ok = true;
    for (int i = 0; i < kKeys; ++i) ok = profile.Write("S", Key('k', i), NewValue(i)) && ok;
    for (int i = 0; i < kKeys; ++i) ok = profile.Write("S", Key('n', i), NewValue(i)) && ok;
    _exit(ok ? 0 : 1);
}

// How many of the writer's writes the file holds, when it holds the old or the new value of
// every key and the writes arrived in order; -1 otherwise.
int WritesHeld(const std::string& path) {
    ProfileFile profile(path);
    if (profile.Read("Keep", "untouched") != "yes" || profile.Read("Later", "x") != "1") return -1;
    int held = 0;
    bool gap = false;
    for (int i = 0; i < 2 * kKeys; ++i) {
        const char kind = i < kKeys ? 'k' : 'n';
        const int n = i % kKeys;
        const auto value = profile.Read("S", Key(kind, n));
        const std::optional<std::string> before =
            kind == 'k' ? std::optional(OldValue(n)) : std::nullopt;
        if (value == NewValue(n) && !gap) {
            ++held;
        } else if (value == before) {
            gap = true;
        } else {
            return -1;
        }
    }
    return held;
}

TEST(ProfileFaultTest, WriterKilledAtAnyMomentLeavesOldOrNewValues) {
    TempDir dir;
    const std::string path = dir / "VELMARA.INI";

    // How long an undisturbed writer takes, so that the kills fall all over its work.
    WriteFile(path, kBefore);
    const auto start = std::chrono::steady_clock::now();
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) Writer(path);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        (std::chrono::steady_clock::now() - start) * 5 / 4);
    ASSERT_EQ(WritesHeld(path), 2 * kKeys);

    std::mt19937 random(20240607);
    std::uniform_int_distribution<long> moment(0, span.count());
    for (int trial = 0; trial < 250; ++trial) {
        WriteFile(path, kBefore);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) Writer(path);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const int held = WritesHeld(path);
        ASSERT_GE(held, 0) << "trial " << trial << ":\n" << ReadFile(path);
        // The dead writer's lock is gone with it: the next writer is not kept waiting.
        ProfileFile next(path);
        ASSERT_TRUE(next.Write("Later", "x", "1")) << "trial " << trial;
    }
    // Only the writer's temporary files may be left over: nothing else is in the directory.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "VELMARA.INI" || name == "VELMARA.INI.lock" ||
                    (name.starts_with("VELMARA.INI.") && name.ends_with(".tmp")))
            << name;
    }
}

// A file whose last line ends in a CR without LF (a hand edit, a copy cut short): a line added
// after it must not turn that CR into a CR LF that changes the value.
TEST(ProfileFaultTest, BareCarriageReturnAtTheEnd) {
    struct Case {
        const char* before;
        const char* section;
        const char* after;
    };
    const Case cases[] = {
        {"[S]\nk=v\r", "S", "[S]\nk=v\r\nn=w\n"},
        {"[S]\nk=v\r", "T", "[S]\nk=v\r\n[T]\nn=w\n"},
        {"[S]\r\nk=v\r", "S", "[S]\r\nk=v\r\nn=w\r\n"},
        // A file of one line that ends in a CR has CR line ends, and keeps them.
        {"[S]\r", "S", "[S]\rn=w\r"},
    };
    TempDir dir;
    const std::string path = dir / "VELMARA.INI";
    for (const Case& c : cases) {
        WriteFile(path, c.before);
        ProfileFile profile(path);
        const auto before = profile.Read("S", "k");
        ASSERT_TRUE(profile.Write(c.section, "n", "w")) << c.before;
        EXPECT_EQ(ReadFile(path), c.after) << c.before;
        EXPECT_EQ(ProfileFile(path).Read("S", "k"), before) << c.before;
        EXPECT_EQ(ProfileFile(path).Read(c.section, "n"), "w") << c.before;
    }
}

// A profile whose lines end in a CR alone (saved by an old editor) reads as it is written, and a
// write keeps its line ends.
TEST(ProfileFaultTest, CarriageReturnLineEnds) {
    TempDir dir;
    const std::string path = dir / "VELMARA.INI";
    WriteFile(path, "[Regist]\rExt=DOC\rOutDir=/out/\r[Options]\rIndent=1\r");
    ProfileFile profile(path);
    EXPECT_EQ(profile.Read("Regist", "Ext"), "DOC");
    EXPECT_EQ(profile.Read("Regist", "OutDir"), "/out/");
    EXPECT_EQ(profile.Read("Options", "Indent"), "1");
    ASSERT_TRUE(profile.Write("Regist", "Mode", "2"));
    ASSERT_TRUE(profile.Write("Setting", "TimeMode", "1"));
    EXPECT_EQ(ReadFile(path),
              "[Regist]\rExt=DOC\rOutDir=/out/\rMode=2\r[Options]\rIndent=1\r[Setting]\r"
              "TimeMode=1\r");
}

}  // namespace
}  // namespace velmara
