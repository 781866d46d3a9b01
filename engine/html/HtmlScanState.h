#pragma once
// Where the HTML scanner stands between two pieces of a file: in text, inside a tag or a quoted
// value, a comment, a declaration, a CDATA section, a body whose content is no markup (and a
// script body's escape), and the bytes at the last piece's end that only the next piece's first
// bytes decide ("<di", "</scr", "<!-"), held back to be read with them. Any piece boundary is a
// resume point from this state alone; it is of fixed size, so a file of any length is read in the
// same memory.

#include <cstddef>
#include <cstdint>

namespace velmara {

// The body a tag opens, which ends only at its own end tag (a <PLAINTEXT> body never ends).
enum class RawTextKind : uint8_t {
    kNone,
    kScript,     // up to "</SCRIPT", no text
    kStyle,      // up to "</STYLE", no text
    kTemplate,   // up to "</TEMPLATE", no text
    kXmp,        // up to "</XMP", text
    kTextarea,   // up to "</TEXTAREA", text
    kTitle,      // up to "</TITLE", text
    kPlaintext,  // to the file's end, text
};

// Whether a body of this kind is text (its tags shown as written) rather than nothing.
constexpr bool IsTextBody(RawTextKind kind) { return kind >= RawTextKind::kXmp; }

// How far a comment's end has come: HTML's comment start, end dash, end and end bang states.
enum class CommentMark : uint8_t {
    kNone,          // in the comment's text
    kStart,         // just after "<!--": ">" ends the comment at once
    kStartDash,     // just after "<!---": ">" ends it
    kDash,          // after a "-"
    kDashDash,      // after "--": ">" ends it, "!" may
    kDashDashBang,  // after "--!": ">" ends it
};

// Where a script body stands in HTML's script data states: plain script data; escaped, after a
// "<!--" (a "-->" returns to script data); double escaped, after a "<script" inside the escape,
// where "</script" ends the double escape and not the body.
enum class ScriptEscape : uint8_t {
    kNone,
    kEscaped,
    kDoubleEscaped,
};

struct HtmlScanState {
    enum class Place : uint8_t {
        kText,
        kTag,          // after a tag's name, up to its ">"
        kQuoted,       // inside a quoted attribute value, up to `quote`
        kComment,      // after "<!--", up to "-->" or "--!>"
        kDeclaration,  // "<!...", "<?...", "</" without a name: up to the first ">"
        kRawText,      // a body of kind `rawText`, up to its end tag
        kCData,        // "<![CDATA[" inside <SVG> or <MATH>: text up to "]]>"
    };

    // The longest run of bytes held back: a tag head, the longest any tag can have (255).
    static constexpr size_t kMaxHeld = 256;
    // Zeros after the bytes held, for the 16-byte reads past a text.
    static constexpr size_t kHeldPadding = 16;

    Place place = Place::kText;
    // Inside a quoted value: the quote that ends it.
    char quote = 0;
    // Inside a tag: an "=" was read, so a quote that comes next opens a value.
    bool valueNext = false;
    // The tag being read opens this body when it ends.
    RawTextKind rawTextAfterTag = RawTextKind::kNone;
    // Inside a body: which end tag ends it.
    RawTextKind rawText = RawTextKind::kNone;
    // Inside a comment: how far its end has come at the last piece's end.
    CommentMark commentMark = CommentMark::kNone;
    // Inside a script body: its escape, and the "-" (1) or "--" (2) just before the scan stands
    // (at the last piece's end, or the dashes of the "<!--" that began the escape).
    ScriptEscape scriptEscape = ScriptEscape::kNone;
    uint8_t scriptDashes = 0;
    // Inside a CDATA section: the "]" (1) or "]]" (2) held back at the last piece's end.
    uint8_t cdataBrackets = 0;
    // The tag being read is an <SVG> or <MATH> start tag: it opens foreign content unless it
    // closes itself ("/>").
    bool opensForeign = false;
    // Open <SVG> and <MATH> elements, in which "<![CDATA[" opens a CDATA section.
    uint16_t foreignDepth = 0;
    // Bytes at the last piece's end, in text (from a "<") or in a body (from a "<" that may
    // begin its end tag), read before the next piece as if the two were one.
    uint16_t heldLength = 0;
    char held[kMaxHeld + kHeldPadding] = {};
};

}  // namespace velmara
