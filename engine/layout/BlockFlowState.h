#pragma once
// What the reading layout of the HTML switch carries from one piece of a file to the next: where
// the output line stands, the breaks and the white space waiting for the next text, and the open
// lists, tables, <PRE> blocks and quotations. Fixed size: a file of any length is laid out in the
// same memory, and every piece boundary is a resume point.

#include <cstdint>

namespace velmara {

// What a finished output line of the layout is.
enum class LineKind : uint8_t {
    kText,      // ordinary running text
    kListItem,  // a line that begins with a list item's mark
    kListMore,  // a further line of a list item, at the item's indent
    kPre,       // a line of a <PRE> block or a text body (<XMP>, <TEXTAREA>, <PLAINTEXT>)
    kTableRow,  // a table row, its cells separated by TABs
};

// White space that waits for the next text: none, a space, a run that held a source line break
// (which a wide character on each side drops), or the space a block or line break stands for
// inside a table row (always written).
enum class PendingSpace : uint8_t { kNone, kSpace, kSegmentBreak, kBlock };

// The kind of an open list level.
enum class ListKind : uint8_t { kBullets, kNumbers, kDefinitions, kDefinitionsInDescription };

// How an ordered list counts its items: 1, 2, 3; a, b, c (past z: aa, ab); A, B, C; i, ii, iii;
// I, II, III. Letters count from 1 and roman numerals from 1 to 3999; a number outside that
// range is written in digits.
enum class NumberStyle : uint8_t {
    kDigits,
    kLowerLetters,
    kUpperLetters,
    kLowerRoman,
    kUpperRoman
};

struct BlockFlowState {
    static constexpr int kMaxLists = 16;   // deeper lists share the last level
    static constexpr int kMaxTables = 32;  // deeper tables share the last count of cells

    // Something was written to the file: breaks before the first text are dropped.
    bool anyLine = false;
    // Nothing stands on the current output line yet.
    bool atLineStart = true;
    // The last line ended was empty: a second blank line in a row is not written.
    bool lastLineBlank = false;
    // Breaks that wait for the next text: 0, 1 (end the line) or 2 (and leave a blank line).
    uint8_t pendingBreaks = 0;
    PendingSpace space = PendingSpace::kNone;
    // The last character written is wide (East Asian wide, full-width or half-width).
    bool lastWide = false;
    // Some wide or other non-ASCII character has been written in the file, and on the current
    // line (for a quotation's marks).
    bool sawWide = false;
    bool lineSawWide = false;
    // Right after a cell's TAB: white space before the cell's first text is dropped.
    bool atCellStart = false;
    // The kind of the current output line, fixed when it begins.
    LineKind lineKind = LineKind::kText;

    // Open <PRE> blocks, and a line feed right after the <PRE> tag waits to be dropped.
    uint16_t preDepth = 0;
    bool preStart = false;

    // Open lists, the kind, counting and count of items of each level, an item of the current
    // level whose mark waits for its first text, and (bit per level) the items of outer levels
    // that opened a list before any text of theirs: their marks wait too, each for a line of its
    // own.
    uint8_t listDepth = 0;
    bool markPending = false;
    uint16_t outerMarks = 0;
    ListKind lists[kMaxLists] = {};
    NumberStyle styles[kMaxLists] = {};
    int32_t counters[kMaxLists] = {};
    static_assert(kMaxLists <= 16, "outerMarks holds a bit per level");

    // Open tables, a row begun in the outermost, and the cells of the current row per level.
    uint16_t tableDepth = 0;
    bool inRow = false;
    uint16_t cells[kMaxTables + 1] = {};

    // Open quotations, and which of them (bit per level) are in Japanese marks.
    uint8_t quoteDepth = 0;
    uint32_t japaneseQuotes = 0;
};

}  // namespace velmara
