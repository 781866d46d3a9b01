#pragma once
// What the reading of today's HTML (the HTML switch) carries from one line to the next within a
// file: where the scanner stands, the cells counted in the rows of the open tables, and what the
// English line join needs to know of the text before a dropped line break, and a character
// reference cut by the end of a piece of a long line. Fixed size: a file
// of any length converts in the same memory.

#include <cstddef>
#include <cstdint>

#include "html/HtmlScanState.h"

namespace velmara {

struct HtmlFileState {
    // Nesting of tables whose rows count their own cells; deeper tables share the last count.
    static constexpr int kMaxTables = 32;
    // The longest reference held back from a piece's end for the next piece ("&" and a name or
    // a number, no ";" yet): longer than any name of HTML's table.
    static constexpr size_t kMaxHeldReference = 48;

    HtmlScanState scan;
    // A source line break was dropped after the last text written.
    bool joinPending = false;
    // The last character written was a single-byte letter, digit or punctuation mark.
    bool lastWasNarrowCharacter = false;
    // The text of a reference that a piece of a long line ended in, put before the next piece's.
    char heldReference[kMaxHeldReference] = {};
    uint8_t heldReferenceLength = 0;
    int tableDepth = 0;
    int cells[kMaxTables + 1] = {};
};

}  // namespace velmara
