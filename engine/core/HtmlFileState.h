#pragma once
// What the reading of today's HTML (the HTML switch) carries from one line to the next within a
// file: where the scanner stands, where the reading layout stands (its lines, lists, tables and
// the white space that waits), and a character reference cut by the end of a piece of a long
// line. Fixed size: a file of any length converts in the same memory.

#include <cstddef>
#include <cstdint>

#include "html/HtmlScanState.h"
#include "layout/BlockFlowState.h"

namespace velmara {

struct HtmlFileState {
    // The longest reference held back from a piece's end for the next piece ("&" and a name or
    // a number, no ";" yet): longer than any name of HTML's table.
    static constexpr size_t kMaxHeldReference = 48;

    HtmlScanState scan;
    BlockFlowState layout;
    // The text of a reference that a piece of a long line ended in, put before the next piece's.
    char heldReference[kMaxHeldReference] = {};
    uint8_t heldReferenceLength = 0;
};

}  // namespace velmara
