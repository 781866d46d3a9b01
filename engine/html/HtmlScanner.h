#pragma once
// Today's reading of HTML (the HTML switch), written state by state: a tolerant scanner that is
// given a file's lines piece by piece and tells a sink (HtmlSink.h) what it finds. "<" opens a
// tag only before an ASCII letter, "/", "!" or "?"; a quoted attribute value may hold ">" and line
// breaks; a comment runs from "<!--" to the next "-->"; script and style bodies are no text. What
// a tag becomes is the sink's business. Its state (HtmlScanState) is all it carries from one piece
// to the next, so every piece boundary is a resume point.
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
        kLineGoesOn,        // the line goes on in the next piece: a "<" that ends this one waits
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
    // Whether the last piece ended with a "<" that waits for the next piece's first byte.
    bool WaitsAfterLt() const { return m_state.place == Place::kCutAfterLt; }
    // At the file's end: a "<" that ended the last piece has nothing after it to open; it is text.
    template <HtmlSink Sink>
    void Finish(Sink& sink);

private:
    using Place = HtmlScanState::Place;

    template <HtmlSink Sink>
    [[gnu::always_inline]] inline size_t TextState(const char* text, size_t pos, size_t end,
                                                   bool goesOn, Sink& sink);
    template <HtmlSink Sink>
    [[gnu::always_inline]] inline size_t TagOpenState(const char* text, size_t lt, size_t end,
                                                      Sink& sink);
    template <HtmlSink Sink>
    size_t StartTag(const char* text, size_t lt, size_t end, Sink& sink);
    size_t TagState(const char* text, size_t pos, size_t end);
    [[gnu::always_inline]] inline size_t QuotedState(const char* text, size_t pos, size_t end);
    [[gnu::always_inline]] inline size_t CommentState(const char* text, size_t pos, size_t end);
    [[gnu::always_inline]] inline size_t DeclarationState(const char* text, size_t pos, size_t end);
    [[gnu::always_inline]] inline size_t RawTextState(const char* text, size_t pos, size_t end);
    template <HtmlSink Sink>
    size_t CutAfterLtState(const char* text, size_t end, Sink& sink);

    // The "<" cut from the piece before, then the first bytes of the piece `text` (enough for any
    // tag head), padded to be read past: the text the cut-after-"<" state reads.
    std::string_view JoinCut(const char* text, size_t end);
    // A tag's name, from its head: up to a delimiter or a "/" ("<br/>").
    static std::string_view NameOf(const TagHead& head, bool closing);
    // The body a start tag of this name opens: "SCRIPT" and "STYLE" exactly, in any case.
    static RawTextKind RawTextOpenedBy(std::string_view name);
    // Whether the end tag of body `kind` begins at the "<" at `lt`.
    static bool EndsRawText(const char* text, size_t lt, size_t end, RawTextKind kind);
    template <HtmlSink Sink>
    static void EmitText(const char* text, size_t n, Sink& sink) {
        if (n != 0) sink.Text(text, n);
    }

    // A "<" to be read past, for the text of Finish.
    static constexpr char kLt[1 + kReadAhead] = "<";

    HtmlScanState& m_state;
    std::string m_cut;
};

template <HtmlSink Sink>
void HtmlScanner::Scan(const char* text, size_t end, PieceEnd pieceEnd, Sink& sink) {
    const bool goesOn = pieceEnd == PieceEnd::kLineGoesOn;
    size_t pos = 0;
    while (pos < end) {
        switch (m_state.place) {
            case Place::kCutAfterLt:  // only ever at a piece's start
                pos = CutAfterLtState(text, end, sink);
                break;
            case Place::kText:
                pos = TextState(text, pos, end, goesOn, sink);
                break;
            case Place::kTag:
                pos = TagState(text, pos, end);
                break;
            case Place::kQuoted:
                pos = QuotedState(text, pos, end);
                break;
            case Place::kComment:
                pos = CommentState(text, pos, end);
                break;
            case Place::kDeclaration:
                pos = DeclarationState(text, pos, end);
                break;
            case Place::kRawText:
                pos = RawTextState(text, pos, end);
                break;
        }
    }
    // Only a line break between two stretches of text joins them; one inside a tag, a comment or
    // a body does not.
    if (pieceEnd == PieceEnd::kLineBreakDropped && m_state.place == Place::kText) sink.LineJoin();
}

template <HtmlSink Sink>
void HtmlScanner::Finish(Sink& sink) {
    if (!WaitsAfterLt()) return;
    m_state.place = Place::kText;
    sink.Text(kLt, 1);
}

// Text state: text up to the next "<" that opens something.
template <HtmlSink Sink>
size_t HtmlScanner::TextState(const char* text, size_t pos, size_t end, bool goesOn, Sink& sink) {
    const size_t lt = html_search::Find(text, '<', pos, end);
    // No "<": text up to the piece's end.
    if (lt == end) {
        EmitText(text + pos, end - pos, sink);
        return end;
    }
    // "<" as the last byte of a piece of a line that goes on: what it opens is in the next piece.
    if (lt + 1 == end && goesOn) {
        EmitText(text + pos, lt - pos, sink);
        m_state.place = Place::kCutAfterLt;
        return end;
    }
    // "<" before anything but an ASCII letter, "/", "!" or "?", or at the line's end: text.
    const char next = lt + 1 < end ? text[lt + 1] : '\0';
    if (!(IsAsciiLetter(next) || next == '/' || next == '!' || next == '?')) {
        EmitText(text + pos, lt + 1 - pos, sink);
        return lt + 1;
    }
    EmitText(text + pos, lt - pos, sink);
    return TagOpenState(text, lt, end, sink);
}

