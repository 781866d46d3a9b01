#pragma once

#include "CommandLine.h"

namespace velmara {

class Application;

// `velmara-cli -`: converts standard input to standard output with the profile's settings, as a
// run would convert one file. Returns the exit status.
int RunFilter(const CommandLine& cl, Application& app);

}  // namespace velmara
