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
    // The form's switches: from the options when given, else as the window would start.
    RunOptions options;
    options.m_bTimeMode = cl.timeMode ? *cl.timeMode : settings.GetInt(setting::kTimeMode) == 1;
    options.m_bConv2Norm = cl.entities ? *cl.entities : settings.GetInt(setting::kConv2Norm) == 1;
    options.m_bEnglishWrap = cl.english ? 1 : 0;
    options.m_nWrapColumns = cl.english ? *cl.english : 0;
    engine.SetOptions(std::move(options));
    engine.ReadLayoutOptions();
    engine.PrepareConversion();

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
