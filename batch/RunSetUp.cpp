#include "RunSetUp.h"

#include "Flags.h"
#include "LeadingNumber.h"
#include "codes/Utf8ToSjis.h"
#include "tags/TagTables.h"

namespace velmara {

namespace {

InputChoice ChoiceOf(std::string_view value) {
    if (value == "auto") return InputChoice::kAuto;
    if (value == "sjis") return InputChoice::kSjis;
    if (value == "euc") return InputChoice::kEuc;
    if (value == "jis") return InputChoice::kJis;
    if (value == "utf8") return InputChoice::kUtf8;
    return InputChoice::kRules;
}

}  // namespace

RunParameters ReadRunParameters(SettingsStore& settings, const FormSwitches& switches) {
    RunParameters parameters;
    parameters.m_bSucceedingLF = settings.GetInt(setting::kSucceedingLFOn);
    parameters.m_nSucceedingLF = settings.GetInt(setting::kSucceedingLF);
    parameters.m_bIndent = settings.GetInt(setting::kIndent);
    parameters.m_bNum = settings.GetInt(setting::kNum);
    parameters.m_nIndentCols = LeadingNumber(settings.GetString(setting::kIndentCols));
    parameters.m_bBinary = settings.GetInt(setting::kBinary);
    parameters.m_bEnglishWrap = IsOn(switches.m_bEnglish) ? 1 : 0;
    parameters.m_nWrapColumns =
        IsOn(switches.m_bEnglish) ? LeadingNumber(switches.m_strColumns) : 0;
    return parameters;
}

RunOptions ConversionOptions(SettingsStore& settings, const RunParameters& parameters,
                             const FormSwitches& switches) {
    RunOptions options;
    options.m_bSucceedingLF = parameters.m_bSucceedingLF;
    options.m_nSucceedingLF = parameters.m_nSucceedingLF;
    options.m_bIndent = parameters.m_bIndent;
    options.m_bNum = parameters.m_bNum;
    options.m_nIndentCols = parameters.m_nIndentCols;
    options.m_bEnglishWrap = parameters.m_bEnglishWrap;
    options.m_nWrapColumns = parameters.m_nWrapColumns;
    options.m_bConv2Norm = switches.m_bConv2Norm;
    options.m_bTimeMode = switches.m_bTimeMode;
    options.m_bHtml = settings.GetInt(setting::kHtml);
    options.m_unmappable = UnmappableOf(settings.GetString(setting::kUnmappable));
    const bool htmlBlocks = IsOn(options.m_bHtml);
    options.m_tagTable =
        IsOn(settings.GetInt(setting::kReplace))
            ? ReplaceTable(settings, settings.GetString(setting::kCurName), htmlBlocks)
            : DeleteTable(htmlBlocks);
    options.m_bDelSpace = settings.GetInt(setting::kDelSpace);
    return options;
}

FileSettings ReadFileSettings(SettingsStore& settings) {
    const auto hold = settings.HoldSteady();
    FileSettings file;
    file.euc2Sjis = IsOn(settings.GetInt(setting::kEuc2Sjis));
    file.charCodeConv = IsOn(settings.GetInt(setting::kCharCodeConv));
    file.codes.input = ChoiceOf(settings.GetString(setting::kInputCode));
    file.codes.utf8Out = settings.GetString(setting::kOutputCode) == "utf8";
    file.codes.lineFeeds = settings.GetString(setting::kLineEnds) == "lf";
    file.codes.unmappable = UnmappableOf(settings.GetString(setting::kUnmappable));
    return file;
}

}  // namespace velmara
