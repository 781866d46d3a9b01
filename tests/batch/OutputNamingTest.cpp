#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "OutputFiles.h"
#include "OutputNaming.h"
#include "PathParts.h"
#include "RecordingScreen.h"
#include "RunTexts.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::FileExists;
using test::RecordingScreen;
using test::TempDir;
using test::WriteFile;

// stat follows links, so a link to a directory counts as a directory, and a dangling one does not.
bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class OutputNamingTest : public ::testing::Test {
protected:
    OutputNamingTest() {
        mkdir(work.c_str(), 0755);
        mkdir(out.c_str(), 0755);
    }
    // A flat name for the source `work` + `name`, as a run asks for it.
    std::string Flat(const std::string& name) {
        return naming.MakeOutputName(FileNameOf(work + name), work);
    }
    std::string Tree(const std::string& relative, bool timeRename = false) {
        return naming.MakeTreeOutputName(work + relative, work, timeRename);
    }
    void Source(const std::string& relative) {
        MakeDirectories(std::string(WithoutTrailingSlash(DirectoryWithSlashOf(work + relative))));
        WriteFile(work + relative, "<p>x</p>\n");
    }

    TempDir dir;
    const std::string work = dir / "Work/";
    const std::string out = dir / "Out/";
    SettingsStore settings{dir / "VELMARA.INI"};
    RecordingScreen screen;
    // Built from `settings` and `screen`, so it must stay declared after both.
    OutputNaming naming{settings, screen};
};

// A number takes the place of the extension: with INDEX.TXT taken the name becomes INDEX.000, and
// with that taken too, INDEX.001.
TEST_F(OutputNamingTest, FlatNameAndNumbering) {
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.TXT");
    WriteFile(work + "INDEX.TXT", "");
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.000");
    WriteFile(work + "INDEX.000", "");
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.001");
    // Only the first dot counts; a name without one gets it added.
    EXPECT_EQ(Flat("a.b.htm"), work + "A.TXT");
    EXPECT_EQ(Flat("README"), work + "README.TXT");
    // The extension setting is written without its dot and upper-cased into the name.
    settings.PutString(setting::kExt, "doc");
    settings.PutString(setting::kOutDir, out);
    EXPECT_EQ(Flat("index.htm"), out + "INDEX.DOC");
    // An output directory without its "/" is joined as it stands.
    settings.PutString(setting::kOutDir, dir / "Out");
    EXPECT_EQ(Flat("index.htm"), dir / "OutINDEX.DOC");
    EXPECT_TRUE(screen.events.empty());
}

// A directory, a file with an empty base name and a dangling link each block the name. The link
// would look free to a test that follows it, because its target is missing.
TEST_F(OutputNamingTest, EveryKindOfEntryTakesTheName) {
    mkdir((work + "A.TXT").c_str(), 0755);
    WriteFile(work + ".TXT", "");
    symlink("missing", (work + "B.TXT").c_str());
    EXPECT_EQ(Flat("a.htm"), work + "A.000");
    EXPECT_EQ(Flat(".htm"), work + ".000");
    EXPECT_EQ(Flat("b.htm"), work + "B.000");
}

TEST_F(OutputNamingTest, AllNumbersTaken) {
    WriteFile(work + "INDEX.TXT", "");
    // Takes all 1000 numbers from 000 to 999, besides INDEX.TXT itself.
    for (int n = 0; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "INDEX.%03d", n);
        WriteFile(work + name, "");
    }
    // An empty name is how the caller learns that no name was found; the user gets a beep and a
    // message.
    EXPECT_EQ(Flat("index.htm"), "");
    EXPECT_EQ(screen.events,
              (decltype(screen.events){
                  {"beep", ""},
                  {"message", "Velmara for Win32|" + std::string(text::kNumberingFailed)}}));
    // The next file searches from 000 again.
    unlink((work + "INDEX.005").c_str());
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.005");
}

// Mode 2 overwrites and mode 1 asks; other values number the file.
TEST_F(OutputNamingTest, CollisionPolicies) {
    WriteFile(work + "INDEX.TXT", "");
    WriteFile(work + "INDEX.DOC", "");
    settings.PutInt(setting::kMode, 2);
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.TXT");
    settings.PutInt(setting::kMode, 5);  // any other value numbers
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.000");

    settings.PutInt(setting::kMode, 1);
    EXPECT_EQ(Flat("free.htm"), work + "FREE.TXT");  // asked only when taken
    EXPECT_TRUE(screen.Of("exists").empty());
    // One answer for each of the four calls below, in order. The last one lies outside the named
    // actions and must act like numbering.
    screen.existAnswers = {{ExistingFileAction::kNewExtension, "doc", 0},
                           {ExistingFileAction::kOverwrite, "", 0},
                           {ExistingFileAction::kNumber, "", 0},
                           {static_cast<ExistingFileAction>(9), "", 0}};
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.DOC");  // not tested, so overwritten
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.TXT");
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.000");
    EXPECT_EQ(Flat("index.htm"), work + "INDEX.000");
    // The question names the wanted file each time, whatever answer came before.
    EXPECT_EQ(screen.Of("exists"), std::vector<std::string>(4, work + "INDEX.TXT"));
}

