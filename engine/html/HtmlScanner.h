#pragma once
// Today's reading of HTML (the HTML switch), written state by state: a tolerant scanner that is
// given a file's lines piece by piece and tells a sink (HtmlSink.h) what it finds. "<" opens a
// tag only before an ASCII letter, "/", "!" or "?"; a quoted attribute value may hold ">" and line
// breaks; a comment runs from "<!--" to the next "-->" or "--!>"; script, style and template
// bodies are no text (a script's "<!--" escape and the "<script" double escape in it as HTML reads
// them); the bodies of <XMP>, <TEXTAREA>, <TITLE> and <PLAINTEXT> are text, their
// tags as written; "<![CDATA[" inside <SVG> or <MATH> opens text up to "]]>". What a tag becomes
// is the sink's business. Its state (HtmlScanState) is all it carries from one piece to the
// next, so every piece boundary is a resume point: bytes at a piece's end that only the next
// piece decides are held back and read with its first bytes.
//
// Conventions inside: `text` is the piece and `end` its size, and 16 bytes past `end` can be
// read; each state function opens with the state's name, reads from `pos`, labels the bytes it
// acts on, changes the place when its state ends, and returns where the scan goes on. The driver
// is one loop over the place (Scan). A template over the sink, so that the sink's text step stays
// inline in the loop.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ByteBlock.h"
#include "html/HtmlScanState.h"
#include "html/HtmlSearch.h"
#include "html/HtmlSink.h"
#include "tags/BreakTag.h"
#include "tags/TagHead.h"

namespace velmara {

class HtmlScanner {
public:
    // How far past a piece's end the scanner reads, and how far past a text event a sink may.
    static constexpr size_t kReadAhead = ByteBlock::kSize;

    // How a piece given to Scan ends.
    enum class PieceEnd : uint8_t {
        kLineGoesOn,        // the line goes on in the next piece: a mark cut here waits for it
        kLineBreakDropped,  // the line ends here, its line break dropped: text around it joins
        kLineEnds,          // the line ends here (a line break that is kept is the last byte)
    };

    // The scanner reads from and into `state`, which outlives it.
    explicit HtmlScanner(HtmlScanState& state) : m_state(state) {}

    // Reads the `end` bytes of `text`, from where the last piece left the state. Inline in its
    // caller, as are the states of the loop, but for the tags': one call for a whole piece.
    template <HtmlSink Sink>
    [[gnu::always_inline]] inline void Scan(const char* text, size_t end, PieceEnd pieceEnd,
                                            Sink& sink);
    // Whether bytes at the last piece's end wait for the next piece.
    bool HoldsBytes() const { return m_state.heldLength != 0; }
    // At the file's end: bytes held back have nothing after them. A "<" or "</" is text, as is
    // what a text body held; anything else opened a tag or a comment that the end drops.
    template <HtmlSink Sink>
    void Finish(Sink& sink);

private:
    using Place = HtmlScanState::Place;
    // Whether the bytes at a position begin a mark: no, yes, or only the bytes past the piece's
    // end can tell.
    enum class Mark : uint8_t { kNo, kYes, kCut };
    // What a "<" in a script body begins: nothing, a mark that only the next piece tells, the
    // body's end tag, or a change of its escape ("<!--", "<script", "</script" in the escape).
    enum class ScriptMark : uint8_t {
        kNone,
        kCut,
        kEndTag,
        kEscapeStart,
        kDoubleEscapeStart,
        kDoubleEscapeEnd,
    };

