#include <gtest/gtest.h>

#include "NameBox.h"
#include "PathParts.h"

namespace velmara {
namespace {

TEST(PathParts, SplitAtTheLastSlash) {
    struct Case {
        const char* path;
        const char* file;
        const char* directory;
        const char* extension;
    } cases[] = {
        {"/work/Sub/index.htm", "INDEX.HTM", "/work/Sub/", "HTM"},
        {"index.htm", "INDEX.HTM", "", "HTM"},
        {"/work/README", "README", "/work/", ""},
        {"/work/.profile", ".PROFILE", "/work/", ""},
        {"/work/archive.tar.lzh", "ARCHIVE.TAR.LZH", "/work/", "LZH"},
        {"/work/dir.d/file", "FILE", "/work/dir.d/", ""},
        {"/work/", "", "/work/", ""},
        {"/", "", "/", ""},
        // 表 (0x95 0x5C): its second byte is a backslash, an ordinary byte here.
        {"/w/\x95\x5C/a\x95\x5C.htm", "A\x95\x5C.HTM", "/w/\x95\x5C/", "HTM"},
        // A Shift-JIS second byte that is an ASCII letter is not upper-cased.
        {"/w/\x83\x61x.htm", "\x83\x61X.HTM", "/w/", "HTM"},
        // UTF-8 names: a "/" after bytes that look like a Shift-JIS lead byte still separates.
        {"/w/\xE3\x81\x82/\xE3\x81\x82.txt", "\xE3\x81\x82.TXT", "/w/\xE3\x81\x82/", "TXT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithUpperFileName(FileNameOf(c.path)), c.file) << c.path;
        EXPECT_EQ(DirectoryWithSlashOf(c.path), c.directory) << c.path;
        EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
    }
}

TEST(PathParts, UpperFileNameAndTrailingSlash) {
    EXPECT_EQ(WithUpperFileName("/out/Sub/a.txt"), "/out/Sub/A.TXT");
    EXPECT_EQ(WithUpperFileName("a.b"), "A.B");
    EXPECT_EQ(WithoutTrailingSlash("/a/b/"), "/a/b");
    EXPECT_EQ(WithoutTrailingSlash("/a/b"), "/a/b");
    EXPECT_EQ(WithoutTrailingSlash("/"), "/");
}

TEST(NameBox, SortsWithoutRegardToCase) {
    NameBox box;
    for (const char* name : {"b.htm", "A.htm", "a.htm", "_x.htm", "C.HTM", "B.htm"}) box.Add(name);
    EXPECT_EQ(box.Names(),
              (std::vector<std::string>{"_x.htm", "A.htm", "a.htm", "B.htm", "b.htm", "C.HTM"}));
    box.Clear();
    EXPECT_TRUE(box.Empty());
}

}  // namespace
}  // namespace velmara
