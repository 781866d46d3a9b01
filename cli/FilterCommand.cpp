#include "FilterCommand.h"

#include <unistd.h>

#include <cstdio>

#include "Application.h"
#include "FileError.h"
#include "Flags.h"
#include "Interrupt.h"
#include "ProfileReferences.h"
#include "RunSetUp.h"
#include "core/ConversionEngine.h"

namespace velmara {

int RunFilter(const CommandLine& cl, Application& app) {
    SettingsStore& settings = app.Settings();
    // The filter shows nothing; its screen only holds the stop request that Ctrl-C sets.
    ConversionScreen screen;
    ProfileReferences references(settings);
    ConversionEngine engine(references, &screen);
    // The form's switches as the window would start, with the options given in the store's
    // run-only layer.
    FormSwitches form;
    form.m_bTimeMode = IsOn(settings.GetInt(setting::kTimeMode));
    form.m_bConv2Norm = IsOn(settings.GetInt(setting::kConv2Norm));
    RunParameters parameters = ReadRunParameters(settings, form);
    parameters.m_bEnglishWrap = cl.english ? 1 : 0;
    parameters.m_nWrapColumns = cl.english ? *cl.english : 0;
    engine.SetOptions(ConversionOptions(settings, parameters, form));

    // With -v the code that "auto" finds is named, as a run's status line names each file's.
    if (cl.verbose) {
        engine.SetInputCodeNamer([](const char* code) {
            std::fprintf(stderr, "velmara-cli: standard input: %s\n", code);
        });
    }
    StopOnInterrupt(screen);
    try {
        TextReader input(STDIN_FILENO, "standard input", false);
        TextWriter output(STDOUT_FILENO, "standard output", false);
        engine.ConvertStream(ReadFileSettings(settings), input, output);
        output.Close();
    } catch (const FileError& error) {
        std::fprintf(stderr, "velmara-cli: %s\n", error.what());
        return 1;
    }
    return Interrupted() ? 130 : 0;
}

}  // namespace velmara
