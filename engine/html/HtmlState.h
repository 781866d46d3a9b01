#pragma once
// What the reading of today's HTML (the "Html" switch) carries from one line to the next within a
// file: where the scanner stands (text, inside a tag or a quoted value, a comment, a declaration,
// a script or style body), the cells counted in the rows of the open tables, and what the English
// line join needs to know of the text before a dropped line break. Fixed size: a file of any
// length converts in the same memory.

#include <cstdint>

namespace velmara {

struct HtmlState {
    enum class Place : uint8_t {
        kText,
        kTag,          // after a tag's name, up to its ">"
        kQuoted,       // inside a quoted attribute value, up to `quote`
        kComment,      // after "<!--", up to "-->"
        kDeclaration,  // "<!...", "<?...", "</" without a name: up to the first ">"
        kRawText,      // a script or style body, up to its end tag
        kCutAfterLt,   // a "<" ended the last piece of a line that goes on: the next byte decides
    };
    // Nesting of tables whose rows count their own cells; deeper tables share the last count.
    static constexpr int kMaxTables = 32;

    Place place = Place::kText;
    char quote = 0;
    // Inside a tag: an "=" was read, so a quote that comes next opens a value.
    bool valueNext = false;
    // The tag being read opens a script (1) or style (2) body when it ends.
    uint8_t rawTextAfterTag = 0;
    // Inside a body: which end tag ends it.
    uint8_t rawText = 0;
    // A source line break was dropped after the last text written.
    bool joinPending = false;
    // The last character written was a single-byte letter, digit or punctuation mark.
    bool lastWasNarrowMark = false;
    int tableDepth = 0;
    int cells[kMaxTables + 1] = {};

    void Reset() { *this = HtmlState{}; }
};

}  // namespace velmara
