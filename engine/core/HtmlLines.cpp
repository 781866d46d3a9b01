// The line loop's step for today's HTML (the HTML switch): each piece of a line goes through the
// HTML scanner (html/HtmlScanner.h), whose events the engine's sink, HtmlOutput (HtmlOutput.h),
// hands to the reading layout (layout/BlockFlow.h); each tag is acted on where its "<" stands
// (HtmlTags.cpp decides what it becomes) and a break tag ends the piece. A character reference
// cut by the end of a piece of a long line is held back and read with the next piece.

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "Ascii.h"
#include "ByteBlock.h"
#include "core/ConversionEngine.h"
#include "core/HtmlOutput.h"
#include "core/PieceStep.h"
#include "html/HtmlScanner.h"

namespace velmara {

static_assert(HtmlScanner::kReadAhead >= LineText::kReadAhead,
              "the piece output copies text in blocks that read past its end");

namespace {

// A piece has room for all of its line's text, which is copied in blocks (CopyText), and for
// the space of a line join and a "<" cut from the piece before.
constexpr size_t kPieceExtra = 2;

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

// Where the last line feed of the piece `text` stands, or npos: searched 16 bytes at a time from
// its end (a line held for the wrap grows over many source lines). The piece output's bytes can
// be read 16 past the piece's end.
size_t LastLineFeed(std::string_view text) {
    size_t end = text.size();
    while (end > 0) {
        const size_t at = end > ByteBlock::kSize ? end - ByteBlock::kSize : 0;
        const uint32_t hits = BitsBelow(ByteBlock(text.data() + at).Matches('\n'), end - at);
        if (hits != 0) return at + 31 - static_cast<size_t>(std::countl_zero(hits));
        end = at;
    }
    return std::string_view::npos;
}

}  // namespace

void ConversionEngine::HtmlOutput::BreakTag() {
    m_engine.m_flow.LineBreak(*this);
    if (m_engine.m_laidLines) m_engine.HoldUnfinishedLine();
    m_engine.ProcessPiece(m_output, m_blankRun);
    m_engine.m_pieceOutput.StartPiece(m_engine.m_line.Size() + kPieceExtra);
    if (m_engine.m_laidLines) m_engine.TakeHeldLine();
}

void ConversionEngine::BeginLayout() {
    m_flowOptions.utf8 = m_codeStages.Utf8Working();
    m_flowOptions.keepsLineBreaks = m_options.m_bTimeMode;
    m_flowOptions.indentColumns = std::clamp(m_options.m_nIndentCols, 0, 80);
    m_flowOptions.blankLines = m_options.m_bSucceedingLF && m_options.m_nSucceedingLF < 1 ? 0 : 1;
    m_listMark.assign(m_codeStages.FromProfile(m_options.m_listMark));
    m_flowOptions.bullet = m_listMark;
    // <HR>: a line of box-drawing lines (two columns each) as wide as the wrap, or 40 columns.
    const int ruleColumns = m_options.m_nKinsokuWrap > 1 ? m_options.m_nKinsokuWrap : 40;
    m_rule.clear();
    for (int i = 0; i < ruleColumns / 2; ++i) m_rule += m_flowOptions.utf8 ? "\u2500" : "\x84\x9F";
    const bool aligned = m_options.m_tables == TableLayout::kAligned;
    if (m_options.m_nKinsokuWrap > 0 || aligned) {
        m_laidLines.emplace(m_options.m_nKinsokuWrap, aligned, m_listMark,
                            m_flowOptions.utf8 ? TextCode::kUtf8 : TextCode::kShiftJis);
    } else {
        m_laidLines.reset();
    }
}

void ConversionEngine::LayLine(LineKind kind, bool lineEnds) {
    const std::string_view piece = m_pieceOutput.Piece();
    const size_t lastEnd = LastLineFeed(piece);
    const std::string_view line = piece.substr(lastEnd == std::string_view::npos ? 0 : lastEnd + 1);
    if (m_options.m_bConv2Norm && line.find('&') != std::string_view::npos)
        DecodeReferencesInto(line, m_laidLine);
    else
        m_laidLine.assign(line);
    m_laidText.clear();
    m_laidLines->Line(m_laidLine, kind, lineEnds, m_laidText);
    m_pieceOutput.DropPieceEnd(line.size());
    m_pieceOutput.Append(m_laidText);
}

void ConversionEngine::EndLaidTable() {
    m_laidText.clear();
    m_laidLines->EndTable(m_laidText);
    m_pieceOutput.Append(m_laidText);
}

void ConversionEngine::HoldUnfinishedLine() {
    const std::string_view piece = m_pieceOutput.Piece();
    const size_t lastEnd = LastLineFeed(piece);
    const size_t unfinished = piece.size() - (lastEnd == std::string_view::npos ? 0 : lastEnd + 1);
    if (unfinished > kMaxHeldLine) {
        // A stretch that long with no line end (a page without blocks) is written as it stands,
        // and the line goes on after it.
        LayLine(LineKind::kPre, false);
        return;
    }
    m_heldLine.assign(piece.substr(piece.size() - unfinished));
    m_pieceOutput.DropPieceEnd(unfinished);
}

void ConversionEngine::TakeHeldLine() {
    m_pieceOutput.Append(m_heldLine);
    m_heldLine.clear();
}

void ConversionEngine::ConvertHtmlLine(TextWriter& output, int& blankRun, bool dropsLineFeed,
                                       bool goesOn) {
    using PieceEnd = HtmlScanner::PieceEnd;
    // A line that goes on ends with no line feed: the two never meet.
    const PieceEnd pieceEnd = goesOn          ? PieceEnd::kLineGoesOn
                              : dropsLineFeed ? PieceEnd::kLineBreakDropped
                                              : PieceEnd::kLineEnds;
    // The working code may be decided after the file's first lines, the TIME switch changed.
    if (m_flowOptions.utf8 != m_codeStages.Utf8Working() ||
        m_flowOptions.keepsLineBreaks != m_options.m_bTimeMode)
        BeginLayout();
    m_pieceOutput.StartPiece(m_line.Size() + kPieceExtra);
    TakeHeldReference();
    if (m_laidLines) TakeHeldLine();
    HtmlOutput sink(*this, output, blankRun);
    m_htmlScanner.Scan(m_line.Data(), m_line.Size(), pieceEnd, sink);
    // The reference pass reads each piece alone: a reference that the next piece may end waits
    // for it, so that it is read as if the piece were longer. Lines laid out whole wait whole.
    if (m_laidLines) {
        HoldUnfinishedLine();
    } else if (goesOn && m_options.m_bConv2Norm) {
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
// stands, the scanner's held bytes are what they are without a next piece, and the layout's last
// line ends.
void ConversionEngine::EndHtmlFile(TextWriter& output, int& blankRun) {
    m_pieceOutput.StartPiece(HtmlFileState::kMaxHeldReference + HtmlScanState::kMaxHeld +
                             kPieceExtra);
    TakeHeldReference();
    if (m_laidLines) TakeHeldLine();
    HtmlOutput sink(*this, output, blankRun);
    m_htmlScanner.Finish(sink);
    // A tag cut by the file's end is read as far as it goes.
    if (m_file.m_html.heldTagKind != 0) ActOnHtmlTagRest({}, true, sink);
    m_flow.Finish(sink);
    if (m_laidLines) {
        // The file's last line, if it has no line end, and the rows of a table left open.
        LayLine(m_flow.OpenLineKind(), false);
        EndLaidTable();
    }
    ProcessPiece(output, blankRun);
}

}  // namespace velmara
