// The line loop's step for today's HTML (the HTML switch): each piece of a line goes through the
// HTML scanner (html/HtmlScanner.h), whose events the engine's sink, HtmlOutput, turns into the
// piece's text. Each tag is acted on where its "<" stands, as the classic tag walk does
// (HtmlTags.cpp decides what it becomes), a break tag ends the piece, and the English line join
// puts a space where a dropped line break stood between two narrow characters. A character
// reference cut by the end of a piece of a long line is held back and read with the next piece.

#include <cstring>
#include <string_view>

#include "Ascii.h"
#include "SjisText.h"
#include "core/ConversionEngine.h"
#include "core/PieceStep.h"
#include "html/HtmlScanner.h"

namespace velmara {

static_assert(HtmlScanner::kReadAhead >= LineText::kReadAhead,
              "the piece output copies text in blocks that read past its end");

namespace {

// A piece has room for all of its line's text, which is copied in blocks (CopyText), and for
// the space of a line join and a "<" cut from the piece before.
constexpr size_t kPieceExtra = 2;

// A narrow character: a single-byte letter, digit or punctuation character, what the English
// line join stands between.
bool IsNarrowCharacter(char c) { return c > ' ' && c < 0x7F; }

// Whether the last character of `n` bytes of text that begin at a character's start is a
// narrow character: its last byte is one and is no second byte of a pair, which in Shift-JIS the
// bytes of the lead byte range before it tell (an odd run of them makes it a second byte); in
// UTF-8 a byte below 0x80 is always a character of its own.
bool EndsWithNarrowCharacter(const char* p, size_t n, bool utf8) {
    if (!IsNarrowCharacter(p[n - 1])) return false;
    if (utf8) return true;
    size_t leads = 0;
    while (leads < n - 1 && IsSjisLeadByte(static_cast<unsigned char>(p[n - 2 - leads]))) ++leads;
    return leads % 2 == 0;
}

// How many bytes at the end of `text` may begin a character reference that the next bytes end:
// an "&" and only letters, digits and "#" after it, fewer than `limit` bytes in all; 0 if none.
size_t OpenReferenceAtEnd(std::string_view text, size_t limit) {
    for (size_t n = 1; n <= text.size() && n < limit; ++n) {
        const char c = text[text.size() - n];
        if (c == '&') return n;
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '#') return 0;
    }
    return 0;
}

}  // namespace

// The engine's side of the scanner: text into the piece, tags through the tag table, a break
// tag's piece written on, line joins kept for the next text.
class ConversionEngine::HtmlOutput {
public:
    HtmlOutput(ConversionEngine& engine, TextWriter& output, int& blankRun)
        : m_engine(engine), m_state(engine.m_file.m_html), m_output(output), m_blankRun(blankRun) {}

    // Inline in the scanner, which calls it for every stretch of text.
    [[gnu::always_inline]] void Text(const char* text, size_t n) {
        PieceOutput& piece = m_engine.m_pieceOutput;
        if (m_state.joinPending) {
            if (m_state.lastWasNarrowCharacter && IsNarrowCharacter(text[0])) piece.Append(' ');
            m_state.joinPending = false;
        }
        piece.CopyText(text, n);
        m_state.lastWasNarrowCharacter =
            EndsWithNarrowCharacter(text, n, m_engine.m_codeStages.Utf8Working());
    }

    // A break tag ends the piece with its line feed, as it does in the classic walk.
    void BreakTag() {
        m_engine.m_pieceOutput.Append('\n');
        EndJoin();
        m_engine.ProcessPiece(m_output, m_blankRun);
        m_engine.m_pieceOutput.StartPiece(m_engine.m_line.Size() + kPieceExtra);
    }

    void Tag(const TagHead& head, std::string_view name, bool closing) {
        const size_t before = m_engine.m_pieceOutput.Piece().size();
        m_engine.Pump();
        m_engine.ActOnHtmlTag(head, name, closing);
        m_engine.Pump();
        // A tag that writes anything (a line feed, a TAB, a group's text) ends the join.
        if (m_engine.m_pieceOutput.Piece().size() != before) EndJoin();
    }

    void LineJoin() { m_state.joinPending = true; }

private:
    void EndJoin() {
        m_state.lastWasNarrowCharacter = false;
        m_state.joinPending = false;
    }

    ConversionEngine& m_engine;
    HtmlFileState& m_state;
    TextWriter& m_output;
    int& m_blankRun;
};

void ConversionEngine::ConvertHtmlLine(TextWriter& output, int& blankRun, bool dropsLineFeed,
                                       bool goesOn) {
    using PieceEnd = HtmlScanner::PieceEnd;
    // A line that goes on ends with no line feed: the two never meet.
    const PieceEnd pieceEnd = goesOn          ? PieceEnd::kLineGoesOn
                              : dropsLineFeed ? PieceEnd::kLineBreakDropped
                                              : PieceEnd::kLineEnds;
    m_pieceOutput.StartPiece(m_line.Size() + kPieceExtra);
    TakeHeldReference();
    HtmlOutput sink(*this, output, blankRun);
    m_htmlScanner.Scan(m_line.Data(), m_line.Size(), pieceEnd, sink);
    // The reference pass reads each piece alone: a reference that the next piece may end waits
    // for it, so that it is read as if the piece were longer.
    if (goesOn && m_options.m_bConv2Norm) {
        const std::string_view piece = m_pieceOutput.Piece();
        const size_t held = OpenReferenceAtEnd(piece, HtmlFileState::kMaxHeldReference);
        if (held != 0) {
            std::memcpy(m_file.m_html.heldReference, piece.data() + piece.size() - held, held);
            m_file.m_html.heldReferenceLength = static_cast<uint8_t>(held);
            m_pieceOutput.DropPieceEnd(held);
        }
    }
    ProcessPiece(output, blankRun);
}

void ConversionEngine::TakeHeldReference() {
    HtmlFileState& html = m_file.m_html;
    if (html.heldReferenceLength == 0) return;
    m_pieceOutput.Append(std::string_view(html.heldReference, html.heldReferenceLength));
    html.heldReferenceLength = 0;
}

// What waits at the file's end has nothing after it: a reference held back is read as it
// stands, and the scanner's held bytes are what they are without a next piece.
void ConversionEngine::EndHtmlFile(TextWriter& output, int& blankRun) {
    if (!m_htmlScanner.HoldsBytes() && m_file.m_html.heldReferenceLength == 0) return;
    m_pieceOutput.StartPiece(HtmlFileState::kMaxHeldReference + HtmlScanState::kMaxHeld +
                             kPieceExtra);
    TakeHeldReference();
    HtmlOutput sink(*this, output, blankRun);
    m_htmlScanner.Finish(sink);
    ProcessPiece(output, blankRun);
}

}  // namespace velmara
