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
    // The longest text of a tag held for its attributes (an <IMG>'s alt, an <OL>'s start and
    // type, a <Q>'s lang) while its bytes run on into later pieces; past it the tag is read as
    // far as it is held.
    static constexpr size_t kMaxHeldTag = 4096;

    HtmlScanState scan;
    BlockFlowState layout;
    // The text of a reference that a piece of a long line ended in, put before the next piece's.
    char heldReference[kMaxHeldReference] = {};
    uint8_t heldReferenceLength = 0;
    // A tag whose attributes run past the piece it began in: its text from its "<" so far, and
    // its kind (HtmlTags.cpp's), acted on at its ">".
    char heldTag[kMaxHeldTag] = {};
    uint16_t heldTagLength = 0;
    uint8_t heldTagKind = 0;
};

}  // namespace velmara
