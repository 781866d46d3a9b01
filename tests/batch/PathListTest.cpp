#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FileError.h"
#include "PathList.h"
#include "TempDir.h"

namespace velmara {
namespace {

// Paths of every kind of byte a name may hold, some longer than a block.
std::vector<std::string> SamplePaths(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        std::string path = "/tree/d" + std::to_string(i / 10) + "/f" + std::to_string(i) + ".htm";
        if (i % 7 == 0) path += " with space\nand newline";
        if (i % 11 == 0) path += "\x95\x5C\xFF\x80";
        if (i % 97 == 0) path += std::string(300, 'x');
        paths.push_back(path);
    }
    return paths;
}

std::vector<std::string> ReadAll(const PathList& list) {
    std::vector<std::string> paths;
    PathList::Reader reader(list);
    for (std::string path; reader.Next(path);) paths.push_back(path);
    return paths;
}

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(PathListTest, PathsComeBackInOrderFromMemoryAndFromTheFile) {
    for (const size_t held : {size_t{100000}, size_t{2}, size_t{0}}) {
        SCOPED_TRACE(held);
        PathList list(64, held);
        const std::vector<std::string> paths = SamplePaths(2000);
        list.Assign(paths.begin(), paths.end());
        EXPECT_EQ(list.Size(), paths.size());
        EXPECT_EQ(list.Spilled(), held < 100000);
        EXPECT_EQ(ReadAll(list), paths);
        EXPECT_EQ(ReadAll(list), paths);  // the list stays whole
    }
}

TEST(PathListTest, ReadersGoThroughOneListAtOnce) {
    PathList list(128, 1);
    const std::vector<std::string> paths = SamplePaths(500);
    list.Assign(paths.begin(), paths.end());
    PathList::Reader first(list), second(list);
    std::string a, b;
    for (const std::string& expected : paths) {
        ASSERT_TRUE(first.Next(a));
        ASSERT_TRUE(second.Next(b));
        ASSERT_EQ(a, expected);
        ASSERT_EQ(b, expected);
        PathList::Reader whole(list);  // a reader started midway still begins at the head
        ASSERT_TRUE(whole.Next(a));
        ASSERT_EQ(a, paths.front());
    }
    EXPECT_FALSE(first.Next(a));
}

TEST(PathListTest, ClearForgetsEverythingAndTheListCanBeFilledAgain) {
    PathList list(64, 1);
    const std::vector<std::string> paths = SamplePaths(300);
    list.Assign(paths.begin(), paths.end());
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.Spilled());
    EXPECT_TRUE(ReadAll(list).empty());
    const std::vector<std::string> again = SamplePaths(200);
    list.Assign(again.begin(), again.end());
    EXPECT_EQ(ReadAll(list), again);
}

TEST(PathListTest, WithoutATemporaryDirectoryTheBlocksStayInMemory) {
    test::TempDir dir;
    const ScopedEnv tmp("TMPDIR", dir / "missing");
    PathList list(64, 1);
    const std::vector<std::string> paths = SamplePaths(1000);
    list.Assign(paths.begin(), paths.end());
    EXPECT_FALSE(list.Spilled());
    EXPECT_EQ(ReadAll(list), paths);
}

// A temporary file that fills up (a file-size limit) keeps the blocks written before it and
// holds the rest in memory, and the paths still come back in their order.
TEST(PathListTest, AFullTemporaryFileLosesNoPath) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        const rlimit limit{4000, 4000};
        setrlimit(RLIMIT_FSIZE, &limit);
        PathList list(100, 1);
        const std::vector<std::string> paths = SamplePaths(1000);
        list.Assign(paths.begin(), paths.end());
        _exit(list.Spilled() && ReadAll(list) == paths ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The descriptor of the list's nameless file in `dir`, found as /proc shows it.
int ListFileIn(const std::string& dir) {
    for (int fd = 3; fd < 1024; ++fd) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<size_t>(n)).starts_with(dir + "/")) return fd;
    }
    return -1;
}

// Another writer on the list's file (a standard stream that took its descriptor, say) leaves
// blocks with no path end in them: reading them back is a read error, never the same path
// handed out for ever.
TEST(PathListTest, ABlockWrittenOverIsAReadError) {
    test::TempDir dir;
    const ScopedEnv tmp("TMPDIR", dir.Path());
    PathList list(64, 0);
    const std::vector<std::string> paths = SamplePaths(200);
    list.Assign(paths.begin(), paths.end());
    ASSERT_TRUE(list.Spilled());
    const int fd = ListFileIn(dir.Path());
    ASSERT_GE(fd, 0);
    const std::string status(4096, 'x');
    ASSERT_EQ(pwrite(fd, status.data(), status.size(), 0), ssize_t(status.size()));
    PathList::Reader reader(list);
    size_t given = 0;
    std::string path;
    EXPECT_THROW(while (reader.Next(path)) ASSERT_LE(++given, paths.size())
                     << "a path handed out again",
                 FileError);
}

}  // namespace
}  // namespace velmara