TEST_F(OutputNamingTest, DoNotAskAgainHoldsForTheRestOfTheRun) {
    WriteFile(work + "A.TXT", "");
    WriteFile(work + "B.TXT", "");
    settings.PutInt(setting::kMode, 1);
    const PathList noFiles;
    naming.BeginRun(noFiles);
    // The 1 in the first answer is the "do not ask again" mark. The second answer must stay unused
    // until the second run, where it numbers B.TXT.
    screen.existAnswers = {{ExistingFileAction::kOverwrite, "", 1},
                           {ExistingFileAction::kNumber, "", 0}};
    EXPECT_EQ(Flat("a.htm"), work + "A.TXT");
    EXPECT_EQ(Flat("b.htm"), work + "B.TXT");  // overwritten without asking
    EXPECT_EQ(screen.Of("exists"), std::vector<std::string>{work + "A.TXT"});
    naming.BeginRun(noFiles);  // a new run asks again
    EXPECT_EQ(Flat("b.htm"), work + "B.000");
    EXPECT_EQ(screen.Of("exists").size(), 2u);
}

// A file of the run is never chosen as an output, whatever the collision mode says: writing over
// it would destroy a source, perhaps one still to be converted.
TEST_F(OutputNamingTest, NeverOntoARunFile) {
    Source("INDEX.HTM");
    Source("A.HTM");
    Source("A.TXT");
    // Its name is not in the list of the run but it leads to A.TXT, which is, so comparing names
    // alone would miss it.
    symlink((work + "A.TXT").c_str(), (work + "LINK.TXT").c_str());
    Source("LINK.HTM");
    const std::vector<std::string> paths = {work + "INDEX.HTM", work + "A.HTM", work + "A.TXT",
                                            work + "LINK.HTM"};
    PathList files;
    files.Assign(paths.begin(), paths.end());
    naming.BeginRun(files);
    // Overwriting is set on purpose: without the rule for run files, the next three names would be
    // returned as they are.
    settings.PutInt(setting::kMode, 2);
    settings.PutString(setting::kExt, "HTM");
    EXPECT_EQ(Flat("INDEX.HTM"), work + "INDEX.000");  // the source itself
    settings.PutString(setting::kExt, "TXT");
    EXPECT_EQ(Flat("A.HTM"), work + "A.000");        // another file of the run
    EXPECT_EQ(Flat("LINK.HTM"), work + "LINK.000");  // a link to one
    settings.PutInt(setting::kMode, 1);
    EXPECT_EQ(Flat("A.HTM"), work + "A.000");  // not even asked
    EXPECT_TRUE(screen.Of("exists").empty());
    // The new extension of the dialog may not land on a run file either.
    WriteFile(work + "INDEX.TXT", "");
    // INDEX.TXT is no run file, so the question is asked. The answer "htm" leads to INDEX.HTM, the
    // source, and the name falls back to a number.
    screen.existAnswers = {{ExistingFileAction::kNewExtension, "htm", 0}};
    EXPECT_EQ(Flat("INDEX.HTM"), work + "INDEX.000");
    EXPECT_EQ(screen.Of("exists"), std::vector<std::string>{work + "INDEX.TXT"});
}

// Directory names keep their case and only the file name is upper-cased. Missing directories below
// the output directory are made as part of the naming.
TEST_F(OutputNamingTest, TreeKeepsTheSourcePlace) {
    settings.PutString(setting::kOutDir, out);
    Source("Sub/Deep/a.htm");
    EXPECT_EQ(Tree("Sub/Deep/a.htm"), out + "Sub/Deep/A.TXT");
    EXPECT_TRUE(IsDirectory(out + "Sub/Deep"));
    EXPECT_EQ(Tree("README"), out + "README.TXT");
    // Flat naming cuts at the first dot, where a.b.htm gives A.TXT; tree naming cuts at the last,
    // so X.TAR stays.
    EXPECT_EQ(Tree("Sub/x.tar.gz"), out + "Sub/X.TAR.TXT");  // the last dot here
    WriteFile(out + "Sub/Deep/A.TXT", "");
    EXPECT_EQ(Tree("Sub/Deep/a.htm"), out + "Sub/Deep/A.000");
    // Directories are made even for a name that then cannot be settled.
    settings.PutInt(setting::kMode, 1);
    screen.existAnswers = {{ExistingFileAction::kNumber, "", 0}};
    EXPECT_EQ(Tree("New/a.htm"), out + "New/A.TXT");
    EXPECT_TRUE(IsDirectory(out + "New"));
}

