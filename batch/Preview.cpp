#include "Preview.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "ProfileReferences.h"
#include "RunSetUp.h"

namespace velmara {

namespace {

// The code a file is read in when the settings name it: the input choice, or in the classic
// reading the EUC-JP and JIS passes (both may be on).
std::string FixedCodeName(const FileSettings& file) {
    switch (file.input) {
        case InputCodeChoice::kShiftJis:
            return "Shift-JIS";
        case InputCodeChoice::kEucJp:
            return "EUC-JP";
        case InputCodeChoice::kJis:
            return "JIS";
        case InputCodeChoice::kUtf8:
            return "UTF-8";
        case InputCodeChoice::kAuto:
        case InputCodeChoice::kClassic:
            break;
    }
    if (file.euc2Sjis && file.charCodeConv) return "EUC-JP, JIS";
    if (file.euc2Sjis) return "EUC-JP";
    if (file.charCodeConv) return "JIS";
    return "Shift-JIS";
}

// Reads at most kPreviewLimit bytes of the file, and tells whether more follow; 0 or the error.
int ReadHead(const std::string& path, std::string& bytes, bool& cut) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    // One byte beyond the limit tells whether the file goes on.
    bytes.resize(kPreviewLimit + 1);
    size_t have = 0;
    int error = 0;
    while (have < bytes.size()) {
        const ssize_t got = read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    close(fd);
    cut = have > kPreviewLimit;
    bytes.resize(std::min(have, kPreviewLimit));
    return error;
}

size_t LineCount(const std::string& text) {
    const size_t feeds = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    return feeds + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

}  // namespace

Preview PreviewFile(SettingsStore& settings, const FormSwitches& switches,
                    const std::string& path) {
    Preview preview;
    std::string input;
    preview.error = ReadHead(path, input, preview.cut);
    if (preview.error != 0) {
        preview.cut = false;
        return preview;
    }

    ConvertSettings convert;
    {
        // The settings come from one state of the profile, as a run's first file reads them.
        const auto hold = settings.HoldSteady();
        convert.run = ReadRunSettings(settings, ReadRunParameters(settings, switches), switches);
        convert.file = ReadFileSettings(settings);
    }
    preview.output = convert.file.output;
    preview.inputCode = FixedCodeName(convert.file);

    ProfileReferences references(settings);
    Converter converter(convert, references,
                        [&preview](std::string_view piece) { preview.text.append(piece); });
    converter.SetInputCodeNamer([&preview](const char* name) { preview.inputCode = name; });
    converter.Feed(input);
    converter.Finish();
    preview.lines = LineCount(preview.text);
    return preview;
}

}  // namespace velmara
