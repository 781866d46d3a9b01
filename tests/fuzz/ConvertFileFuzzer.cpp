// The whole conversion of a file through ConvertFile, with every option taken from the input.
//
// The input: a header of 20 bytes, then the replacement group's section, then the file.
//   bytes 0-11, flags: Euc2Sjis, CharCodeConv, Replace and DelSpace of the profile; the engine's
//     Conv2Norm, TimeMode, Indent, Num, bSucceedingLF and English wrap; inside <PRE> at the
//     start; byte 11 is the stop request: 0 none, n after n - 1 pumped messages;
//   bytes 12-19, 16-bit numbers: IndentCols, nSucceedingLF, wrap columns, list depth at the start;
//   then the lines of the group's section (the current group "G") up to a line "--", which may
//     open further sections such as "[#Diacritics#]" (a hand-edited profile may hold anything);
//   then the file's bytes.
// The same engine then converts the file a second time, so that the state a file leaves behind
// (inside <PRE>, list nesting) meets the next one. With the EUC pass on, every kernel of it the
// processor runs must give the same outputs as the portable kernel, which converts line by line.
// The engine walks whole lines where it can; converting once more with the walk turned off,
// line by line, must give the same outputs, with the stop request after as many pumped messages,
// and so must walking with every other kernel of the marks the processor runs. Then all of it once
// more with the HTML switch on ("Extended"/"Html" = 1), whose scanner is the line loop's: every
// EUC kernel gives the same text and the walk's switch changes nothing.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "EngineOptions.h"
#include "Flags.h"
#include "FuzzFiles.h"
#include "ProfileReferences.h"
#include "PumpScreen.h"
#include "RunSetUp.h"
#include "SettingsStore.h"
#include "TagReplacements.h"
#include "codes/EucKernels.h"
#include "core/ConversionEngine.h"
#include "tags/TagTables.h"
#include "walk/TextMarks.h"

using namespace velmara;
using namespace velmara::fuzz;
using namespace velmara::test;

