#pragma once
// The options of a conversion run: what every file of the run is converted with. The run sets
// them before its first file (ConversionEngine::SetOptions); the engine never changes them while
// it converts.

#include "LayoutDefaults.h"
#include "codes/EucKernels.h"
#include "codes/Utf8ToSjis.h"
#include "tags/TagTable.h"
#include "walk/TextMarks.h"

namespace velmara {

struct RunOptions {
    // 1: a piece's trailing run of blanks and line feeds becomes one line feed ("DelSpace").
    int m_bDelSpace = 0;
    // The spaces per list level ("IndentCols").
    int m_nIndentCols = layout_default::kIndentColumns;
    // 1: list tags change the nesting depth, and items are indented by it ("Indent").
    int m_bIndent = 0;
    // 1: items of an ordered list are numbered ("Num").
    int m_bNum = 0;
    // 1: runs of blank lines are cut to m_nSucceedingLF ("SucceedingLFOn").
    int m_bSucceedingLF = 0;
    // The most blank lines in a row that the compression lets through ("SucceedingLF").
    int m_nSucceedingLF = layout_default::kBlankLines;
    // 1: text is broken at spaces into lines of m_nWrapColumns bytes (the form's English switch).
    int m_bEnglishWrap = 0;
    // The width of the English wrap (the form's columns field).
    int m_nWrapColumns = 0;
    // 1: character references are decoded (the form's 変換 switch, "Conv2Norm").
    int m_bConv2Norm = 0;
    // 1: the source's own line breaks are kept (the form's TIME switch, "TimeMode").
    int m_bTimeMode = 0;
    // The tags' replacements: the delete table, or the replace group's table over it.
    TagTable m_tagTable;
    // 1: today's HTML ("Extended"/"Html"): tolerant tags, script and style bodies dropped, block
    // breaks (the tag table then holds the block tags), English lines joined, every character
    // reference.
    int m_bHtml = 0;
    // With it on: what a referenced character Shift-JIS cannot hold becomes ("Extended"/
    // "Unmappable"), where the working code is Shift-JIS; in a file read as UTF-8 the characters
    // are written in UTF-8, and the writer stage applies the same setting.
    Unmappable m_unmappable = Unmappable::Geta;
    // The kernel of the EUC pass: the chosen family's (the tests set each in turn).
    EucKernel m_eucKernel = ChosenEucKernel();
    // The kernel that finds the marks of a walk over whole lines: the chosen family's (the tests
    // set each in turn).
    TextMarkKernel m_marksKernel = ChosenTextMarkKernel();
    // Whole lines may go through one walk, which gives the bytes that converting them one by one
    // gives, faster (the tests turn it off to compare).
    bool m_bWalkWholeLines = true;
};

}  // namespace velmara
