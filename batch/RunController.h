#pragma once
// A whole run: the run button's run over the gathered files and the run over dropped files.
// The run drives the engine it is built on and shows everything through its RunScreen.
// (Interface agreed between the batch runner and the window; the batch side fills in the rest.)

#include "Application.h"
#include "ConversionEngine.h"
#include "RunScreen.h"

#include <deque>
#include <string>
#include <vector>

namespace velmara {

class RunController : public ConversionEngine {
public:
    RunController(Application& app, RunScreen& screen);

    // The run button: starts a run, or asks the running one to stop.
    void OnStartRun();
    // Files dropped on the window (or named on the command line), in the order given.
    void OnDropFiles(const std::vector<std::string>& paths);
    // The stop command.
    void OnStopWork() { m_bStop = 1; }

    // The form's fields that runs read; the window binds them to its controls.
    std::string m_strDir;       // the current directory, always ending with "/"
    std::string m_strFileName;  // the file pattern
    int m_bEnglish = 0;
    std::string m_strColumns = "70";
    int m_bTimeRenDir = 0;

    // Run state.
    std::deque<std::string> m_fileList;
    int m_bBinary = 0;

protected:
    Application& m_app;
    RunScreen& m_screen;
};

}  // namespace velmara
