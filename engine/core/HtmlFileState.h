#pragma once
// What the reading of today's HTML (the HTML switch) carries from one line to the next within a
// file: where the scanner stands, the cells counted in the rows of the open tables, and what the
// English line join needs to know of the text before a dropped line break. Fixed size: a file
// of any length converts in the same memory.

#include "html/HtmlScanState.h"

namespace velmara {

struct HtmlFileState {
    // Nesting of tables whose rows count their own cells; deeper tables share the last count.
    static constexpr int kMaxTables = 32;

    HtmlScanState scan;
    // A source line break was dropped after the last text written.
    bool joinPending = false;
    // The last character written was a single-byte letter, digit or punctuation mark.
    bool lastWasNarrowCharacter = false;
    int tableDepth = 0;
    int cells[kMaxTables + 1] = {};
};

}  // namespace velmara
