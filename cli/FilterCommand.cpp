#include "FilterCommand.h"

#include <unistd.h>

#include <cstdio>

#include "Application.h"
#include "ConversionEngine.h"
#include "FileError.h"
#include "Interrupt.h"

namespace velmara {

int RunFilter(const CommandLine& cl, Application& app) {
    SettingsStore& settings = app.Settings();
    ConversionEngine engine(settings);
    // The form's switches as the window would start, with the options given in the store's
    // run-only layer.
    engine.m_bTimeMode = settings.GetInt(setting::kTimeMode) == 1;
    engine.m_bConv2Norm = settings.GetInt(setting::kConv2Norm) == 1;
    engine.m_bEnglishWrap = cl.english ? 1 : 0;
    engine.m_nWrapColumns = cl.english ? *cl.english : 0;
    engine.ReadLayoutOptions();
    engine.PrepareConversion();
    engine.ReadCodeOptions();

    StopOnInterrupt(engine);
    try {
        TextReader input(STDIN_FILENO, "standard input", false);
        TextWriter output(STDOUT_FILENO, "standard output", false);
        engine.ConvertStream(input, output);
        output.Close();
    } catch (const FileError& error) {
        std::fprintf(stderr, "velmara-cli: %s\n", error.what());
        return 1;
    }
    return Interrupted() ? 130 : 0;
}

}  // namespace velmara
