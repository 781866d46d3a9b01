#include "RunCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Application.h"
#include "DirectoryListing.h"
#include "Flags.h"
#include "Interrupt.h"
#include "RunController.h"
#include "RunWorkers.h"
#include "SjisText.h"
#include "TerminalScreen.h"

namespace velmara {

namespace {

std::string WorkingDirectory() {
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    if (!cwd) throw UsageError("cannot tell the working directory");
    return cwd.get();
}

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// The current directory of a run: DIR resolved to the directory it names.
std::string CurrentDirectory(const CommandLine& cl) {
    const std::string dir = cl.operands.empty() ? "." : cl.operands.front();
    std::unique_ptr<char, decltype(&std::free)> real(realpath(dir.c_str(), nullptr), &std::free);
    unsigned char attributes = 0;
    if (!real || !AttributesOf(real.get(), attributes) || !(attributes & kAttrDirectory))
        throw UsageError("no directory " + dir);
    return WithSlash(real.get());
}

// The directory list's items for --select, in the list's order: "[NAME]" for a subdirectory
// the list shows (a plain directory, attribute byte exactly 0x10), "[..]" for "..".
std::vector<std::string> SelectedItems(const CommandLine& cl, const std::string& currentDir) {
    std::vector<std::string> items;
    for (const std::string& name : cl.selected) {
        unsigned char attributes = 0;
        if (name != ".." &&
            (name.find('/') != std::string::npos || name == "." ||
             !AttributesOf(currentDir + name, attributes) || attributes != kAttrDirectory))
            throw UsageError("--select " + name + ": no such subdirectory in the list");
        items.push_back("[" + name + "]");
    }
    std::sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        const int byCase = CompareNoCase(a, b);
        return byCase != 0 ? byCase < 0 : a < b;
    });
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

// The form as the window would start, with the options given in the store's run-only layer.
void SetUpForm(RunController& run, TerminalScreen& screen, const CommandLine& cl,
               SettingsStore& settings) {
    run.m_bStoreFormState = 0;
    FormSwitches& form = screen.switches;
    form.m_bTimeMode = IsOn(settings.GetInt(setting::kTimeMode));
    form.m_bConv2Norm = IsOn(settings.GetInt(setting::kConv2Norm));
    if (cl.mmddyy && !IsOn(form.m_bTimeMode))
        throw UsageError("--mmddyy needs the TIME mode (--time-mode)");
    // The MMDDYY box is only available in the TIME mode.
    form.m_bTimeRenDir = IsOn(form.m_bTimeMode) && IsOn(settings.GetInt(setting::kTimeRenDir));
    form.m_bEnglish = cl.english ? 1 : 0;
    if (cl.english) form.m_strColumns = std::to_string(*cl.english);
    if (cl.dryRun) run.SetDryRun();
    run.m_bUpdate = cl.update ? 1 : 0;
    if (cl.jobs) run.SetJobs(*cl.jobs == 0 ? RunWorkers::ProcessorsAvailable() : *cl.jobs);
}

int ExitStatus(const TerminalScreen& screen) {
    return ExitStatusAfterSignal(screen.Failed() > 0 ? 1 : 0);
}

}  // namespace

int RunButtonCommand(const CommandLine& cl, Application& app) {
    SettingsStore& settings = app.Settings();
    const std::string currentDir = CurrentDirectory(cl);
    TerminalScreen screen(settings, cl, SelectedItems(cl, currentDir));
    RunController run(app, screen);
    SetUpForm(run, screen, cl, settings);
    screen.switches.m_strDir = currentDir;
    screen.switches.m_strFileName =
        cl.pattern ? *cl.pattern : settings.GetString(setting::kFileName);
    // The refusal shows its message; for a script it is a usage error.
    const bool refused = run.NoSubdirectorySelected();
    StopOnInterrupt(screen);
    run.OnStartRun();
    screen.Finish();
    if (refused) return 2;
    screen.Summarize();
    return ExitStatus(screen);
}

int RunFilesCommand(const CommandLine& cl, Application& app) {
    SettingsStore& settings = app.Settings();
    const std::string cwd = WithSlash(WorkingDirectory());
    TerminalScreen screen(settings, cl, {});
    RunController run(app, screen);
    SetUpForm(run, screen, cl, settings);
    screen.switches.m_strDir = cwd;
    // No button run comes first here, so the run parameters are read as one would read them.
    run.RefreshRunParameters();
    // A drop delivers full paths.
    std::vector<std::string> paths;
    for (const std::string& operand : cl.operands)
        paths.push_back(operand.starts_with("/") ? operand : cwd + operand);
    StopOnInterrupt(screen);
    run.OnDropFiles(paths);
    screen.Finish();
    screen.Summarize();
    return ExitStatus(screen);
}

}  // namespace velmara
