// The whole conversion of an input in memory, with every setting taken from the input.
//
// The input: a header of 20 bytes, then the settings, then the text.
//   bytes 0-9, flags: the EUC-JP and JIS passes (for the classic input choice), the tag
//     replacements and DelSpace; Conv2Norm, TimeMode, Indent, Num, the cut of blank lines and
//     the English wrap;
//   byte 10, the "Extended" settings: bits 0-2 the input code (classic, auto, Shift-JIS, EUC-JP,
//     JIS, UTF-8; modulo 6), bit 3 UTF-8 output, bit 4 LF line ends, bits 5-6 the unmappable form
//     (〓, "?", "&#N;"; modulo 3), bit 7 the HTML switch of the checks between settings;
//   byte 11, the stop request: 0 none, n after n - 1 pumped messages;
//   bytes 12-17, 16-bit numbers: the indent columns, the blank lines let through, the wrap
//     columns;
//   bytes 18-19, a 16-bit number: where the text is cut in two, modulo its length + 1;
//   then the settings up to a line "--": lines "TAG=text", the tag replacements in order (with
//     byte 2 on; backslash-n, backslash-t and a doubled backslash resolved), then, after a line
//     "[#Diacritics#]", the entity table's lines "reference=value" (other sections are skipped);
//   then the text.
//
// First through the engine's own entry (ConversionEngine over a reader of fed bytes), which lets
// the kernels and the walk be chosen: one engine converts the text twice, so that what a
// conversion leaves behind meets the next one. With the EUC pass on, every kernel of it the
// processor runs must give the same outputs as the portable kernel, which converts line by line.
// The engine walks whole lines where it can; converting once more with the walk turned off, line
// by line, must give the same outputs, with the stop request after as many pumped messages, and
// so must walking with every other kernel of the marks the processor runs. Then all of it once
// more with the HTML switch on, whose scanner is the line loop's: every EUC kernel gives the same
// text and the walk's switch changes nothing.
//
// Then through the public interface (ConvertBuffer, Converter), with the HTML switch of byte 10,
// the properties that must hold between settings: the Converter fed the text in two pieces gives
// ConvertBuffer's output; LF output is CR LF output with every CR LF made LF; the input code auto
// gives what the explicit choice of the code it found gives; for a text that is valid UTF-8, its
// UTF-16 forms (little- and big-endian, with a byte-order mark) convert as it does with the input
// code UTF-8, and with UTF-8 output the output is valid UTF-8.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "EngineOptions.h"
#include "FuzzInput.h"
#include "MemoryReferences.h"
#include "PumpScreen.h"
#include "codes/EucKernels.h"
#include "core/ConversionEngine.h"
#include "core/RunOptions.h"
#include "velmara/convert.h"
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

constexpr InputCodeChoice kInputChoices[] = {InputCodeChoice::kClassic,  InputCodeChoice::kAuto,
                                             InputCodeChoice::kShiftJis, InputCodeChoice::kEucJp,
                                             InputCodeChoice::kJis,      InputCodeChoice::kUtf8};
constexpr UnmappableForm kUnmappableForms[] = {UnmappableForm::kGeta, UnmappableForm::kQuestion,
                                               UnmappableForm::kReference};

struct StopAfter {
    ConversionScreen* screen;
    int pumpsLeft;  // < 0: never
};

void CountPump(void* context) {
    auto* stop = static_cast<StopAfter*>(context);
    if (stop->pumpsLeft >= 0 && stop->pumpsLeft-- == 0) stop->screen->RequestStop();
}

// Backslash-n, backslash-t and a doubled backslash resolved; the second byte of a Shift-JIS
// pair is never the start of an escape.
std::string ResolveEscapes(std::string_view value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
            text += value.substr(i, 2);
            ++i;
        } else if (byte == '\\' && i + 1 < value.size() &&
                   (value[i + 1] == 'n' || value[i + 1] == 't' || value[i + 1] == '\\')) {
            text += value[i + 1] == 'n' ? '\n' : value[i + 1] == 't' ? '\t' : '\\';
            ++i;
        } else {
            text += value[i];
        }
    }
    return text;
}

// The settings lines: the replacements before the first section line, the entity table after a
// "[#Diacritics#]" line.
void ReadSettingsLines(std::string_view lines, std::vector<TagReplacement>& replacements,
                       MemoryReferences& table) {
    enum class Section { kGroup, kEntities, kOther } section = Section::kGroup;
    std::string entityLines;
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with('[') && line.ends_with(']')) {
            std::string name(line.substr(1, line.size() - 2));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
            section = name == "#DIACRITICS#" ? Section::kEntities : Section::kOther;
            continue;
        }
        const size_t equals = line.find('=');
        if (section == Section::kGroup && equals != std::string_view::npos && equals > 0 &&
            equals + 1 < line.size()) {
            replacements.push_back(
                {std::string(line.substr(0, equals)), ResolveEscapes(line.substr(equals + 1))});
        } else if (section == Section::kEntities) {
            entityLines.append(line).append("\n");
        }
    }
    table.ReadSection(entityLines);
}