    template <HtmlSink Sink>
    [[gnu::always_inline]] inline size_t TextState(const char* text, size_t pos, size_t end,
                                                   PieceEnd pieceEnd, Sink& sink);
    template <HtmlSink Sink>
    [[gnu::always_inline]] inline size_t TagOpenState(const char* text, size_t lt, size_t end,
                                                      PieceEnd pieceEnd, Sink& sink);
    template <HtmlSink Sink>
    size_t StartTag(const char* text, size_t lt, size_t end, bool goesOn, Sink& sink);
    size_t TagState(const char* text, size_t pos, size_t end);
    [[gnu::always_inline]] inline size_t QuotedState(const char* text, size_t pos, size_t end);
    size_t CommentState(const char* text, size_t pos, size_t end, bool goesOn);
    [[gnu::always_inline]] inline size_t DeclarationState(const char* text, size_t pos, size_t end);
    template <HtmlSink Sink>
    [[gnu::always_inline]] inline size_t RawTextState(const char* text, size_t pos, size_t end,
                                                      bool goesOn, Sink& sink);
    size_t ScriptDataState(const char* text, size_t pos, size_t end, bool goesOn);
    size_t ScriptEscapedState(const char* text, size_t pos, size_t end, bool goesOn);
    template <HtmlSink Sink>
    size_t CDataState(const char* text, size_t pos, size_t end, bool goesOn, Sink& sink);
    template <HtmlSink Sink>
    void EndOfEmptyLine(Sink& sink);
    template <HtmlSink Sink>
    size_t HeldState(const char* text, size_t end, PieceEnd pieceEnd, Sink& sink);

    // Holds back the bytes from `from` to the piece's end for the next piece; returns `end`.
    size_t Hold(const char* text, size_t from, size_t end);
    // The bytes held back, then the first bytes of the piece `text` (enough for any tag head),
    // padded to be read past: the text the held state reads.
    std::string_view JoinHeld(const char* text, size_t end);
    // Whether the bytes at `at` begin `mark` (its letters in upper case; with `anyCase`, the
    // text's letters in any case).
    static Mark Begins(const char* text, size_t at, size_t end, std::string_view mark,
                       bool anyCase);
    // The body a start tag of this name opens, inside foreign content (<SVG>, <MATH>) or not:
    // none for most names, which are shorter than three bytes or longer than nine.
    static RawTextKind RawTextOpenedBy(std::string_view name, bool foreign) {
        if (name.size() < 3 || name.size() > 9) return RawTextKind::kNone;
        return RawTextOpenedByName(name, foreign);
    }
    static RawTextKind RawTextOpenedByName(std::string_view name, bool foreign);
    // Whether the name is "SVG" or "MATH", in any case: the elements of foreign content.
    static bool IsForeignName(std::string_view name);
    // Whether the end tag of body `kind` begins at the "<" at `lt`: "</NAME" and a blank, "/",
    // ">" or the line's end.
    static Mark EndsRawText(const char* text, size_t lt, size_t end, RawTextKind kind, bool goesOn);
    // Whether `mark` (its letters in upper case) begins at `lt` in any case, followed by a blank,
    // "/", ">" or the line's end.
    static Mark BeginsName(const char* text, size_t lt, size_t end, std::string_view mark,
                           bool goesOn);
    // What the "<" at `lt` in a script body begins, in the body's escape `escape`.
    static ScriptMark ScriptMarkAt(const char* text, size_t lt, size_t end, ScriptEscape escape,
                                   bool goesOn);
    // Takes the mark (no kNone or kCut) at `lt` in a script body; returns where the body, or the
    // text after its end tag (from the end tag's "<"), goes on.
    size_t TakeScriptMark(ScriptMark mark, size_t lt);
    template <HtmlSink Sink>
    static void EmitText(const char* text, size_t n, Sink& sink) {
        if (n != 0) sink.Text(text, n);
    }

    // Texts to be read past, for the text of held bytes and of a CDATA section's brackets.
    static constexpr char kLtSlash[2 + kReadAhead] = "</";
    static constexpr char kBrackets[2 + kReadAhead] = "]]";

    // Tells the bytes of the tag being read from m_toldTo to `to` (those `from` did not hold).
    template <HtmlSink Sink>
    void TellTagRest(const char* text, size_t to, bool ends, Sink& sink) {
        if (to > m_toldTo) sink.TagRest(text + m_toldTo, to - m_toldTo, ends);
        m_toldTo = to;
    }
    static bool InTag(Place place) { return place == Place::kTag || place == Place::kQuoted; }

