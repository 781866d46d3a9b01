#pragma once
// A run controller over a real temporary tree, with a recording screen and a profile of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Application.h"
#include "RecordingScreen.h"
#include "RunController.h"
#include "TempDir.h"

namespace velmara::test {

// Whether this system has a file that opens but fails to read (/proc/self/mem), for the tests
// of read errors.
bool ReadErrorAvailable();

class RunFixture : public ::testing::Test {
protected:
    RunFixture();

    // Writes a small HTML file (directories made as needed) whose text is `word`.
    void Html(const std::string& path, const std::string& word = "alpha");
    void Dir(const std::string& path, unsigned mode = 0755);
    // Whether `path` holds a conversion of `word`: the word, no mark-up.
    static bool Converted(const std::string& path, const std::string& word = "alpha");
    // Runs `pump` for every message the run pumps.
    void OnPump(std::function<void()> pump);
    SettingsStore& Settings() { return app.Settings(); }

    TempDir dir;
    const std::string work = dir / "work/";
    const std::string out = dir / "out/";
    const std::string profile = dir / "VELMARA.INI";
    Application app{profile};
    RecordingScreen screen;
    RunController run{app, screen};
};

}  // namespace velmara::test
