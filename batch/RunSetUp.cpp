/*
 * Turns stored profile values and the form's switches into the plain structs a conversion works
 * from. The work is in three stages: ReadRunParameters takes the layout values and the English
 * wrap, ReadRunSettings combines those with the 変換 and TIME switches and further profile keys, and
 * ReadFileSettings reads the codes and line ends for one file. Nothing is kept here between calls,
 * so a caller must carry the RunParameters from the first stage to the second itself.
 */
#include "RunSetUp.h"

#include <algorithm>

#include "Flags.h"
#include "LeadingNumber.h"
#include "TagReplacements.h"
#include "codes/Utf8ToSjis.h"

namespace velmara {

namespace {

// The match is exact and case-sensitive, so "UTF8" or an empty value gives kClassic, just as an
// unknown word does.
InputCodeChoice ChoiceOf(std::string_view value) {
    if (value == "auto") return InputCodeChoice::kAuto;
    if (value == "sjis") return InputCodeChoice::kShiftJis;
    if (value == "euc") return InputCodeChoice::kEucJp;
    if (value == "jis") return InputCodeChoice::kJis;
    if (value == "utf8") return InputCodeChoice::kUtf8;
    return InputCodeChoice::kClassic;
}

UnmappableForm FormOf(Unmappable policy) {
    switch (policy) {
        case Unmappable::Question:
            return UnmappableForm::kQuestion;
        case Unmappable::Reference:
            return UnmappableForm::kReference;
        case Unmappable::Geta:
            // Leaves the switch for the final return, which thereby also serves a value outside
            // the listed cases.
            break;
    }
    return UnmappableForm::kGeta;
}

}  // namespace

// For example, 40000 becomes 32767 and -5 becomes 0.
int WrapColumnsOf(int stored) { return std::clamp(stored, 0, kMaxWrapColumns); }

RunParameters ReadRunParameters(SettingsStore& settings, const FormSwitches& switches) {
    RunParameters parameters;
    parameters.m_bSucceedingLF = settings.GetInt(setting::kSucceedingLFOn);
    parameters.m_nSucceedingLF = settings.GetInt(setting::kSucceedingLF);
    parameters.m_bIndent = settings.GetInt(setting::kIndent);
    parameters.m_bNum = settings.GetInt(setting::kNum);
    parameters.m_nIndentCols = LeadingNumber(settings.GetString(setting::kIndentCols));
    parameters.m_bBinary = settings.GetInt(setting::kBinary);
    // The wrap columns follow the same switch: with it off they are 0, whatever the columns field
    // holds.
    parameters.m_bEnglishWrap = IsOn(switches.m_bEnglish) ? 1 : 0;
    parameters.m_nWrapColumns =
        IsOn(switches.m_bEnglish) ? LeadingNumber(switches.m_strColumns) : 0;
    return parameters;
}

RunSettings ReadRunSettings(SettingsStore& settings, const RunParameters& parameters,
                            const FormSwitches& switches) {
    RunSettings run;
    // The layout comes from `parameters`, not from a new look at the profile, so a layout key
    // changed since they were read has no effect here.
    run.cutBlankLines = IsOn(parameters.m_bSucceedingLF);
    run.blankLines = parameters.m_nSucceedingLF;
    run.indent = IsOn(parameters.m_bIndent);
    run.numbered = IsOn(parameters.m_bNum);
    run.indentColumns = parameters.m_nIndentCols;
    run.englishWrap = IsOn(parameters.m_bEnglishWrap);
    run.wrapColumns = parameters.m_nWrapColumns;
    run.conv2Norm = IsOn(switches.m_bConv2Norm);
    run.timeMode = IsOn(switches.m_bTimeMode);
    run.html = IsOn(settings.GetInt(setting::kHtml));
    run.listMark = settings.GetString(setting::kListMark);
    // An empty stored mark cannot be told from a missing one; both end as the default.
    if (run.listMark.empty()) run.listMark = layout_default::kListMark;
    run.unmappable = FormOf(UnmappableOf(settings.GetString(setting::kUnmappable)));
    run.tables = settings.GetString(setting::kTables) == "aligned" ? TableLayout::kAligned
                                                                   : TableLayout::kTab;
    run.kinsokuWrapColumns = WrapColumnsOf(settings.GetInt(setting::kWrap));
    // "Replace" other than 1 (2 among them, which the run button's caption reads as on) is
    // delete mode.
    if (ReadingsOfReplace(settings.GetInt(setting::kReplace)).replaceMode)
        run.replacements = ReadTagReplacements(settings, settings.GetString(setting::kCurName));
    run.delSpace = IsOn(settings.GetInt(setting::kDelSpace));
    return run;
}

FileSettings ReadFileSettings(SettingsStore& settings) {
    // Must stay a named local: it then lasts until the function returns, whereas an unnamed
    // temporary would be gone before the first read.
    const auto hold = settings.HoldSteady();
    FileSettings file;
    file.euc2Sjis = IsOn(settings.GetInt(setting::kEuc2Sjis));
    file.charCodeConv = IsOn(settings.GetInt(setting::kCharCodeConv));
    file.input = ChoiceOf(settings.GetString(setting::kInputCode));
    file.output = settings.GetString(setting::kOutputCode) == "utf8" ? OutputCode::kUtf8
                                                                     : OutputCode::kShiftJis;
    file.lineEnds =
        settings.GetString(setting::kLineEnds) == "lf" ? LineEnds::kLf : LineEnds::kCrLf;
    // The same key also goes into RunSettings, through the same two calls, so both read a given
    // stored value alike.
    file.unmappable = FormOf(UnmappableOf(settings.GetString(setting::kUnmappable)));
    return file;
}

}  // namespace velmara
