#pragma once
// The preview of one file: its bytes converted as a run would convert them now, with the
// profile's settings and the form's switches, into memory. It reads the profile and the file
// and writes nothing.

#include <cstddef>
#include <string>

#include "FormSwitches.h"
#include "SettingsStore.h"
#include "velmara/convert.h"

namespace velmara {

// A preview converts at most this much of a file: its first 1 MB.
inline constexpr size_t kPreviewLimit = size_t{1} << 20;

struct Preview {
    // 0 when the file was read; else the error that kept it from being opened or read, and the
    // other fields are empty.
    int error = 0;
    // The output's bytes, in `output` code.
    std::string text;
    OutputCode output = OutputCode::kShiftJis;
    // The input's code: the one found ("EUC-JP"), or the one the settings fix.
    std::string inputCode;
    // Lines of the output: its line feeds, and one more for a last line without one.
    size_t lines = 0;
    // The file is longer than kPreviewLimit: its first kPreviewLimit bytes were converted.
    bool cut = false;
};

// Converts the file at `path` with the run parameters, run settings and file settings read
// from `settings` in one look at the profile, and with `switches`' 変換, TIME and English wrap.
Preview PreviewFile(SettingsStore& settings, const FormSwitches& switches, const std::string& path);

}  // namespace velmara
