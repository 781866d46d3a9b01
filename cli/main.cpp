// velmara-cli: converts HTML to Shift-JIS text from the command line.

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Application.h"
#include "CommandLine.h"
#include "EntityTable.h"
#include "FilterCommand.h"
#include "Kernels.h"
#include "Manual.h"
#include "ProfileFile.h"
#include "ProfileReport.h"
#include "RunCommands.h"
#include "SettingsCommand.h"
#include "StandardStreams.h"
#include "TerminalText.h"

using namespace velmara;

namespace {

// The text of --help or --version, on standard output; a failed write is an error (exit 1).
int Print(const std::string& text) {
    if (const int error = WriteStandardOutput(text)) {
        std::fprintf(stderr, "velmara-cli: cannot write standard output: %s\n",
                     std::strerror(error));
        return 1;
    }
    return 0;
}

// Serves both failures of Parse and a UsageError that a command throws later, so both end with
// status 2, apart from the 1 of a failed table write.
int Usage(const UsageError& error) {
    std::fprintf(stderr, "velmara-cli: %s\nTry 'velmara-cli --help'.\n", error.what());
    return 2;
}

// A profile named with --profile that is not there is a valid, empty profile; the user hears
// of it, as a mistyped path would otherwise go unnoticed. One that is there but cannot be read
// would give the defaults as well: it is reported, and a conversion does not start on it
// (false).
bool ReportMissingProfile(const CommandLine& cl) {
    if (!cl.profile || cl.command == CommandLine::Command::ResetEntityTable) return true;
    TerminalText text;
    if (std::string reason; ProfileUnreadable(*cl.profile, reason)) {
        std::fprintf(stderr, "velmara-cli: cannot read the profile %s: %s\n",
                     text.Line(*cl.profile).c_str(), reason.c_str());
        return cl.command == CommandLine::Command::Settings;
    }
    struct stat st;
    if (cl.quietProfile || lstat(cl.profile->c_str(), &st) == 0) return true;
    std::fprintf(stderr, "velmara-cli: no profile %s; the defaults apply\n",
                 text.Line(*cl.profile).c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    HoldStandardStreams();
    // Messages follow the locale's encoding.
    std::setlocale(LC_ALL, "");
    CommandLine cl;
    try {
        cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        return Usage(error);
    }
    if (cl.command == CommandLine::Command::Help) return Print(TerminalText().Convert(HelpText()));
    if (cl.command == CommandLine::Command::Version) {
        return Print(std::string("velmara-cli (Velmara) ") + VELMARA_VERSION + "\nkernels: " +
                     velmara::KernelFamilyOf(velmara::ChosenKernelFamily()).name + "\n");
    }
    if (!ReportMissingProfile(cl)) return 1;
    Application app(cl.profile ? *cl.profile : DefaultProfilePath());
    for (const CommandLine::RunSetting& s : cl.runSettings)
        app.Settings().SetRunValue(s.section, s.key, s.value);
    try {
        switch (cl.command) {
            case CommandLine::Command::ResetEntityTable:
                if (ResetEntityDefaults(app.Settings())) return 0;
                std::fprintf(
                    stderr, "velmara-cli: could not write the entity table to %s: %s\n",
                    app.Settings().ProfilePath().c_str(),
                    WhyNotWritten(app.Settings().LastWriteFailure(), app.Settings().ProfilePath())
                        .c_str());
                return 1;
            case CommandLine::Command::Settings:
                return PrintSettings(app.Settings());
            case CommandLine::Command::Filter:
                return RunFilter(cl, app);
            case CommandLine::Command::Run:
                return RunButtonCommand(cl, app);
            case CommandLine::Command::Files:
                return RunFilesCommand(cl, app);
            case CommandLine::Command::Help:
            case CommandLine::Command::Version:
                break;
        }
    } catch (const UsageError& error) {
        return Usage(error);
    }
    return 0;
}
