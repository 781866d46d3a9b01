#pragma once
// The plan of a button run: the sources a run over a directory would convert and the output
// name each would get, in the run's order, found by the run itself in its dry mode (gathering,
// exclusions, update selection and naming as always; nothing written, no directory made). For
// programs that convert the files themselves and must name them as the command line's --run.

#include <string>
#include <utility>
#include <vector>

#include "Application.h"

namespace velmara {

struct RunPlan {
    // (source, output) in the order the run converts them.
    std::vector<std::pair<std::string, std::string>> files;
    // What kept some file out of the plan: a directory that could not be listed, a source for
    // which no output name was left. Each names its path.
    std::vector<std::string> problems;
};

struct RunPlanRequest {
    // The run's directory, absolute and ending with "/".
    std::string currentDir;
    // The file pattern; empty: the profile's (Initial/FileName).
    std::string pattern;
    // Only the sources whose overwriting output is missing or older (the command line's
    // --update).
    bool update = false;
};

// Plans the button run of `request` with the settings of `app`'s store (its run-only layer
// first). The binary question is answered Yes (the file skipped) and a taken name asked about
// gets the action the existing-file dialog preselects, as on the command line without a
// terminal. Throws std::invalid_argument when the run would be refused (Regist/Partial with no
// subdirectory selected).
RunPlan PlanButtonRun(Application& app, const RunPlanRequest& request);

}  // namespace velmara