// A source outside the current directory gets just its file name in the output directory. That
// covers another absolute path, ".." in different places and a bare relative name.
TEST_F(OutputNamingTest, TreeNeverLeavesTheOutputDirectory) {
    settings.PutString(setting::kOutDir, out);
    const std::string elsewhere = dir / "Elsewhere/page.htm";
    EXPECT_EQ(naming.MakeTreeOutputName(elsewhere, work, false), out + "PAGE.TXT");
    EXPECT_EQ(Tree("../Elsewhere/page.htm"), out + "PAGE.TXT");
    // Sub and the first ".." cancel out, and the second ".." leaves the current directory.
    EXPECT_EQ(Tree("Sub/../../x.htm"), out + "X.TXT");
    // This path is the beginning of the current directory's own path, so the comparison has to
    // cope with a source shorter than what it is compared with.
    EXPECT_EQ(naming.MakeTreeOutputName(dir / "W", work, false), out + "W.TXT");  // shorter
    EXPECT_EQ(naming.MakeTreeOutputName("page.htm", work, false), out + "PAGE.TXT");
    EXPECT_FALSE(FileExists(dir / "Elsewhere"));
}

TEST_F(OutputNamingTest, TimeRenaming) {
    settings.PutString(setting::kOutDir, out);
    // The last two digits move to the front: 12 31 96 becomes 96 12 31. The name must be exactly
    // six digits, so 12AB96 and 1231966 below stay as they are.
    EXPECT_EQ(Tree("123196/a.htm", true), out + "961231/A.TXT");
    EXPECT_TRUE(IsDirectory(out + "961231"));
    EXPECT_EQ(Tree("123196/a.htm", false), out + "123196/A.TXT");
    EXPECT_EQ(Tree("12AB96/a.htm", true), out + "12AB96/A.TXT");
    EXPECT_EQ(Tree("1231966/a.htm", true), out + "1231966/A.TXT");

    settings.PutInt(setting::kNoExtChange, 1);
    settings.PutInt(setting::kMode, 1);
    // An existing file under the kept extension, with mode 1 set, shows that this case goes past
    // the question.
    WriteFile(out + "961231/A.HTM", "old");
    EXPECT_EQ(Tree("123196/a.htm", true), out + "961231/A.HTM");  // overwritten, not asked
    EXPECT_EQ(Tree("a.htm", true), out + "A.HTM");  // too short to hold a date: kept too
    // No date stands at its start, as with 12AB96 in the next call, so it takes the usual
    // extension.
    EXPECT_EQ(Tree("index.htm", true), out + "INDEX.TXT");
    EXPECT_EQ(Tree("12AB96/a.htm", true), out + "12AB96/A.TXT");
    EXPECT_EQ(Tree("123196/a.htm", false), out + "123196/A.TXT");  // no effect without TIME
    EXPECT_TRUE(screen.Of("exists").empty());
    // With the output in the current directory the extension is never kept.
    settings.PutString(setting::kOutDir, "");
    EXPECT_EQ(Tree("123196/a.htm", true), work + "961231/A.TXT");
}

TEST_F(OutputNamingTest, KeptExtensionNeverOntoTheSource) {
    // The output directory is the current one under another name.
    symlink(work.c_str(), (dir / "Alias").c_str());
    // Alias/A.HTM and Work/A.HTM differ as text but are the same file, so only a check of the file
    // itself can tell that the output would land on the source.
    settings.PutString(setting::kOutDir, dir / "Alias/");
    settings.PutInt(setting::kNoExtChange, 1);
    Source("A.HTM");
    PathList files;
    files.Add(work + "A.HTM");
    naming.BeginRun(files);
    EXPECT_EQ(Tree("A.HTM", true), dir / "Alias/A.TXT");
    Source("B.HTM");
    EXPECT_EQ(Tree("B.HTM", true), dir / "Alias/B.HTM");  // not a file of this run
}