    HtmlScanState& m_state;
    std::string m_join;
    // Within one piece: how far the bytes of the tag being read have been told to the sink (a
    // tag that began in an earlier piece: none of this piece's yet).
    size_t m_toldTo = 0;
};

template <HtmlSink Sink>
void HtmlScanner::Scan(const char* text, size_t end, PieceEnd pieceEnd, Sink& sink) {
    const bool goesOn = pieceEnd == PieceEnd::kLineGoesOn;
    size_t pos = 0;
    m_toldTo = 0;
    // Held bytes are read with this piece's first bytes, or with the line's end.
    if (m_state.heldLength != 0 && (end != 0 || !goesOn))
        pos = HeldState(text, end, pieceEnd, sink);
    // An empty line ends what a comment's or a CDATA section's end had begun.
    if (end == 0 && !goesOn) EndOfEmptyLine(sink);
    while (pos < end) {
        switch (m_state.place) {
            case Place::kText:
                pos = TextState(text, pos, end, pieceEnd, sink);
                // A tag whose head was just told is read on at once, with no new trip through
                // the switch (what the next turn of the loop would do).
                if (m_state.place != Place::kTag || pos >= end) break;
                [[fallthrough]];
            case Place::kTag:
                pos = TagState(text, pos, end);
                if (!InTag(m_state.place)) TellTagRest(text, pos, true, sink);
                break;
            case Place::kQuoted:
                pos = QuotedState(text, pos, end);
                break;
            case Place::kComment:
                pos = CommentState(text, pos, end, goesOn);
                break;
            case Place::kDeclaration:
                pos = DeclarationState(text, pos, end);
                break;
            case Place::kRawText:
                pos = RawTextState(text, pos, end, goesOn, sink);
                break;
            case Place::kCData:
                pos = CDataState(text, pos, end, goesOn, sink);
                break;
        }
    }
    // A tag that goes on past the piece: its bytes so far, and the line break dropped.
    if (InTag(m_state.place) && m_state.heldLength == 0) {
        TellTagRest(text, end, false, sink);
        static constexpr char kLineFeed[] = "\n";
        if (pieceEnd == PieceEnd::kLineBreakDropped) sink.TagRest(kLineFeed, 1, false);
    }
    // A line's end is a byte between dashes of a script's escape and a ">".
    if (!goesOn) m_state.scriptDashes = 0;
    // Only a line break between two stretches of text joins them; one inside a tag, a comment or
    // a body that is no text does not.
    if (pieceEnd == PieceEnd::kLineBreakDropped &&
        (m_state.place == Place::kText || m_state.place == Place::kCData ||
         (m_state.place == Place::kRawText && IsTextBody(m_state.rawText))))
        sink.LineJoin();
}

template <HtmlSink Sink>
void HtmlScanner::EndOfEmptyLine(Sink& sink) {
    m_state.commentMark = CommentMark::kNone;
    if (m_state.cdataBrackets != 0) sink.Text(kBrackets, m_state.cdataBrackets);
    m_state.cdataBrackets = 0;
}

template <HtmlSink Sink>
void HtmlScanner::Finish(Sink& sink) {
    const size_t held = m_state.heldLength;
    if (held == 0) return;
    m_state.heldLength = 0;
    if (m_state.place == Place::kRawText) {
        if (IsTextBody(m_state.rawText)) sink.Text(m_state.held, held);
        return;
    }
    if (held <= 2 && std::string_view(m_state.held, held) == std::string_view(kLtSlash, held))
        sink.Text(kLtSlash, held);
}

// Text state: text up to the next "<" that opens something.
template <HtmlSink Sink>
size_t HtmlScanner::TextState(const char* text, size_t pos, size_t end, PieceEnd pieceEnd,
                              Sink& sink) {
    const size_t lt = html_search::Find(text, '<', pos, end);
    // No "<": text up to the piece's end.
    if (lt == end) {
        EmitText(text + pos, end - pos, sink);
        return end;
    }
    // "<" as the last byte of a piece of a line that goes on: what it opens is in the next piece.
    if (lt + 1 == end && pieceEnd == PieceEnd::kLineGoesOn) {
        EmitText(text + pos, lt - pos, sink);
        return Hold(text, lt, end);
    }
    // "<" before anything but an ASCII letter, "/", "!" or "?", or at the line's end: text.
    const char next = lt + 1 < end ? text[lt + 1] : '\0';
    if (!(IsAsciiLetter(next) || next == '/' || next == '!' || next == '?')) {
        EmitText(text + pos, lt + 1 - pos, sink);
        return lt + 1;
    }
    EmitText(text + pos, lt - pos, sink);
    return TagOpenState(text, lt, end, pieceEnd, sink);
}

// Tag open state: the "<" at `lt`, before an ASCII letter, "/", "!" or "?". Bytes that only the
// next piece can tell the reading of are held back for it.
template <HtmlSink Sink>
size_t HtmlScanner::TagOpenState(const char* text, size_t lt, size_t end, PieceEnd pieceEnd,
                                 Sink& sink) {
    const bool goesOn = pieceEnd == PieceEnd::kLineGoesOn;
    const char next = text[lt + 1];
    if (next == '!') {
        // "<!--": a comment, whose end may follow at once ("<!-->", "<!--->").
        const Mark comment = Begins(text, lt, end, "<!--", false);
        if (comment == Mark::kYes) {
            m_state.place = Place::kComment;
            m_state.commentMark = CommentMark::kStart;
            return CommentState(text, lt + 4, end, goesOn);
        }
        if (comment == Mark::kCut && goesOn) return Hold(text, lt, end);
        // "<![CDATA[" in foreign content: a CDATA section (elsewhere a declaration).
        if (m_state.foreignDepth > 0) {
            const Mark cdata = Begins(text, lt, end, "<![CDATA[", false);
            if (cdata == Mark::kYes) {
                m_state.place = Place::kCData;
                m_state.cdataBrackets = 0;
                return lt + 9;
            }
            if (cdata == Mark::kCut && goesOn) return Hold(text, lt, end);
        }
    } else if (next == '/') {
        // "</" at a piece's end: the next piece tells; at the input's end it is text.
        if (lt + 2 == end && pieceEnd != PieceEnd::kLineBreakDropped) return Hold(text, lt, end);
        if (lt + 2 < end && IsAsciiLetter(text[lt + 2]))
            return StartTag(text, lt, end, goesOn, sink);
    } else if (next != '?') {
        return StartTag(text, lt, end, goesOn, sink);
    }
    // "</" without a letter after it ("</ x>", "</>"), another "<!" (<!DOCTYPE ...>) and "<?"
    // (<?xml ...?>): a declaration, no tag and no text.
    m_state.place = Place::kDeclaration;
    return lt + 2;
}

// The start or end tag whose "<" is at `lt`: told to the sink where it stands, then read in the
// tag state from the byte after its "<". A head cut by the end of a piece of a line that goes on
// is held back, so that the tag is told with its whole head.
template <HtmlSink Sink>
size_t HtmlScanner::StartTag(const char* text, size_t lt, size_t end, bool goesOn, Sink& sink) {
    const bool breakTag = BeginsBreakTag(text, lt, end);
    const TagHead head = TagHead::InPaddedText(text + lt, text + end);
    if (!breakTag && goesOn && head.Text().size() == end - lt && end - lt <= TagHead::kMaxLength &&
        !IsHeadDelimiter(text[end - 1]))
        return Hold(text, lt, end);
    m_state.place = Place::kTag;
    m_toldTo = end;  // the sink is told the tag's bytes up to the piece's end
    m_state.valueNext = false;
    m_state.rawTextAfterTag = RawTextKind::kNone;
    m_state.opensForeign = false;
    if (breakTag) {
        sink.BreakTag();
        return lt + 1;
    }
    const bool closing = text[lt + 1] == '/';
    const std::string_view name = head.Name();
    if (!closing) {
        m_state.rawTextAfterTag = RawTextOpenedBy(name, m_state.foreignDepth > 0);
        m_state.opensForeign = IsForeignName(name);
    } else if (m_state.foreignDepth > 0 && IsForeignName(name)) {
        --m_state.foreignDepth;
    }
    sink.Tag(head, name, closing, std::string_view(text + lt, end - lt));
    return lt + 1;
}

inline bool HtmlScanner::IsForeignName(std::string_view name) {
    if (name.size() == 3)
        return (name[0] & ~0x20) == 'S' && (name[1] & ~0x20) == 'V' && (name[2] & ~0x20) == 'G';
    return name.size() == 4 && (name[0] & ~0x20) == 'M' && (name[1] & ~0x20) == 'A' &&
           (name[2] & ~0x20) == 'T' && (name[3] & ~0x20) == 'H';
}

// Quoted value state: up to the quote that opened the value; ">" and line breaks are its text.
inline size_t HtmlScanner::QuotedState(const char* text, size_t pos, size_t end) {
    const size_t close = html_search::Find(text, m_state.quote, pos, end);
    if (close == end) return end;
    m_state.place = Place::kTag;
    return close + 1;
}

// Declaration state: up to the next ">".
inline size_t HtmlScanner::DeclarationState(const char* text, size_t pos, size_t end) {
    const size_t gt = html_search::Find(text, '>', pos, end);
    if (gt == end) return end;
    m_state.place = Place::kText;
    return gt + 1;
}

// Raw text state: a body up to the "<" of its end tag, which is then read as a tag; any other
// "<" is part of the body. A text body's bytes are text; a "<" near the end of a piece of a line
// that goes on that may begin the end tag is held back with the bytes after it.
template <HtmlSink Sink>
size_t HtmlScanner::RawTextState(const char* text, size_t pos, size_t end, bool goesOn,
                                 Sink& sink) {
    const RawTextKind kind = m_state.rawText;
    if (kind == RawTextKind::kScript) {
        return m_state.scriptEscape == ScriptEscape::kNone
                   ? ScriptDataState(text, pos, end, goesOn)
                   : ScriptEscapedState(text, pos, end, goesOn);
    }
    const bool shown = IsTextBody(kind);
    if (kind == RawTextKind::kPlaintext) {
        EmitText(text + pos, end - pos, sink);
        return end;
    }
    for (size_t lt = html_search::Find(text, '<', pos, end); lt < end;
         lt = html_search::Find(text, '<', lt + 1, end)) {
        if (lt + 1 < end && text[lt + 1] != '/') continue;
        const Mark ends = EndsRawText(text, lt, end, kind, goesOn);
        if (ends == Mark::kNo) continue;
        if (shown) EmitText(text + pos, lt - pos, sink);
        if (ends == Mark::kCut) return Hold(text, lt, end);
        m_state.place = Place::kText;
        m_state.rawText = RawTextKind::kNone;
        return lt;
    }
    if (shown) EmitText(text + pos, end - pos, sink);
    return end;
}

// CDATA section state: text up to the next "]]>"; a "]" or "]]" at the end of a piece of a line
// that goes on waits for the next piece.
template <HtmlSink Sink>
size_t HtmlScanner::CDataState(const char* text, size_t pos, size_t end, bool goesOn, Sink& sink) {
    // The brackets held back, read with the first bytes of this piece.
    while (m_state.cdataBrackets != 0 && pos < end) {
        const char c = text[pos];
        if (c == ']') {
            if (m_state.cdataBrackets == 2)
                sink.Text(kBrackets, 1);
            else
                ++m_state.cdataBrackets;
            ++pos;
            continue;
        }
        if (c == '>' && m_state.cdataBrackets == 2) {
            m_state.cdataBrackets = 0;
            m_state.place = Place::kText;
            return pos + 1;
        }
        sink.Text(kBrackets, m_state.cdataBrackets);
        m_state.cdataBrackets = 0;
    }
    for (size_t gt = html_search::Find(text, '>', pos, end); gt < end;
         gt = html_search::Find(text, '>', gt + 1, end)) {
        if (gt >= pos + 2 && text[gt - 1] == ']' && text[gt - 2] == ']') {
            EmitText(text + pos, gt - 2 - pos, sink);
            m_state.place = Place::kText;
            return gt + 1;
        }
    }
    size_t brackets = 0;
    while (goesOn && brackets < 2 && end - pos > brackets && text[end - 1 - brackets] == ']')
        ++brackets;
    EmitText(text + pos, end - brackets - pos, sink);
    m_state.cdataBrackets = static_cast<uint8_t>(brackets);
    return end;
}

// Held state: bytes held back at the last piece's end, read with the first bytes of this piece
// in a text of their own as if the two pieces were one. Returns where this piece goes on.
template <HtmlSink Sink>
size_t HtmlScanner::HeldState(const char* piece, size_t end, PieceEnd pieceEnd, Sink& sink) {
    const size_t held = m_state.heldLength;
    const std::string_view joined = JoinHeld(piece, end);
    m_state.heldLength = 0;
    const char* const text = joined.data();
    const size_t joinedEnd = joined.size();
    // The joined text ends where the piece does when it holds all of it.
    const PieceEnd joinedPieceEnd = joinedEnd - held == end ? pieceEnd : PieceEnd::kLineGoesOn;
    if (m_state.place == Place::kRawText && m_state.rawText == RawTextKind::kScript) {
        const ScriptMark mark = ScriptMarkAt(text, 0, joinedEnd, m_state.scriptEscape,
                                             joinedPieceEnd == PieceEnd::kLineGoesOn);
        if (mark == ScriptMark::kCut) {
            Hold(text, 0, joinedEnd);
            return end;
        }
        // A "<" of the body after all: read on in the body (the held bytes change nothing).
        if (mark == ScriptMark::kNone) return 0;
        const size_t after = TakeScriptMark(mark, 0);
        // A change of escape: the body goes on after the mark, in this piece.
        if (mark != ScriptMark::kEndTag) return after - held;
    } else if (m_state.place == Place::kRawText) {
        const Mark ends = EndsRawText(text, 0, joinedEnd, m_state.rawText,
                                      joinedPieceEnd == PieceEnd::kLineGoesOn);
        if (ends == Mark::kCut) {
            Hold(text, 0, joinedEnd);
            return end;
        }
        if (ends == Mark::kNo) {
            // Bytes of the body after all: text in a text body, read on in the body.
            if (IsTextBody(m_state.rawText)) sink.Text(text, held);
            return 0;
        }
        m_state.place = Place::kText;
        m_state.rawText = RawTextKind::kNone;
    }
    // A "<": as the text state reads it.
    const char next = text[1];
    // (Only a lone "<" is held before such a byte.)
    if (!(IsAsciiLetter(next) || next == '/' || next == '!' || next == '?')) {
        sink.Text(text, 1);
        return 0;
    }
    size_t pos = TagOpenState(text, 0, joinedEnd, joinedPieceEnd, sink);
    if (m_state.heldLength != 0) return end;  // held again: the piece ends in the mark too
    // A tag told from the joined text: its `from` held this piece's bytes up to the join's end.
    if (InTag(m_state.place)) m_toldTo = joinedEnd - held;
    // The rest of the held bytes, in the place the mark opened (no tag, comment or declaration
    // ends within them).
    while (pos < held) {
        switch (m_state.place) {
            case Place::kTag:
                pos = TagState(text, pos, held);
                break;
            case Place::kQuoted:
                pos = QuotedState(text, pos, held);
                break;
            case Place::kDeclaration:
                pos = DeclarationState(text, pos, held);
                break;
            default:
                pos = held;
                break;
        }
    }
    return pos - held;
}

}  // namespace velmara
