#pragma once
// The state of the conversion of one file: what the lines of the file carry to the lines after
// them. Every file starts from a fresh value, so that it is converted as it would be alone.

#include <string>

#include "core/ConversionScreen.h"
#include "core/HtmlFileState.h"
#include "tags/ListLayout.h"

namespace velmara {

struct FileState {
    // The screen whose events the conversion handles between lines, or null when it has none:
    // one test of a pointer per line.
    ConversionScreen* m_pump = nullptr;
    // The EUC-JP and JIS passes of this file, as its settings say ("Euc2Sjis", "CharCodeConv").
    bool m_bEuc2Sjis = false;
    bool m_bCharCodeConv = false;
    // The code stages make each line UTF-8 after the code passes (CodeStages::LineInUtf8).
    bool m_bLinesToUtf8 = false;
    // Inside a comment that an earlier line opened.
    bool m_bInComment = false;
    // Inside a tag (or comment) that an earlier line opened and did not close.
    bool m_bTagOpen = false;
    // The bytes of the output line that the English wrap has filled so far.
    int m_nWrapCarry = 0;
    // The first bytes of an EUC character cut by the end of a piece, for the next piece.
    std::string m_eucCarry;
    // With "auto", while the lines read so far told nothing of the code (CodeStages.h): the
    // bytes of the lines to come that were looked at already, and the copy of the line whose
    // bytes the look at the input after it moved.
    bool m_codeUndecided = false;
    size_t m_codeQuietBytes = 0;
    std::string m_codeLine;
    // The blank lines written in a row, for the blank-line compression.
    int m_nBlankRun = 0;
    // Inside <PRE>, where the source's line breaks are kept.
    bool m_bInPre = false;
    // The list nesting depth and the numbering of each level (tags/ListLayout.h).
    ListState m_lists;
    // With the HTML switch on: the scanner's state and what the engine makes of its tags, and
    // whether the program's default entity table stands in for a profile that holds none.
    HtmlFileState m_html;
    bool m_bDefaultEntityTable = false;
};

}  // namespace velmara
