/*
 * Checks which paths CExcludeList rejects by their extension, first with the built-in lists and
 * then with a hand-written [Exclude] section. The list is built from a SettingsStore, so the
 * second test writes the profile before it creates either object.
 */
#include <gtest/gtest.h>

#include "ExcludeList.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::TempDir;
using test::WriteFile;

class ExcludeListTest : public ::testing::Test {
protected:
    TempDir dir;
    // Uses `dir`, so it must stay declared after it: members are initialised in the order of their
    // declaration.
    std::string profile = dir / "VELMARA.INI";
};

TEST_F(ExcludeListTest, DefaultsInOrderAndMatches) {
    SettingsStore settings(profile);
    const CExcludeList list(settings);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{
                                  ".EXE", ".COM", ".DLL", ".SYS", ".DRV", ".VBX", ".OCX", ".BMP",
                                  ".GIF", ".JPG", ".PCX", ".TIF", ".PCD", ".ICO", ".AVI", ".MOV",
                                  ".WAV", ".HLP", ".LZH", ".ZIP", ".ARJ", ".ARC", ".SIT", ".CPT"}));
    // Case is ignored and the last extension decides: ARCHIVE.TAR.LZH is excluded through ".LZH".
    for (const char* path : {"/w/PHOTO.GIF", "/w/setup.exe", "/w/DOC.Zip", "/w/ARCHIVE.TAR.LZH"})
        EXPECT_TRUE(list.IsExcluded(path)) << path;
    // By the same rule x.exe.htm passes as ".htm", and the dot in the directory name a.exe does
    // not count.
    for (const char* path :
         {"/w/PAGE.HTM", "/w/README", "/w/.PROFILE", "/w/x.exe.htm", "/w/a.exe/readme"})
        EXPECT_FALSE(list.IsExcluded(path)) << path;
}

TEST_F(ExcludeListTest, HandEditedSection) {
    WriteFile(profile,
              "[Exclude]\nExec=0\nPict=2\nDataExt=.HTM|EXE|\nArcExt=||.BAK||\nUserExt=.tmp|.\n");
    SettingsStore settings(profile);
    const CExcludeList list(settings);
    // Exec off; Pict not 1 counts as off; the other lists as written, empty pieces dropped.
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{".HTM", "EXE", ".BAK", ".tmp", "."}));
    EXPECT_FALSE(list.IsExcluded("/w/setup.exe"));  // "EXE" without its dot never matches
    EXPECT_FALSE(list.IsExcluded("/w/a.gif"));
    EXPECT_TRUE(list.IsExcluded("/w/page.htm"));
    EXPECT_FALSE(list.IsExcluded("/w/page.html"));  // whole entries only
    EXPECT_TRUE(list.IsExcluded("/w/old.Bak"));
    EXPECT_TRUE(list.IsExcluded("/w/x.TMP"));
    EXPECT_TRUE(list.IsExcluded("/w/README"));  // no extension gives "."
}

}  // namespace
}  // namespace velmara