// Each source name with the settings of its run, and the output name; files named in `taken`
// exist before the name is made. Tree cases keep the source's place below the work directory.
TEST_F(OutputNamingTest, KeepNames) {
    struct Case {
        const char* source;
        int keepNames;  // -1: no key at all
        const char* ext;
        bool tree;
        std::vector<std::string> taken;
        const char* output;
    } cases[] = {
        // Off (no key, or 0): every name as the classic naming makes it.
        {"blog.kabu-navi.com.atom.xml", -1, "TXT", false, {}, "BLOG.TXT"},
        {"blog.kabu-navi.com.xml", 0, "TXT", false, {"BLOG.TXT"}, "BLOG.000"},
        {"Sub/Page.Atom.xml", 0, "TXT", true, {}, "Sub/PAGE.ATOM.TXT"},
        // On: only the last extension is replaced, by the extension as written, case kept.
        {"blog.kabu-navi.com.atom.xml", 1, "txt", false, {}, "blog.kabu-navi.com.atom.txt"},
        {"blog.kabu-navi.com.xml", 1, "txt", false, {}, "blog.kabu-navi.com.txt"},
        {"blog.kabu-navi.com.atom.xml", 1, "TXT", false, {}, "blog.kabu-navi.com.atom.TXT"},
        {"README", 1, "txt", false, {}, "README.txt"},
        {".htaccess", 1, "txt", false, {}, ".htaccess.txt"},
        // 表 (0x95 0x5C) and a Shift-JIS second byte that is a letter stay as they are.
        {"\x95\x5C\x83\x61.Html", 1, "txt", false, {}, "\x95\x5C\x83\x61.txt"},
        // A taken name is numbered in place of the extension, the case still kept.
        {"Blog.Atom.xml", 1, "txt", false, {"Blog.Atom.txt"}, "Blog.Atom.000"},
        {"Blog.Atom.xml", 1, "txt", false, {"Blog.Atom.txt", "Blog.Atom.000"}, "Blog.Atom.001"},
        // Tree naming keeps the directories and the name.
        {"Sub/Deep/Feed.Atom.xml", 1, "txt", true, {}, "Sub/Deep/Feed.Atom.txt"},
        {"Sub/Feed.xml", 1, "txt", true, {"Sub/Feed.txt"}, "Sub/Feed.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir caseDir;
        settings.PutString(setting::kOutDir, caseDir / "");
        if (c.keepNames >= 0) settings.PutInt(setting::kKeepNames, c.keepNames);
        settings.PutString(setting::kExt, c.ext);
        for (const std::string& name : c.taken) {
            MakeDirectories(
                std::string(WithoutTrailingSlash(DirectoryWithSlashOf(caseDir / name))));
            WriteFile(caseDir / name, "");
        }
        const std::string output = c.tree ? Tree(c.source) : Flat(c.source);
        EXPECT_EQ(output, caseDir / c.output);
        EXPECT_EQ(c.tree ? naming.OverwriteTreeName(work + c.source, work, false)
                         : naming.OverwriteName(c.source, work),
                  caseDir / (c.taken.empty() ? c.output : c.taken.front()));
    }
}

TEST_F(OutputNamingTest, KeptNamesAskForANewExtension) {
    settings.PutString(setting::kOutDir, out);
    settings.PutInt(setting::kKeepNames, 1);
    settings.PutInt(setting::kMode, 1);
    WriteFile(out + "Feed.Atom.TXT", "");
    screen.existAnswers = {{ExistingFileAction::kNewExtension, "Doc", 0}};
    EXPECT_EQ(Flat("Feed.Atom.xml"), out + "Feed.Atom.Doc");
    EXPECT_EQ(screen.Of("exists"), std::vector<std::string>{out + "Feed.Atom.TXT"});
}

// The result is 0 for an empty path or the root and 1 for the others, whether the directories were
// made, were there before or could not be made. A caller that must know has to look at the disk,
// as this test does.
TEST(MakeDirectories, MakesMissingParents) {
    TempDir dir;
    EXPECT_EQ(MakeDirectories(""), 0);
    EXPECT_EQ(MakeDirectories("/"), 0);
    EXPECT_EQ(MakeDirectories(dir / "a/b/c"), 1);
    EXPECT_TRUE(IsDirectory(dir / "a/b/c"));
    EXPECT_EQ(MakeDirectories(dir / "a/b/c"), 1);
    WriteFile(dir / "f", "");
    EXPECT_EQ(MakeDirectories(dir / "f/g"), 1);  // not reported
    EXPECT_FALSE(FileExists(dir / "f/g"));
}

}  // namespace
}  // namespace velmara
