#pragma once
// The engine's side of the HTML scanner (html/HtmlSink.h) and of the reading layout
// (layout/BlockFlow.h): the scanner's text and tags go to the layout, and the layout's lines come
// back here to be written into the piece output. HtmlOutput::EndLine is the one place every
// finished output line of the HTML switch passes, with its kind; EndTable is told where each
// outermost table ends. Private to HtmlLines.cpp and HtmlTags.cpp.

#include <string_view>

#include "ByteBlock.h"
#include "core/ConversionEngine.h"
#include "tags/TextLayout.h"

namespace velmara {

class ConversionEngine::HtmlOutput {
public:
    HtmlOutput(ConversionEngine& engine, TextWriter& output, int& blankRun)
        : m_engine(engine), m_output(output), m_blankRun(blankRun) {}

    // The scanner's events.

    // Inline in the scanner, which calls it for every stretch of text. The text of <PRE> and of
    // the text bodies is kept as written; any other collapses.
    [[gnu::always_inline]] void Text(const char* text, size_t n) {
        if (KeepsText())
            m_engine.m_flow.Verbatim(text, n, *this);
        else
            m_engine.m_flow.Text(text, n, *this);
    }
    // <BR>: a line break; the piece ends there, as it does in the classic walk.
    void BreakTag();
    // The screen's pump, if one is set, runs before and after each tag; without one (the
    // command line, the batch) the tag costs one test of it.
    void Tag(const TagHead& head, std::string_view name, bool closing, std::string_view from) {
        if (m_engine.m_file.m_pump == nullptr) {
            m_engine.ActOnHtmlTag(head, name, closing, from, *this);
            return;
        }
        m_engine.Pump();
        m_engine.ActOnHtmlTag(head, name, closing, from, *this);
        m_engine.Pump();
    }
    void TagRest(const char* text, size_t n, bool ends) {
        if (m_engine.m_file.m_html.heldTagKind != 0)
            m_engine.ActOnHtmlTagRest(std::string_view(text, n), ends, *this);
    }
    // A dropped source line break: a line end in a text body, else as the layout reads it.
    void LineJoin() {
        static constexpr char kLineFeed[1 + 16] = "\n";
        if (InTextBody())
            m_engine.m_flow.Verbatim(kLineFeed, 1, *this);
        else
            m_engine.m_flow.SourceBreak(*this);
    }

    // The layout's lines.

    void Put(const char* text, size_t n, LineKind) { m_engine.m_pieceOutput.CopyText(text, n); }
    // Most of the layout's own texts are one byte (a space, a TAB): copied in one block.
    void PutOwn(std::string_view text, LineKind) {
        if (text.size() == 1) {
            const char block[ByteBlock::kSize] = {text[0]};
            m_engine.m_pieceOutput.AppendReadable(std::string_view(block, 1));
            return;
        }
        m_engine.m_pieceOutput.Append(text);
    }
    // Every finished line. With "DelSpace" its trailing blanks go (those that stand in the
    // piece); with "SucceedingLFOn" a blank line past the limit of a run goes.
    void EndLine(LineKind kind, bool empty) {
        PieceOutput& piece = m_engine.m_pieceOutput;
        const RunOptions& options = m_engine.m_options;
        if (options.m_bDelSpace) {
            const std::string_view text = piece.Piece();
            size_t end = text.size();
            while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
            piece.DropPieceEnd(text.size() - end);
        }
        if (!empty) {
            m_blankRun = 0;
        } else if (m_blankRun < kMaxBlankRun) {
            ++m_blankRun;
        }
        if (options.m_bSucceedingLF && empty && m_blankRun > options.m_nSucceedingLF) return;
        if (m_engine.m_laidLines) {
            m_engine.LayLine(kind, true);
            return;
        }
        static constexpr char kLineFeed[ByteBlock::kSize] = "\n";
        piece.AppendReadable(std::string_view(kLineFeed, 1));
    }
    void EndTable() {
        if (m_engine.m_laidLines) m_engine.EndLaidTable();
    }

private:
    bool InTextBody() const {
        const HtmlScanState& scan = m_engine.m_file.m_html.scan;
        return scan.place == HtmlScanState::Place::kRawText && IsTextBody(scan.rawText) &&
               scan.rawText != RawTextKind::kTitle;
    }
    bool KeepsText() const { return m_engine.m_flow.InPre() || InTextBody(); }

    ConversionEngine& m_engine;
    TextWriter& m_output;
    int& m_blankRun;
};

}  // namespace velmara