// Tag open state: the "<" at `lt`, before an ASCII letter, "/", "!" or "?".
template <HtmlSink Sink>
size_t HtmlScanner::TagOpenState(const char* text, size_t lt, size_t end, Sink& sink) {
    const char next = text[lt + 1];
    // "<!--": a comment, read from its "--", so that "<!-->" and "<!--->" close at once, as HTML
    // reads them.
    if (next == '!' && lt + 3 < end && text[lt + 2] == '-' && text[lt + 3] == '-') {
        m_state.place = Place::kComment;
        return CommentState(text, lt + 2, end);
    }
    // "</" without a letter after it ("</ x>", "</>"), "<!" (<!DOCTYPE ...>) and "<?"
    // (<?xml ...?>): a declaration, no tag and no text.
    if ((next == '/' && !(lt + 2 < end && IsAsciiLetter(text[lt + 2]))) || next == '!' ||
        next == '?') {
        m_state.place = Place::kDeclaration;
        return lt + 2;
    }
    // A letter, or "/" and a letter: a start or end tag.
    return StartTag(text, lt, end, sink);
}

// The start or end tag whose "<" is at `lt`: told to the sink where it stands, then read in the
// tag state from the byte after its "<" (the name holds no quote that opens a value, nor a ">").
template <HtmlSink Sink>
size_t HtmlScanner::StartTag(const char* text, size_t lt, size_t end, Sink& sink) {
    m_state.place = Place::kTag;
    m_state.valueNext = false;
    m_state.rawTextAfterTag = RawTextKind::kNone;
    if (BeginsBreakTag(text, lt, end)) {
        sink.BreakTag();
        return lt + 1;
    }
    const bool closing = text[lt + 1] == '/';
    const TagHead head = TagHead::InPaddedText(text + lt, text + end);
    const std::string_view name = NameOf(head, closing);
    if (!closing) m_state.rawTextAfterTag = RawTextOpenedBy(name);
    sink.Tag(head, name, closing);
    return lt + 1;
}

inline std::string_view HtmlScanner::NameOf(const TagHead& head, bool closing) {
    const std::string_view rest = head.Text().substr(closing ? 2 : 1);
    size_t length = 0;
    while (length < rest.size() && rest[length] != '/' && !IsHeadDelimiter(rest[length])) ++length;
    return rest.substr(0, length);
}

inline RawTextKind HtmlScanner::RawTextOpenedBy(std::string_view name) {
    const auto is = [name](std::string_view upper) {
        if (name.size() != upper.size()) return false;
        for (size_t i = 0; i < upper.size(); ++i) {
            if ((name[i] & ~0x20) != upper[i]) return false;
        }
        return true;
    };
    if (is("SCRIPT")) return RawTextKind::kScript;
    if (is("STYLE")) return RawTextKind::kStyle;
    return RawTextKind::kNone;
}

// Quoted value state: up to the quote that opened the value; ">" and line breaks are its text.
inline size_t HtmlScanner::QuotedState(const char* text, size_t pos, size_t end) {
    const size_t close = html_search::Find(text, m_state.quote, pos, end);
    if (close == end) return end;
    m_state.place = Place::kTag;
    return close + 1;
}

// Comment state: up to the next "-->".
inline size_t HtmlScanner::CommentState(const char* text, size_t pos, size_t end) {
    const size_t close = html_search::FindCommentEnd(text, pos, end);
    if (close == end) return end;
    m_state.place = Place::kText;
    return close + 3;
}

// Declaration state: up to the next ">".
inline size_t HtmlScanner::DeclarationState(const char* text, size_t pos, size_t end) {
    const size_t gt = html_search::Find(text, '>', pos, end);
    if (gt == end) return end;
    m_state.place = Place::kText;
    return gt + 1;
}

// Raw text state: a script or style body, up to the "<" of its end tag, which is then read as a
// tag; any other "<" is part of the body.
inline size_t HtmlScanner::RawTextState(const char* text, size_t pos, size_t end) {
    size_t lt = html_search::Find(text, '<', pos, end);
    while (lt < end &&
           !(lt + 1 < end && text[lt + 1] == '/' && EndsRawText(text, lt, end, m_state.rawText)))
        lt = html_search::Find(text, '<', lt + 1, end);
    if (lt < end) {
        m_state.place = Place::kText;
        m_state.rawText = RawTextKind::kNone;
    }
    return lt;
}

// Cut-after-"<" state: a "<" ended the last piece of this line; with the first bytes of this piece
// after it, in a text of its own, it opens what it opens there. Returns where this piece goes on.
template <HtmlSink Sink>
size_t HtmlScanner::CutAfterLtState(const char* piece, size_t end, Sink& sink) {
    const std::string_view joined = JoinCut(piece, end);
    const char* const text = joined.data();
    const char next = text[1];
    // "!--": a comment, read from its "--" (the comment's end may follow at once: "<!-->").
    if (next == '!' && end >= 2 && text[2] == '-' && text[3] == '-') {
        m_state.place = Place::kComment;
        return 1;
    }
    // "/" without a letter after it, "!" or "?": a declaration.
    if ((next == '/' && !(end >= 2 && IsAsciiLetter(text[2]))) || next == '!' || next == '?') {
        m_state.place = Place::kDeclaration;
        return 1;
    }
    // Anything but a letter or "/": the "<" is text, from a buffer that can be read past it.
    if (!IsAsciiLetter(next) && next != '/') {
        m_state.place = Place::kText;
        sink.Text(text, 1);
        return 0;
    }
    // A letter, or "/" and a letter: the tag, read on in this piece from the byte after "<".
    return StartTag(text, 0, joined.size(), sink) - 1;
}

}  // namespace velmara
