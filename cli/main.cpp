// velmara-cli: converts HTML to Shift-JIS text from the command line.

#include "Application.h"
#include "CommandLine.h"
#include "FilterCommand.h"
#include "ProfileFile.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace velmara;

int main(int argc, char** argv) {
    CommandLine cl;
    try {
        cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
        if (cl.help) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!cl.resetEntityTable && (cl.operands.size() != 1 || cl.operands[0] != "-"))
            throw UsageError("give - to convert standard input");
    } catch (const UsageError& error) {
        std::fprintf(stderr, "velmara-cli: %s\nTry 'velmara-cli --help'.\n", error.what());
        return 2;
    }
    Application app(cl.profile ? *cl.profile : DefaultProfilePath());
    return RunFilter(cl, app);
}
