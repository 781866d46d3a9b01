/*
 * Sets up a temporary tree with source, output and profile directories, runs the controller over
 * it and checks the result by content. Page() stores each source with the output it must give,
 * Guard() then takes the baseline, Run() performs the run, and CheckOutcome() matches the recorded
 * screen events and the files found against the stored pages. The order matters: pages written
 * after Guard() would show up as changes.
 */
#include "TreeRunFixture.h"

#include <sys/stat.h>

#include "OutputFiles.h"
#include "PathParts.h"
#include "RunTexts.h"

namespace velmara::test {

// The directories are made first because the profile lies inside one of them. The controller is
// handed the application and the screen, and the member order destroys it before both.
TreeRunFixture::TreeRunFixture() {
    mkdir(work.c_str(), 0755);
    mkdir(out.c_str(), 0755);
    mkdir(config.c_str(), 0755);
    chmod(dir.Path().c_str(), 0755);  // for the tests whose run gives up root rights
    WriteFile(profile, "[Regist]\nSubDir=1\nDirStructure=1\nOutDir=" + out + "\n");
    app = std::make_unique<Application>(profile);
    run = std::make_unique<RunController>(*app, screen);
    screen.switches.m_strDir = work;
    screen.switches.m_strFileName = "*.htm";
}

// The paths are built without the trailing slash of `work` and `out`, because RemoveTree takes the
// part after the last slash as the name.
TreeRunFixture::~TreeRunFixture() {
    // Trees deeper than PATH_MAX are beyond the temporary directory's own removal.
    RemoveTree(dir / "work");
    RemoveTree(dir / "out");
}

void TreeRunFixture::OnPump(std::function<void()> pump) { screen.pump = std::move(pump); }

// The filler lines come out joined: two lines give 200 times "x" without a break.
std::string TreeRunFixture::ExpectedOutput(const std::string& word, int fillerLines) {
    return "\r\n\r\n" + word + "\r\n\r\n" + std::string(100 * fillerLines, 'x');
}

// The word's number is the count of pages so far, so words stay distinct as long as each path is
// written once.
void TreeRunFixture::Page(const std::string& path, int fillerLines) {
    MakeDirectories(std::string(WithoutTrailingSlash(DirectoryWithSlashOf(path))));
    const std::string word = "page" + std::to_string(pages.size());
    std::string text = "<p>" + word + "</p>\n";
    for (int i = 0; i < fillerLines; ++i) text += std::string(100, 'x') + "\n";
    WriteFileAt(path, text);
    pages[path] = ExpectedOutput(word, fillerLines);
}

void TreeRunFixture::Guard(std::vector<std::string> alsoAllowed) {
    alsoAllowed.push_back(dir / "out");
    alsoAllowed.push_back(config);
    m_guard = std::make_unique<TreeGuard>(dir.Path(), std::move(alsoAllowed));
}

// A failed ASSERT leaves only this method; the test itself goes on.
void TreeRunFixture::Run() {
    run->OnStartRun();
    const std::vector<std::string> line1 = screen.Of("line1");
    ASSERT_FALSE(line1.empty());
    EXPECT_EQ(line1.back(), text::kRunEnded);
    EXPECT_EQ(screen.Of("line2").back(), "");
    EXPECT_EQ(screen.Of("caption").back(), text::kDeleteCaption);
    EXPECT_EQ(app->running, 0);
    EXPECT_TRUE(run->m_fileList.Empty());
}

std::set<std::string> TreeRunFixture::CheckOutcome() {
    // Reports belong to the file whose conversion the status line last announced.
    std::set<std::string> reported;
    std::string current;
    for (const auto& [kind, text] : screen.events) {
        // The frame takes 2 characters in front and 5 behind: "[ /t/a.htm ]==>" has 15, so the 8
        // from index 2 are the path.
        if (kind == "line1" && text.starts_with("[ ") && text.ends_with(" ]==>"))
            current = text.substr(2, text.size() - 7);
        if (kind == "fileerror" || kind == "notconverted") reported.insert(current);
        if (kind == "notlisted") {
            // The error number follows the last "|", so a directory name may contain that
            // character itself.
            const std::string below = text.substr(0, text.rfind('|')) + "/";
            for (const auto& [source, expected] : pages)
                if (source.starts_with(below)) reported.insert(source);
        }
    }

    std::map<std::string, int> outputsOf;  // expected output to how many files hold it
    const std::map<std::string, std::string> outputs = FilesBelow(dir / "out");
    for (const auto& [path, bytes] : outputs) ++outputsOf[bytes];
    for (const auto& [source, expected] : pages) {
        const int count = outputsOf.count(expected) ? outputsOf[expected] : 0;
        // A reported page may have no output, a partial one or a complete one, so its count is not
        // checked.
        if (reported.count(source)) continue;
        EXPECT_EQ(count, 1) << source << ": neither converted once nor reported";
    }
    std::set<std::string> complete;
    for (const auto& [source, expected] : pages) complete.insert(expected);
    for (const auto& [path, bytes] : outputs) {
        // An empty output file is the beginning of any text, so it is explained as soon as one
        // page is reported.
        bool explained = complete.count(bytes) != 0;
        for (const std::string& source : reported)
            explained = explained || (pages.count(source) && pages[source].starts_with(bytes));
        EXPECT_TRUE(explained) << path << " is no output of any page";
    }
    return reported;
}

}  // namespace velmara::test