namespace {

constexpr size_t kHeader = 20;
// The kernels this processor runs, the portable one first.
const std::vector<EucKernel> kEucKernels = [] {
    std::vector<EucKernel> kernels = KernelsHere(EucKernels());
    std::reverse(kernels.begin(), kernels.end());
    return kernels;
}();
const std::vector<TextMarkKernel> kMarksKernels = [] {
    std::vector<TextMarkKernel> kernels = KernelsHere(TextMarkKernels());
    std::reverse(kernels.begin(), kernels.end());
    return kernels;
}();

struct StopAfter {
    ConversionEngine* engine;
    int pumpsLeft;  // < 0: never
};

void CountPump(void* context) {
    auto* stop = static_cast<StopAfter*>(context);
    if (stop->pumpsLeft >= 0 && stop->pumpsLeft-- == 0) stop->engine->RequestStop();
}

// Every line feed the text layer writes is preceded by a carriage return.
bool LineFeedsAreCrLf(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return true;
}

// Converts the file twice with one engine using `kernel` of the EUC pass, walking whole lines
// where it can when `walk` (with `marks`, the widest marks kernel by default); the two outputs.
std::vector<std::string> ConvertTwice(SettingsStore& settings, const uint8_t* h,
                                      const EucKernel& kernel, const std::string& inputPath,
                                      const std::string& outputPath, bool walk = true,
                                      const TextMarkKernel& marks = kMarksKernels.back()) {
    PumpScreen screen;
    ProfileReferences references(settings);
    ConversionEngine engine(references, &screen);
    SetOption(engine, &RunOptions::m_eucKernel, kernel);
    SetOption(engine, &RunOptions::m_marksKernel, marks);
    SetOption(engine, &RunOptions::m_bConv2Norm, IsOn(FlagOf(h[4])));
    SetOption(engine, &RunOptions::m_bTimeMode, IsOn(FlagOf(h[5])));
    SetOption(engine, &RunOptions::m_bIndent, IsOn(FlagOf(h[6])));
    SetOption(engine, &RunOptions::m_bNum, IsOn(FlagOf(h[7])));
    SetOption(engine, &RunOptions::m_bSucceedingLF, IsOn(FlagOf(h[8])));
    SetOption(engine, &RunOptions::m_bEnglishWrap, IsOn(FlagOf(h[9])));
    SetFileState(engine, &FileState::m_bInPre, IsOn(FlagOf(h[10])));
    StopAfter stop{&engine, static_cast<int>(h[11]) - 1};
    SetOption(engine, &RunOptions::m_nIndentCols, NumberOf(h + 12));
    SetOption(engine, &RunOptions::m_nSucceedingLF, NumberOf(h + 14));
    SetOption(engine, &RunOptions::m_nWrapColumns, NumberOf(h + 16));
    SetFileState(engine, &FileState::m_lists, ListState{NumberOf(h + 18)});

    // The HTML switch, the tag table and "DelSpace" as a run reads them as its conversion starts.
    const bool html = settings.GetInt(setting::kHtml) == 1;
    SetOption(engine, &RunOptions::m_bHtml, html);
    SetOption(engine, &RunOptions::m_tagTable,
              settings.GetInt(setting::kReplace) == 1
                  ? ReplaceTable(
                        ReadTagReplacements(settings, settings.GetString(setting::kCurName)), html)
                  : DeleteTable(html));
    SetOption(engine, &RunOptions::m_bDelSpace, IsOn(settings.GetInt(setting::kDelSpace)));
    engine.ClearStop();
    SetOption(engine, &RunOptions::m_bWalkWholeLines, walk);
    screen.SetPump(CountPump, &stop);
    std::vector<std::string> outputs;
    for (int pass = 0; pass < 2 && !engine.StopRequested(); ++pass) {
        engine.ConvertFile(inputPath, outputPath, ReadFileSettings(settings));
        const std::string output = GetFile(outputPath);
        Check(LineFeedsAreCrLf(output), "every line feed is written as CR LF");
        // Without replacements and references every "<" opens a tag, and no tag text is output.
        if (FlagOf(h[2]) != 1 && !engine.Options().m_bConv2Norm && !html) {
            Check(output.find('<') == std::string::npos, "delete mode leaves no '<'");
            Check(output.find('\0') == std::string::npos, "a zero byte ends its line");
        }
        outputs.push_back(output);
    }
    return outputs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const uint8_t* h = data;
    const auto [group, file] =
        SplitInput({reinterpret_cast<const char*>(data) + kHeader, size - kHeader});
    const std::string profilePath = ScratchPath("VELMARA.INI");
    const std::string inputPath = ScratchPath("in.htm");
    const std::string outputPath = ScratchPath("out.txt");
    const std::string profile = "[Regist]\nEuc2Sjis=" + std::to_string(FlagOf(h[0])) +
                                "\nCharCodeConv=" + std::to_string(FlagOf(h[1])) +
                                "\nReplace=" + std::to_string(FlagOf(h[2])) +
                                "\nDelSpace=" + std::to_string(FlagOf(h[3])) +
                                "\nCurName=G\n[G]\n" + std::string(group);
    PutFile(profilePath, profile);
    PutFile(inputPath, file);

    SettingsStore settings(profilePath);
    const std::vector<std::string> outputs =
        ConvertTwice(settings, h, kEucKernels.front(), inputPath, outputPath);
    if (FlagOf(h[0]) == 1) {
        for (size_t i = 1; i < kEucKernels.size(); ++i) {
            Check(ConvertTwice(settings, h, kEucKernels[i], inputPath, outputPath) == outputs,
                  "every kernel of the EUC pass gives the same text");
        }
    }
    Check(ConvertTwice(settings, h, kEucKernels.front(), inputPath, outputPath, false) == outputs,
          "walking whole lines gives what converting them one by one gives");
    for (size_t i = 0; i + 1 < kMarksKernels.size(); ++i) {
        Check(ConvertTwice(settings, h, kEucKernels.front(), inputPath, outputPath, true,
                           kMarksKernels[i]) == outputs,
              "every kernel of the marks gives the same text");
    }

    PutFile(profilePath, "[Extended]\nHtml=1\n" + profile);
    SettingsStore htmlSettings(profilePath);
    const std::vector<std::string> htmlOutputs =
        ConvertTwice(htmlSettings, h, kEucKernels.front(), inputPath, outputPath);
    if (FlagOf(h[0]) == 1) {
        for (size_t i = 1; i < kEucKernels.size(); ++i) {
            Check(
                ConvertTwice(htmlSettings, h, kEucKernels[i], inputPath, outputPath) == htmlOutputs,
                "with the HTML switch, every kernel of the EUC pass gives the same text");
        }
    }
    Check(ConvertTwice(htmlSettings, h, kEucKernels.front(), inputPath, outputPath, false) ==
              htmlOutputs,
          "with the HTML switch, the walk's switch changes nothing");
    return 0;
}
