// velmara-cli: converts HTML to Shift-JIS text from the command line.

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "Application.h"
#include "CommandLine.h"
#include "EntityTable.h"
#include "FilterCommand.h"
#include "ProfileFile.h"
#include "RunCommands.h"

using namespace velmara;

namespace {

int Usage(const UsageError& error) {
    std::fprintf(stderr, "velmara-cli: %s\nTry 'velmara-cli --help'.\n", error.what());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Messages follow the locale's encoding.
    std::setlocale(LC_ALL, "");
    CommandLine cl;
    try {
        cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        return Usage(error);
    }
    if (cl.command == CommandLine::Command::Help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Application app(cl.profile ? *cl.profile : DefaultProfilePath());
    try {
        switch (cl.command) {
            case CommandLine::Command::ResetEntityTable:
                ResetEntityDefaults(app.Settings());
                return 0;
            case CommandLine::Command::Filter:
                return RunFilter(cl, app);
            case CommandLine::Command::Run:
                return RunButtonCommand(cl, app);
            case CommandLine::Command::Files:
                return RunFilesCommand(cl, app);
            case CommandLine::Command::Help:
                break;
        }
    } catch (const UsageError& error) {
        return Usage(error);
    }
    return 0;
}
