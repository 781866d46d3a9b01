#pragma once
// The options of a conversion run: what every file of the run is converted with, as plain
// values (the profile's flags resolved by the run). The run sets them before its first file
// (ConversionEngine::SetOptions); while a file converts only the form's 変換 and TIME switches
// change (SetFormSwitches).

#include <string>

#include "LayoutDefaults.h"
#include "codes/EucKernels.h"
#include "codes/Utf8ToSjis.h"
#include "tags/TagTable.h"
#include "velmara/convert.h"
#include "walk/TextMarks.h"

namespace velmara {

struct RunOptions {
    // On: a piece's trailing run of blanks and line feeds becomes one line feed ("DelSpace").
    bool m_bDelSpace = false;
    // The spaces per list level ("IndentCols").
    int m_nIndentCols = layout_default::kIndentColumns;
    // On: list tags change the nesting depth, and items are indented by it ("Indent").
    bool m_bIndent = false;
    // On: items of an ordered list are numbered ("Num").
    bool m_bNum = false;
    // On: runs of blank lines are cut to m_nSucceedingLF ("SucceedingLFOn").
    bool m_bSucceedingLF = false;
    // The most blank lines in a row that the compression lets through ("SucceedingLF").
    int m_nSucceedingLF = layout_default::kBlankLines;
    // On: text is broken at spaces into lines of m_nWrapColumns bytes (the form's English switch).
    bool m_bEnglishWrap = false;
    // The width of the English wrap (the form's columns field).
    int m_nWrapColumns = 0;
    // On: character references are decoded (the form's 変換 switch, "Conv2Norm").
    bool m_bConv2Norm = false;
    // On: the source's own line breaks are kept (the form's TIME switch, "TimeMode").
    bool m_bTimeMode = false;
    // The tags' replacements: the delete table, or the replace group's table over it.
    TagTable m_tagTable;
    // The table holds a replace group's texts (replace mode): only then may a tag have a text of
    // the user's that wins over the HTML switch's layout.
    bool m_bUserTexts = false;
    // On: today's HTML ("Extended"/"Html"): tolerant tags, script and style bodies dropped, block
    // breaks (the tag table then holds the block tags), English lines joined, every character
    // reference.
    bool m_bHtml = false;
    // With it on: what a referenced character Shift-JIS cannot hold becomes ("Extended"/
    // "Unmappable"), where the working code is Shift-JIS; in a file read as UTF-8 the characters
    // are written in UTF-8, and the writer stage applies the same setting.
    Unmappable m_unmappable = Unmappable::Geta;
    // With it on: the layout of tables ("Extended"/"Tables"), and the display columns at which
    // lines wrap with 禁則処理 ("Extended"/"Wrap"; 0 none).
    TableLayout m_tables = TableLayout::kTab;
    int m_nKinsokuWrap = 0;
    // With it on: the mark of an unordered list's items, in Shift-JIS ("Extended"/"ListMark").
    std::string m_listMark{layout_default::kListMark};
    // The kernel of the EUC pass: the chosen family's (the tests set each in turn).
    EucKernel m_eucKernel = ChosenEucKernel();
    // The kernel that finds the marks of a walk over whole lines: the chosen family's (the tests
    // set each in turn).
    TextMarkKernel m_marksKernel = ChosenTextMarkKernel();
    // Whole lines may go through one walk, which gives the bytes that converting them one by one
    // gives, faster (the tests turn it off to compare).
    bool m_bWalkWholeLines = true;
};

// The options of `run`, its tag table built from its replacements.
RunOptions RunOptionsOf(const RunSettings& run);

}  // namespace velmara
