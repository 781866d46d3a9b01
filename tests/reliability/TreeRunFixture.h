#pragma once
// A button run over a real tree of pages, through the run controller and a recording screen:
// the whole tree below the current directory, each output keeping its place below the output
// directory. A guard watches everything outside the output and profile directories.
//
// Each page holds a word of its own, so its output is known by its content wherever the naming
// put it. After a run, every page must have exactly one complete output or be named by a
// failure report (of its own, or of a directory above it that could not be listed), and every
// other output must be the beginning of a reported page's output.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Application.h"
#include "RecordingScreen.h"
#include "RunController.h"
#include "TempDir.h"
#include "TreeGuard.h"

namespace velmara::test {

// The recording screen, also recording the directories a walk could not list.
class ReportingScreen : public RecordingScreen {
public:
    void ReportNotListed(std::string_view directory, int error) override {
        events.emplace_back("notlisted", std::string(directory) + "|" + std::to_string(error));
        if (onEvent) onEvent("notlisted");
    }
};

class TreeRunFixture : public ::testing::Test {
protected:
    TreeRunFixture();
    ~TreeRunFixture() override;

    // Writes a page at `path` (directories made as needed), with `fillerLines` lines of text
    // after its word; remembers the output it must give.
    void Page(const std::string& path, int fillerLines = 0);
    // Starts watching: from now on only the output and profile directories may change, and
    // the paths `alsoAllowed`.
    void Guard(std::vector<std::string> alsoAllowed = {});
    // Runs `pump` for every message the run pumps.
    void OnPump(std::function<void()> pump);
    // The run button's run, with the end sequence checked.
    void Run();
    // The failures a run reported, by source path: the checks above, then the reported pages.
    std::set<std::string> CheckOutcome();
    // What the guard saw outside the output and profile directories.
    std::vector<std::string> Changes() {
        return m_guard ? m_guard->Changes() : std::vector<std::string>{};
    }

    SettingsStore& Settings() { return app->Settings(); }
    static std::string ExpectedOutput(const std::string& word, int fillerLines);

    TempDir dir;
    const std::string work = dir / "work/";
    const std::string out = dir / "out/";
    const std::string config = dir / "config";
    const std::string profile = config + "/VELMARA.INI";
    std::unique_ptr<Application> app;
    ReportingScreen screen;
    std::unique_ptr<RunController> run;
    std::map<std::string, std::string> pages;  // source path to its expected output

private:
    std::unique_ptr<TreeGuard> m_guard;
};

}  // namespace velmara::test
