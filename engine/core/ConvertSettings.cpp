// The public settings made the engine's own: the run's options with their tag table, and the
// codes of the file's stages.

#include "core/FileSettings.h"
#include "core/RunOptions.h"
#include "tags/TagTables.h"

namespace velmara {

// Both option builders below translate through this one switch, so a run and a file read the same
// form alike. kGeta leaves the switch for the final return, which also catches a value outside the
// enumerators.
Unmappable UnmappableOf(UnmappableForm form) {
    switch (form) {
        case UnmappableForm::kQuestion:
            return Unmappable::Question;
        case UnmappableForm::kReference:
            return Unmappable::Reference;
        case UnmappableForm::kGeta:
            break;
    }
    return Unmappable::Geta;
}

// Copies only what the code stages need from the file's settings. The switch has no default, so a
// new InputCodeChoice needs its own case here; without one, codes.input keeps the value
// CodeOptions starts with.
CodeOptions CodeOptionsOf(const FileSettings& file) {
    CodeOptions codes;
    switch (file.input) {
        case InputCodeChoice::kClassic:
            codes.input = InputChoice::kClassic;
            break;
        case InputCodeChoice::kAuto:
            codes.input = InputChoice::kAuto;
            break;
        case InputCodeChoice::kShiftJis:
            codes.input = InputChoice::kSjis;
            break;
        case InputCodeChoice::kEucJp:
            codes.input = InputChoice::kEuc;
            break;
        case InputCodeChoice::kJis:
            codes.input = InputChoice::kJis;
            break;
        case InputCodeChoice::kUtf8:
            codes.input = InputChoice::kUtf8;
            break;
    }
    // Two-way choices become flags: an output code other than kUtf8 gives false, and so does a
    // line end other than kLf.
    codes.utf8Out = file.output == OutputCode::kUtf8;
    codes.lineFeeds = file.lineEnds == LineEnds::kLf;
    codes.unmappable = UnmappableOf(file.unmappable);
    return codes;
}

RunOptions RunOptionsOf(const RunSettings& run) {
    RunOptions options;
    options.m_bSucceedingLF = run.cutBlankLines;
    options.m_nSucceedingLF = run.blankLines;
    options.m_bIndent = run.indent;
    options.m_bNum = run.numbered;
    options.m_nIndentCols = run.indentColumns;
    options.m_bEnglishWrap = run.englishWrap;
    options.m_nWrapColumns = run.wrapColumns;
    options.m_bConv2Norm = run.conv2Norm;
    options.m_bTimeMode = run.timeMode;
    options.m_bHtml = run.html;
    options.m_listMark = run.listMark;
    // Taken from the run's settings, while CodeOptionsOf reads the file's own field; the two can
    // differ.
    options.m_unmappable = UnmappableOf(run.unmappable);
    options.m_tables = run.tables;
    options.m_nKinsokuWrap = run.kinsokuWrapColumns;
    // Tells whether replacements were given, not whether they hold anything: a present but empty
    // set still counts as true and selects ReplaceTable below.
    options.m_bUserTexts = run.replacements.has_value();
    options.m_tagTable =
        run.replacements ? ReplaceTable(*run.replacements, run.html) : DeleteTable(run.html);
    options.m_bDelSpace = run.delSpace;
    return options;
}

}  // namespace velmara
