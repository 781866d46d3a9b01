/*
 * Checks how directories are listed and described, mostly against real files, links and a pipe
 * made in a temporary directory. Wildcard matching is tried on bare strings first, then the names
 * and attribute bytes that a pattern brings back, and last the attributes of one path on its own.
 * Listings and single lookups are held to the same byte values, such as 0x10 for a directory and
 * 0x04 for a dangling link, so the two ways must agree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "DirectoryListing.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::TempDir;
using test::WriteFile;

// A final ".*" also fits a name without a dot, so "README" matches "README.*" while "READMEX" does
// not. "?" takes exactly one character, so "a?" refuses "a".
TEST(MatchesPattern, WindowsWildcards) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"index.htm", "*.htm", true},
        {"INDEX.HTM", "*.htm", true},
        {"index.html", "*.htm", false},
        {"index.html", "*.htm?", true},
        {"README", "*.*", true},
        {"a.b.c", "*.*", true},
        {"README", "README.*", true},
        {"README.TXT", "readme.*", true},
        {"READMEX", "README.*", false},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"abc", "*b*", true},
        {"", "*", true},
        {"x", "", false},
        // A two-byte character is one character for "?" and is never case-folded.
        {"\x95\x5C.htm", "?.htm", true},
        {"\x83\x41.htm", "\x83\x61.htm", false},
        {"\x83\x41.htm", "\x83\x41.HTM", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
}

// Keyed by name because a directory is read in no fixed order; the map makes the comparison
// independent of it.
std::map<std::string, unsigned char> Listed(const std::string& pattern) {
    std::map<std::string, unsigned char> result;
    for (const DirEntry& e : ListDirectory(pattern)) result[e.name] = e.attributes;
    return result;
}

TEST(ListDirectory, AttributeBytes) {
    TempDir dir;
    WriteFile(dir / "plain.htm", "x");
    WriteFile(dir / "locked.htm", "x");
    chmod((dir / "locked.htm").c_str(), 0444);
    WriteFile(dir / ".hidden", "x");
    WriteFile(dir / ".hidden-locked", "x");
    chmod((dir / ".hidden-locked").c_str(), 0444);
    mkdir((dir / "sub").c_str(), 0755);
    mkdir((dir / "ro").c_str(), 0555);
    mkdir((dir / ".git").c_str(), 0755);
    mkfifo((dir / "pipe").c_str(), 0644);
    symlink("missing", (dir / "dangling").c_str());
    symlink("sub", (dir / "tosub").c_str());
    symlink("plain.htm", (dir / "tofile").c_str());

    // Bits add up: a leading dot gives 0x02 and a mode without write bits 0x01, so
    // ".hidden-locked" is 0x03. A link takes its target's byte; without a target it gets 0x04, as
    // the pipe does.
    const std::map<std::string, unsigned char> expected = {
        {".", 0x10},          {"..", 0x10},       {"plain.htm", 0x00},
        {"locked.htm", 0x01}, {".hidden", 0x02},  {".hidden-locked", 0x03},
        {"sub", 0x10},        {"ro", 0x10},       {".git", 0x10},
        {"pipe", 0x04},       {"dangling", 0x04}, {"tosub", 0x10},
        {"tofile", 0x00},
    };
    EXPECT_EQ(Listed(dir / "*.*"), expected);
    // A directory is 0x10 alone: neither its mode nor its name sets another bit on it.
    EXPECT_EQ(Listed(dir / "ro/*.*"),
              (std::map<std::string, unsigned char>{{".", 0x10}, {"..", 0x10}}));
}

TEST(ListDirectory, PatternAndMissingDirectory) {
    TempDir dir;
    WriteFile(dir / "a.htm", "x");
    WriteFile(dir / "B.HTM", "x");
    WriteFile(dir / "c.html", "x");
    std::vector<std::string> names;
    for (const DirEntry& e : ListDirectory(dir / "*.htm")) names.push_back(e.name);
    // Byte order puts "B.HTM" (0x42) before "a.htm" (0x61).
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.HTM", "a.htm"}));
    EXPECT_TRUE(ListDirectory(dir / "none/*.*").empty());
    // A file in the directory's place gives an empty list, as a missing directory does.
    EXPECT_TRUE(ListDirectory(dir / "a.htm/*.*").empty());
}

TEST(ListDirectory, RootHasNoDotDot) {
    const auto root = Listed("/*.*");
    EXPECT_EQ(root.count("."), 1u);
    EXPECT_EQ(root.count(".."), 0u);
}

TEST(AttributesOf, FollowsLinksAndNamesDirectories) {
    TempDir dir;
    WriteFile(dir / "f", "x");
    mkdir((dir / "ro").c_str(), 0555);
    symlink("ro", (dir / "link").c_str());
    symlink("gone", (dir / "dangling").c_str());
    // No expected byte is 0xFF, so a first call that succeeds without setting it is noticed.
    unsigned char a = 0xFF;
    ASSERT_TRUE(AttributesOf(dir / "f", a));
    EXPECT_EQ(a, 0x00);
    ASSERT_TRUE(AttributesOf(dir / "ro/", a));
    EXPECT_EQ(a, 0x10);
    ASSERT_TRUE(AttributesOf(dir / "link", a));
    EXPECT_EQ(a, 0x10);
    ASSERT_TRUE(AttributesOf(dir / "dangling", a));
    EXPECT_EQ(a, 0x04);
    ASSERT_TRUE(AttributesOf("/", a));
    EXPECT_EQ(a, 0x10);
    // A dangling link is still an entry and succeeds above; a name that is not there fails.
    EXPECT_FALSE(AttributesOf(dir / "none", a));
}

}  // namespace
}  // namespace velmara
