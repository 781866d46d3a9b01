/*
 * Checks that PlanButtonRun foretells a real run. Each case builds a fresh tree, takes the plan,
 * then runs OnStartRun over the same tree and settings and compares the source and output pairs.
 * The plan has to come first, since the run's own outputs would then be in the way of its names. A
 * second test covers settings for which planning throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "OutputFiles.h"
#include "PathParts.h"
#include "RecordingScreen.h"
#include "RunController.h"
#include "RunPlan.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::FileExists;
using test::WriteFile;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Every file below `dir`, by path.
std::set<std::string> FilesBelow(const std::string& dir) {
    std::set<std::string> files;
    // The recursive iterator throws on a missing directory, so an absent one gives an empty set
    // here.
    if (!std::filesystem::exists(dir)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.insert(entry.path().string());
    return files;
}

void Page(const std::string& path) {
    MakeDirectories(std::string(WithoutTrailingSlash(DirectoryWithSlashOf(path))));
    WriteFile(path, "<p>page</p>\n");
}

struct Key {
    const char* section;
    const char* key;
    const char* value;
};

// The plan of a tree whose names collide once shortened, with an earlier output in the way, is
// what the run then converts, name for name and in order; the plan itself writes nothing.
TEST(RunPlan, IsWhatTheRunConverts) {
    const std::vector<std::vector<Key>> cases = {
        {{"Regist", "SubDir", "1"}},
        {{"Regist", "SubDir", "1"}, {"Regist", "DirStructure", "1"}},
        {{"Regist", "SubDir", "1"}, {"Extended", "KeepNames", "1"}},
        {{"Regist", "SubDir", "1"}, {"Regist", "Mode", "2"}},
        {{"Regist", "SubDir", "1"}, {"Regist", "DirStructure", "1"}, {"Regist", "Ext", "md"}},
        {{"Regist", "SubDir", "1"}, {"Regist", "Mode", "1"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        test::TempDir dir;
        const std::string work = dir / "work/", out = dir / "out/";
        // In a flat run Sub/page.htm, Sub/deeper/page.htm and other/PAGE.htm compete for one
        // output name, while notes.txt does not match *.htm and stays out.
        for (const char* name :
             {"index.htm", "blog.site.com.atom.htm", "blog.site.com.htm", "blog.htm",
              "Sub/page.htm", "Sub/deeper/page.htm", "other/PAGE.htm", "notes.txt"})
            Page(work + name);
        MakeDirectories(dir / "out");
        WriteFile(dir / "out/BLOG.TXT", "earlier");
        Application app(dir / "absent.ini");
        app.Settings().SetRunValue("Regist", "OutDir", out);
        for (const Key& key : cases[i]) app.Settings().SetRunValue(key.section, key.key, key.value);

        // The snapshot takes in the whole temporary directory, so a profile written at absent.ini
        // would show up as well as an output.
        const std::set<std::string> before = FilesBelow(dir.Path());
        const RunPlan plan = PlanButtonRun(app, {work, "*.htm", false});
        EXPECT_EQ(FilesBelow(dir.Path()), before);
        EXPECT_TRUE(plan.problems.empty());
        // An empty plan would equal a run that converted nothing, and the comparison below would
        // prove nothing.
        ASSERT_FALSE(plan.files.empty());

        test::RecordingScreen screen;
        screen.switches.m_strDir = work;
        screen.switches.m_strFileName = "*.htm";
        RunController run(app, screen);
        run.m_bStoreFormState = 0;
        run.OnStartRun();
        Pairs converted;
        for (const auto& outcome : screen.outcomes) {
            converted.emplace_back(outcome.source, outcome.output);
            EXPECT_TRUE(FileExists(outcome.output)) << outcome.output;
        }
        // Vector equality also checks the order, so the same pairs in another sequence fail.
        EXPECT_EQ(plan.files, converted);
    }
}

TEST(RunPlan, RefusesWhatTheRunRefuses) {
    test::TempDir dir;
    Page(dir / "work/a.htm");
    Application app(dir / "absent.ini");
    // The page above matches the mask, so the throw is tied to this setting and not to an empty
    // directory.
    app.Settings().SetRunValue("Regist", "Partial", "1");
    EXPECT_THROW(PlanButtonRun(app, {dir / "work/", "*.htm", false}), std::invalid_argument);
}

}  // namespace
}  // namespace velmara
