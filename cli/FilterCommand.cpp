#include "FilterCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "Application.h"
#include "FileError.h"
#include "Flags.h"
#include "Interrupt.h"
#include "ProfileReferences.h"
#include "RunSetUp.h"
#include "velmara/convert.h"

namespace velmara {

namespace {

void WriteAll(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError("standard output", "write", errno);
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace

int RunFilter(const CommandLine& cl, Application& app) {
    SettingsStore& settings = app.Settings();
    // The filter shows nothing; its screen only holds the stop request that Ctrl-C sets.
    ConversionScreen screen;
    ProfileReferences references(settings);
    // The form's switches as the window would start, with the options given in the store's
    // run-only layer.
    FormSwitches form;
    form.m_bTimeMode = IsOn(settings.GetInt(setting::kTimeMode));
    form.m_bConv2Norm = IsOn(settings.GetInt(setting::kConv2Norm));
    RunParameters parameters = ReadRunParameters(settings, form);
    parameters.m_bEnglishWrap = cl.english ? 1 : 0;
    parameters.m_nWrapColumns = cl.english ? *cl.english : 0;
    const ConvertSettings convert{ReadRunSettings(settings, parameters, form),
                                  ReadFileSettings(settings)};

    StopOnInterrupt(screen);
    try {
        // The input streams through the converter, read into its buffer a block at a time.
        Converter converter(convert, references, WriteAll, &screen);
        // With -v the code that "auto" finds is named, as a run's status line names each file's.
        if (cl.verbose) {
            converter.SetInputCodeNamer([](const char* code) {
                std::fprintf(stderr, "velmara-cli: standard input: %s\n", code);
            });
        }
        converter.Pull([&screen](char* to, size_t size) {
            for (;;) {
                const ssize_t got = ::read(STDIN_FILENO, to, size);
                if (got >= 0) return static_cast<size_t>(got);
                if (errno != EINTR) throw FileError("standard input", "read", errno);
                // A signal that stops the filter ends its input too: it may never come.
                if (screen.StopRequested()) return size_t{0};
            }
        });
    } catch (const FileError& error) {
        std::fprintf(stderr, "velmara-cli: %s\n", error.what());
        return 1;
    }
    return ExitStatusAfterSignal(0);
}

}  // namespace velmara
