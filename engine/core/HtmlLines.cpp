// The line loop's step for today's HTML (the HTML switch): each piece of a line goes through the
// HTML scanner (html/HtmlScanner.h), whose events the engine's sink, HtmlOutput, turns into the
// piece's text. Each tag is acted on where its "<" stands, as the classic tag walk does
// (HtmlTags.cpp decides what it becomes), a break tag ends the piece, and the English line join
// puts a space where a dropped line break stood between two narrow characters.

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
    HtmlOutput sink(*this, output, blankRun);
    m_htmlScanner.Scan(m_line.Data(), m_line.Size(), pieceEnd, sink);
    ProcessPiece(output, blankRun);
}

// A "<" that ended the file's last piece has nothing after it to open: it is text.
void ConversionEngine::EndHtmlFile(TextWriter& output, int& blankRun) {
    if (!m_htmlScanner.WaitsAfterLt()) return;
    m_pieceOutput.StartPiece(1 + kPieceExtra);
    HtmlOutput sink(*this, output, blankRun);
    m_htmlScanner.Finish(sink);
    ProcessPiece(output, blankRun);
}

}  // namespace velmara
