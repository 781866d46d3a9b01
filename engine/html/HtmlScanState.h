#pragma once
// Where the HTML scanner stands between two pieces of a file: in text, inside a tag or a quoted
// value, a comment, a declaration, a script or style body, or just after a "<" that ended a
// piece. Any piece boundary is a resume point from this state alone; it is of fixed size, so a
// file of any length is read in the same memory.

#include <cstdint>

namespace velmara {

// The body a tag opens, which ends only at its own end tag.
enum class RawTextKind : uint8_t {
    kNone,
    kScript,  // up to "</SCRIPT"
    kStyle,   // up to "</STYLE"
};

struct HtmlScanState {
    enum class Place : uint8_t {
        kText,
        kTag,          // after a tag's name, up to its ">"
        kQuoted,       // inside a quoted attribute value, up to `quote`
        kComment,      // after "<!--", up to "-->"
        kDeclaration,  // "<!...", "<?...", "</" without a name: up to the first ">"
        kRawText,      // a script or style body, up to its end tag
        kCutAfterLt,   // a "<" ended the last piece of a line that goes on: the next byte decides
    };

    Place place = Place::kText;
    // Inside a quoted value: the quote that ends it.
    char quote = 0;
    // Inside a tag: an "=" was read, so a quote that comes next opens a value.
    bool valueNext = false;
    // The tag being read opens this body when it ends.
    RawTextKind rawTextAfterTag = RawTextKind::kNone;
    // Inside a body: which end tag ends it.
    RawTextKind rawText = RawTextKind::kNone;
};

}  // namespace velmara
