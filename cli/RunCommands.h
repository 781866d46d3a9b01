#pragma once

#include "CommandLine.h"

namespace velmara {

class Application;

// `velmara-cli --run [DIR]`: the run button's run with DIR as the current directory.
// Returns the exit status.
int RunButtonCommand(const CommandLine& cl, Application& app);
// `velmara-cli FILE...`: the run over exactly these files, as if they were dropped.
int RunFilesCommand(const CommandLine& cl, Application& app);

}  // namespace velmara