// Every line feed is preceded by a carriage return.
bool LineFeedsAreCrLf(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return true;
}

std::string CrLfsMadeLf(const std::string& text) {
    std::string made;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) made += text[i];
    return made;
}

// The code points of `text` when it is valid UTF-8 (no surrogates, nothing past U+10FFFF, the
// shortest forms only).
std::optional<std::u32string> Utf8CodePoints(std::string_view text) {
    std::u32string points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80                    ? 1
                              : lead >= 0xC2 && lead <= 0xDF ? 2
                              : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                             : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        points += c;
        i += length;
    }
    return points;
}

// The UTF-16 form of `points` with its byte-order mark.
std::string Utf16WithMark(const std::u32string& points, bool bigEndian) {
    std::string bytes;
    auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    unit(0xFEFF);
    for (char32_t c : points) {
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

InputCodeChoice ChoiceNamed(std::string_view name) {
    if (name == "EUC-JP") return InputCodeChoice::kEucJp;
    if (name == "JIS") return InputCodeChoice::kJis;
    if (name == "Shift-JIS") return InputCodeChoice::kShiftJis;
    // UTF-8 and both UTF-16 codes: the UTF-8 choice takes a UTF-16 byte-order mark at its word.
    return InputCodeChoice::kUtf8;
}

// Converts the text twice with one engine using `kernel` of the EUC pass, walking whole lines
// where it can when `walk` (with `marks`, the widest marks kernel by default); the two outputs.
std::vector<std::string> ConvertTwice(const ConvertSettings& settings, ReferenceTable& table,
                                      const uint8_t* h, std::string_view text,
                                      const EucKernel& kernel, bool walk = true,
                                      const TextMarkKernel& marks = kMarksKernels.back()) {
    PumpScreen screen;
    ConversionEngine engine(table, &screen);
    engine.SetOptions(RunOptionsOf(settings.run));
    SetOption(engine, &RunOptions::m_eucKernel, kernel);
    SetOption(engine, &RunOptions::m_marksKernel, marks);
    SetOption(engine, &RunOptions::m_bWalkWholeLines, walk);
    StopAfter stop{&screen, static_cast<int>(h[11]) - 1};
    screen.SetPump(CountPump, &stop);
    std::vector<std::string> outputs;
    for (int pass = 0; pass < 2 && !engine.StopRequested(); ++pass) {
        const std::string output = ConvertInMemory(engine, text, settings.file);
        if (settings.file.lineEnds == LineEnds::kCrLf)
            Check(LineFeedsAreCrLf(output), "every line feed is written as CR LF");
        // Without replacements and references every "<" opens a tag, and no tag text is output.
        if (!settings.run.replacements && !settings.run.conv2Norm && !settings.run.html) {
            Check(output.find('<') == std::string::npos, "delete mode leaves no '<'");
            Check(output.find('\0') == std::string::npos, "a zero byte ends its line");
        }
        outputs.push_back(output);
    }
    return outputs;
}

// The kernels and the walk agree, with the HTML switch as `settings` holds it.
void CheckKernels(const ConvertSettings& settings, ReferenceTable& table, const uint8_t* h,
                  std::string_view text) {
    const bool html = settings.run.html;
    const std::vector<std::string> outputs =
        ConvertTwice(settings, table, h, text, kEucKernels.front());
    const InputCodeChoice input = settings.file.input;
    const bool eucPass = (input == InputCodeChoice::kClassic && settings.file.euc2Sjis) ||
                         input == InputCodeChoice::kEucJp || input == InputCodeChoice::kAuto;
    if (eucPass) {
        for (size_t i = 1; i < kEucKernels.size(); ++i) {
            Check(ConvertTwice(settings, table, h, text, kEucKernels[i]) == outputs,
                  html ? "with the HTML switch, every kernel of the EUC pass gives the same text"
                       : "every kernel of the EUC pass gives the same text");
        }
    }
    Check(ConvertTwice(settings, table, h, text, kEucKernels.front(), false) == outputs,
          html ? "with the HTML switch, the walk's switch changes nothing"
               : "walking whole lines gives what converting them one by one gives");
    if (html) return;
    for (size_t i = 0; i + 1 < kMarksKernels.size(); ++i) {
        Check(ConvertTwice(settings, table, h, text, kEucKernels.front(), true, kMarksKernels[i]) ==
                  outputs,
              "every kernel of the marks gives the same text");
    }
}

std::string Convert(std::string_view text, const ConvertSettings& settings, ReferenceTable& table) {
    std::string output;
    ConvertBuffer(text, settings, table, output);
    return output;
}

// The properties between settings, through the public interface.
void CheckSettings(ConvertSettings settings, ReferenceTable& table, const uint8_t* h,
                   std::string_view text) {
    const std::string output = Convert(text, settings, table);
    // The Converter fed the text in two pieces, which also names the code auto finds.
    const size_t cut = static_cast<uint16_t>(NumberOf(h + 18)) % (text.size() + 1);
    std::string named;
    std::string pieces;
    {
        Converter converter(settings, table, [&pieces](std::string_view s) { pieces += s; });
        converter.SetInputCodeNamer([&named](const char* name) { named = name; });
        if (converter.Feed(text.substr(0, cut))) converter.Feed(text.substr(cut));
        converter.Finish();
    }
    Check(pieces == output, "the text fed in two pieces converts as it does in one");

    ConvertSettings other = settings;
    other.file.lineEnds = settings.file.lineEnds == LineEnds::kLf ? LineEnds::kCrLf : LineEnds::kLf;
    const std::string otherOutput = Convert(text, other, table);
    const std::string& crLf = settings.file.lineEnds == LineEnds::kCrLf ? output : otherOutput;
    const std::string& lf = settings.file.lineEnds == LineEnds::kLf ? output : otherOutput;
    Check(CrLfsMadeLf(crLf) == lf, "LF output is CR LF output with every CR LF made LF");

    if (settings.file.input == InputCodeChoice::kAuto) {
        Check(!named.empty(), "auto names the code it found");
        ConvertSettings chosen = settings;
        chosen.file.input = ChoiceNamed(named);
        Check(Convert(text, chosen, table) == output,
              "auto gives what the explicit choice of the code it found gives");
    }

    const std::optional<std::u32string> points = Utf8CodePoints(text);
    if (!points) return;
    ConvertSettings utf8 = settings;
    utf8.file.input = InputCodeChoice::kUtf8;
    const std::string fromUtf8 = Convert(text, utf8, table);
    // The UTF-8 reading skips a byte-order mark at the start: the UTF-16 forms hold the text
    // after it.
    std::u32string afterMark = *points;
    if (afterMark.starts_with(U'\uFEFF')) afterMark.erase(0, 1);
    for (bool bigEndian : {false, true}) {
        Check(Convert(Utf16WithMark(afterMark, bigEndian), utf8, table) == fromUtf8,
              "a UTF-16 text with its byte-order mark converts as its UTF-8 form");
    }
    utf8.file.output = OutputCode::kUtf8;
    const std::string utf8Output =
        settings.file.output == OutputCode::kUtf8 ? fromUtf8 : Convert(text, utf8, table);
    Check(Utf8CodePoints(utf8Output).has_value(), "valid UTF-8 converts into valid UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const uint8_t* h = data;
    const auto [lines, text] =
        SplitInput({reinterpret_cast<const char*>(data) + kHeader, size - kHeader});
    std::vector<TagReplacement> replacements;
    MemoryReferences table;
    ReadSettingsLines(lines, replacements, table);

    ConvertSettings settings;
    settings.file.euc2Sjis = FlagOf(h[0]) == 1;
    settings.file.charCodeConv = FlagOf(h[1]) == 1;
    if (FlagOf(h[2]) == 1) settings.run.replacements = replacements;
    settings.run.delSpace = FlagOf(h[3]) == 1;
    settings.run.conv2Norm = FlagOf(h[4]) == 1;
    settings.run.timeMode = FlagOf(h[5]) == 1;
    settings.run.indent = FlagOf(h[6]) == 1;
    settings.run.numbered = FlagOf(h[7]) == 1;
    settings.run.cutBlankLines = FlagOf(h[8]) == 1;
    settings.run.englishWrap = FlagOf(h[9]) == 1;
    settings.file.input = kInputChoices[(h[10] & 7) % std::size(kInputChoices)];
    settings.file.output = (h[10] & 8) != 0 ? OutputCode::kUtf8 : OutputCode::kShiftJis;
    settings.file.lineEnds = (h[10] & 16) != 0 ? LineEnds::kLf : LineEnds::kCrLf;
    settings.file.unmappable = kUnmappableForms[(h[10] >> 5 & 3) % std::size(kUnmappableForms)];
    // The run reads one "Unmappable" for the writer and for the HTML switch's references.
    settings.run.unmappable = settings.file.unmappable;
    settings.run.indentColumns = NumberOf(h + 12);
    settings.run.blankLines = NumberOf(h + 14);
    settings.run.wrapColumns = NumberOf(h + 16);
    // The HTML switch's wrap (0, none, to 63 columns) and aligned tables, from bits the flags
    // above leave unread.
    settings.run.kinsokuWrapColumns = h[9] >> 1 & 63;
    settings.run.tables = (h[8] & 2) != 0 ? TableLayout::kAligned : TableLayout::kTab;

    CheckKernels(settings, table, h, text);
    settings.run.html = true;
    CheckKernels(settings, table, h, text);

    settings.run.html = (h[10] & 128) != 0;
    CheckSettings(settings, table, h, text);
    return 0;
}
