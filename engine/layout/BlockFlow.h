#pragma once
// The reading layout of the HTML switch: text and the structure around it (blocks, line breaks,
// <PRE>, lists, tables, rules, quotations) laid out as a reader reads a page, into the lines of a
// sink. It collapses white space as HTML does: a run of blanks, TABs and line feeds is one space,
// none at a line's start or end or next to a cell's TAB, and a run that held a source line break
// between two wide characters is nothing. Blocks begin and end lines; a paragraph, a heading, a
// <PRE>, an outermost list or table stands one blank line apart from what is around it, never
// two, and nothing stands before the first text. Inside a table row the blocks of a cell are a
// space, so each row is one line with a TAB between its cells.
//
// Every event waits on nothing: breaks and white space are kept in the state (BlockFlowState)
// until the next text decides them, so the layout runs in constant memory and stops and resumes
// at any piece boundary. The sink is a compile-time interface (FlowLines): every output line goes
// through it, its text (Put, PutOwn) and its end (EndLine, with the line's kind), and it is told
// where each outermost table ends (EndTable).

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <string_view>

#include "ByteBlock.h"
#include "layout/BlockFlowState.h"
#include "layout/ListNumbers.h"
#include "layout/WideCharacters.h"

namespace velmara {

template <typename Sink>
concept FlowLines = requires(Sink& sink, const char* text, size_t n, std::string_view own,
                             LineKind kind, bool empty) {
    // `n` > 0 bytes of the source's text for the current line; 16 bytes past them can be read.
    { sink.Put(text, n, kind) } -> std::same_as<void>;
    // Text of the layout's own (marks, indents, TABs, rules) for the current line.
    { sink.PutOwn(own, kind) } -> std::same_as<void>;
    // The current line ends; `empty` when nothing stands on it.
    { sink.EndLine(kind, empty) } -> std::same_as<void>;
    // An outermost table ended: its last row's line has ended.
    { sink.EndTable() } -> std::same_as<void>;
};

// The settings the layout reads; the marks are in the working code.
struct FlowOptions {
    bool utf8 = false;             // the working code is UTF-8 (else Shift-JIS)
    bool keepsLineBreaks = false;  // source line feeds end lines (TIME mode)
    int indentColumns = 2;         // spaces per list level
    int blankLines = 1;            // blank lines between blocks: 1, or 0
    std::string_view bullet;       // the mark of an unordered item
};

// What a block tag asks for around it.
enum class BlockBreak : uint8_t {
    kLine,       // the block begins and ends lines
    kBlankLine,  // and stands a blank line apart
};

class BlockFlow {
public:
    BlockFlow(BlockFlowState& state, const FlowOptions& options)
        : m_state(state), m_options(options) {}

    // Text whose white space collapses: the source's, and text of the layout's own (an image's
    // alt text, which need not be readable past its end).
    template <FlowLines Sink>
    [[gnu::always_inline]] inline void Text(const char* text, size_t n, Sink& sink) {
        Collapse<false>(text, n, sink);
    }
    template <FlowLines Sink>
    void OwnText(std::string_view text, Sink& sink) {
        Collapse<true>(text.data(), text.size(), sink);
    }
    // Text kept as written: <PRE>'s, a text body's and the user's replacement texts; a line feed
    // in it ends the line. The source's text, or (kOwn) text that need not be readable past its
    // end.
    template <bool kOwn = false, FlowLines Sink>
    void Verbatim(const char* text, size_t n, Sink& sink);
    // A source line break that the reader dropped: a line end inside <PRE>, else white space (a
    // line end in TIME mode).
    template <FlowLines Sink>
    void SourceBreak(Sink& sink);
    // A block begins or ends.
    void Block(BlockBreak wanted);
    // <BR>: the line ends here (a space inside a table row).
    template <FlowLines Sink>
    void LineBreak(Sink& sink);
    // Text of the layout's own in the running text, after what waits ("[" of an image, a quote).
    template <FlowLines Sink>
    void Inline(std::string_view own, bool wide, Sink& sink);

    void OpenPre();
    void ClosePre();
    bool InPre() const { return m_state.preDepth > 0; }
    // The kind of the line being written.
    LineKind OpenLineKind() const { return m_state.lineKind; }

    // A list opens; an ordered one counts from `start` in `style`. An item whose mark still waits
    // (a list opened before its text) keeps it: the mark is written on a line of its own before
    // the inner list's first line.
    void OpenList(ListKind kind, int start, NumberStyle style = NumberStyle::kDigits);
    void CloseList();
    // <LI>, <DT>, <DD>.
    void Item();
    void Term();
    void Description();

    void OpenTable();
    template <FlowLines Sink>
    void CloseTable(Sink& sink);
    void Row();
    template <FlowLines Sink>
    void Cell(Sink& sink);

    // <HR>: a rule on a line of its own.
    template <FlowLines Sink>
    void Rule(std::string_view rule, Sink& sink);
    // <Q> and </Q>: the marks, Japanese ones when `japanese`.
    template <FlowLines Sink>
    void OpenQuote(bool japanese, std::string_view mark, Sink& sink);
    template <FlowLines Sink>
    void CloseQuote(std::string_view japaneseMark, std::string_view otherMark, Sink& sink);
    // Whether a quotation opened here reads as Japanese: the line before it held a wide
    // character, or, on a line of its own, the file before it did.
    bool QuoteReadsJapanese() const {
        return m_state.atLineStart || m_state.pendingBreaks != 0 ? m_state.sawWide
                                                                 : m_state.lineSawWide;
    }

    // At the file's end: the last line ends if it holds anything and a line break or a block's
    // end came after its text (a source that ends without a line break ends without one).
    template <FlowLines Sink>
    void Finish(Sink& sink);

private:
    static bool IsCollapsible(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    }
    bool InRow() const { return m_state.tableDepth > 0 && m_state.inRow; }
    template <bool kOwn, FlowLines Sink>
    [[gnu::always_inline]] inline void Collapse(const char* text, size_t n, Sink& sink);
    // Where the run of text from `at` ends: at the first collapsible byte or `n`. The source's
    // text is searched 16 bytes at a time (it is readable 16 bytes past its end); every
    // collapsible byte is at most a space, so only such bytes are looked at one by one.
    template <bool kOwn>
    [[gnu::always_inline]] static size_t RunEnd(const char* text, size_t at, size_t n) {
        if constexpr (kOwn) {
            while (at < n && !IsCollapsible(text[at])) ++at;
            return at;
        } else {
            while (at < n) {
                const uint32_t low = BitsBelow(ByteBlock(text + at).AtMost(' '), n - at);
                if (low == 0) {
                    at += ByteBlock::kSize;
                    continue;
                }
                const size_t hit = at + FirstBit(low);
                if (IsCollapsible(text[hit])) return hit;
                at = hit + 1;
            }
            return n;
        }
    }
    void Wait(PendingSpace space) {
        if (space > m_state.space) m_state.space = space;
    }
    // Before text whose first character is `nextWide` or not: the breaks and white space that
    // wait, the new line's indent and mark.
    template <FlowLines Sink>
    [[gnu::always_inline]] inline void StartContent(bool nextWide, Sink& sink);
    template <FlowLines Sink>
    void WriteBreaks(Sink& sink);
    template <FlowLines Sink>
    void StartLine(Sink& sink);
    template <FlowLines Sink>
    void EndLine(Sink& sink);
    template <bool kOwn = false, FlowLines Sink>
    [[gnu::always_inline]] inline void Put(const char* text, size_t n, Sink& sink);
    // The mark of an item of list level `level` ("・", "3. ", "c. ", "iv. "); `alone` when nothing
    // follows it on its line, which then ends at the mark's last character.
    template <FlowLines Sink>
    void WriteMark(int level, bool alone, Sink& sink);
    LineKind KindOfNewLine() const;
    int IndentOfNewLine() const { return IndentOfLevels(m_state.listDepth); }
    int IndentOfLevels(int levels) const;

    BlockFlowState& m_state;
    const FlowOptions& m_options;
};

template <bool kOwn, FlowLines Sink>
void BlockFlow::Collapse(const char* text, size_t n, Sink& sink) {
    size_t at = 0;
    while (at < n) {
        const char c = text[at];
        if (IsCollapsible(c)) {
            if (c == '\n') {
                if (m_options.keepsLineBreaks) {
                    LineBreak(sink);
                } else {
                    Wait(PendingSpace::kSegmentBreak);
                }
            } else {
                Wait(PendingSpace::kSpace);
            }
            ++at;
            continue;
        }
        const size_t end = RunEnd<kOwn>(text, at + 1, n);
        // Whether the run begins wide matters only after a dropped line break.
        const bool wide = m_state.space == PendingSpace::kSegmentBreak &&
                          BeginsWide(text + at, end - at, m_options.utf8);
        StartContent(wide, sink);
        Put<kOwn>(text + at, end - at, sink);
        at = end;
    }
}

template <bool kOwn, FlowLines Sink>
void BlockFlow::Verbatim(const char* text, size_t n, Sink& sink) {
    size_t at = 0;
    while (at < n) {
        if (text[at] == '\n') {
            if (m_state.preStart) {
                m_state.preStart = false;
            } else {
                m_state.space = PendingSpace::kNone;
                if (m_state.pendingBreaks != 0) WriteBreaks(sink);
                if (m_state.atLineStart) m_state.lineKind = KindOfNewLine();
                EndLine(sink);
                m_state.anyLine = true;
            }
            ++at;
            continue;
        }
        m_state.preStart = false;
        size_t end = at + 1;
        while (end < n && text[end] != '\n') ++end;
        // White space before it stays (a user's text runs on in the text); <PRE>'s own line
        // begins after the block's breaks, which leave none.
        StartContent(false, sink);
        Put<kOwn>(text + at, end - at, sink);
        at = end;
    }
}

template <FlowLines Sink>
void BlockFlow::SourceBreak(Sink& sink) {
    static constexpr char kLineFeed[1 + 16] = "\n";
    if (InPre() || m_options.keepsLineBreaks) {
        Verbatim(kLineFeed, 1, sink);
        return;
    }
    Wait(PendingSpace::kSegmentBreak);
}

inline void BlockFlow::Block(BlockBreak wanted) {
    if (InRow()) {
        Wait(PendingSpace::kBlock);
        return;
    }
    const uint8_t breaks = wanted == BlockBreak::kBlankLine ? 2 : 1;
    if (breaks > m_state.pendingBreaks) m_state.pendingBreaks = breaks;
}

template <FlowLines Sink>
void BlockFlow::LineBreak(Sink& sink) {
    if (InRow()) {
        Wait(PendingSpace::kBlock);
        return;
    }
    m_state.space = PendingSpace::kNone;
    if (m_state.pendingBreaks != 0) WriteBreaks(sink);
    if (!m_state.anyLine) return;
    if (m_state.atLineStart) {
        if (m_state.lastLineBlank || m_options.blankLines == 0) return;
        m_state.lineKind = KindOfNewLine();
    }
    EndLine(sink);
}

template <FlowLines Sink>
void BlockFlow::Inline(std::string_view own, bool wide, Sink& sink) {
    StartContent(wide, sink);
    sink.PutOwn(own, m_state.lineKind);
    m_state.lastWide = wide;
    if (wide) m_state.sawWide = m_state.lineSawWide = true;
}

inline void BlockFlow::OpenPre() {
    Block(BlockBreak::kBlankLine);
    ++m_state.preDepth;
    m_state.preStart = true;
}

inline void BlockFlow::ClosePre() {
    if (m_state.preDepth > 0) --m_state.preDepth;
    m_state.preStart = false;
    Block(BlockBreak::kBlankLine);
}

inline void BlockFlow::OpenList(ListKind kind, int start, NumberStyle style) {
    Block(m_state.listDepth == 0 ? BlockBreak::kBlankLine : BlockBreak::kLine);
    if (m_state.listDepth < BlockFlowState::kMaxLists) {
        if (m_state.markPending)
            m_state.outerMarks |= static_cast<uint16_t>(1u << (m_state.listDepth - 1));
        ++m_state.listDepth;
    }
    m_state.lists[m_state.listDepth - 1] = kind;
    m_state.styles[m_state.listDepth - 1] = style;
    m_state.counters[m_state.listDepth - 1] = start - 1;
    m_state.markPending = false;
}

inline void BlockFlow::CloseList() {
    if (m_state.listDepth == 0) return;
    --m_state.listDepth;
    // The item that held the list gets back its mark if the list wrote no line.
    const int level = m_state.listDepth - 1;
    m_state.markPending = level >= 0 && (m_state.outerMarks >> level & 1) != 0;
    if (level >= 0) m_state.outerMarks &= static_cast<uint16_t>((1u << level) - 1);
    Block(m_state.listDepth == 0 ? BlockBreak::kBlankLine : BlockBreak::kLine);
}

inline void BlockFlow::Item() {
    Block(BlockBreak::kLine);
    if (m_state.listDepth == 0) return;  // an item outside a list: a line of its own, no mark
    int32_t& counter = m_state.counters[m_state.listDepth - 1];
    if (counter < 999999999) ++counter;
    m_state.markPending = !InRow();
}

inline void BlockFlow::Term() {
    Block(BlockBreak::kLine);
    if (m_state.listDepth == 0) return;
    ListKind& kind = m_state.lists[m_state.listDepth - 1];
    if (kind == ListKind::kDefinitionsInDescription) kind = ListKind::kDefinitions;
}

inline void BlockFlow::Description() {
    Block(BlockBreak::kLine);
    if (m_state.listDepth == 0) return;
    ListKind& kind = m_state.lists[m_state.listDepth - 1];
    if (kind == ListKind::kDefinitions) kind = ListKind::kDefinitionsInDescription;
}

inline void BlockFlow::OpenTable() {
    if (m_state.tableDepth == 0 || !m_state.inRow) {
        Block(BlockBreak::kBlankLine);
    } else {
        Wait(PendingSpace::kBlock);  // a table inside a cell runs on in the row
    }
    if (m_state.tableDepth < 32767) ++m_state.tableDepth;
    if (m_state.tableDepth == 1) m_state.inRow = false;
    m_state.cells[m_state.tableDepth < BlockFlowState::kMaxTables ? m_state.tableDepth
                                                                  : BlockFlowState::kMaxTables] = 0;
}

template <FlowLines Sink>
void BlockFlow::CloseTable(Sink& sink) {
    if (m_state.tableDepth == 0) return;
    --m_state.tableDepth;
    if (m_state.tableDepth > 0) {
        Wait(PendingSpace::kBlock);
        return;
    }
    m_state.inRow = false;
    m_state.space = PendingSpace::kNone;
    if (!m_state.atLineStart) EndLine(sink);
    sink.EndTable();
    Block(BlockBreak::kBlankLine);
}

inline void BlockFlow::Row() {
    const int level = m_state.tableDepth < BlockFlowState::kMaxTables ? m_state.tableDepth
                                                                      : BlockFlowState::kMaxTables;
    m_state.cells[level] = 0;
    if (m_state.tableDepth > 1) {
        Wait(PendingSpace::kBlock);
        return;
    }
    m_state.inRow = false;
    Block(BlockBreak::kLine);
    m_state.inRow = m_state.tableDepth > 0;
}

template <FlowLines Sink>
void BlockFlow::Cell(Sink& sink) {
    // A cell outside any table counts in a row of its own, as one in a table does.
    if (m_state.tableDepth > 0 && !m_state.inRow) Row();
    const int level = m_state.tableDepth < BlockFlowState::kMaxTables ? m_state.tableDepth
                                                                      : BlockFlowState::kMaxTables;
    if (m_state.cells[level] > 0) {
        m_state.space = PendingSpace::kNone;
        StartContent(false, sink);
        sink.PutOwn("\t", m_state.lineKind);
        m_state.lastWide = false;
        m_state.atCellStart = true;
    }
    if (m_state.cells[level] < 32767) ++m_state.cells[level];
}

template <FlowLines Sink>
void BlockFlow::Rule(std::string_view rule, Sink& sink) {
    if (InRow()) {
        Wait(PendingSpace::kBlock);
        return;
    }
    Block(BlockBreak::kLine);
    m_state.space = PendingSpace::kNone;
    StartContent(false, sink);
    sink.PutOwn(rule, m_state.lineKind);
    Block(BlockBreak::kLine);
}

template <FlowLines Sink>
void BlockFlow::OpenQuote(bool japanese, std::string_view mark, Sink& sink) {
    if (m_state.quoteDepth < 32) {
        if (japanese)
            m_state.japaneseQuotes |= uint32_t{1} << m_state.quoteDepth;
        else
            m_state.japaneseQuotes &= ~(uint32_t{1} << m_state.quoteDepth);
    }
    if (m_state.quoteDepth < 255) ++m_state.quoteDepth;
    Inline(mark, japanese, sink);
    // The text inside begins right after the mark.
    m_state.space = PendingSpace::kNone;
    m_state.atCellStart = true;
}

template <FlowLines Sink>
void BlockFlow::CloseQuote(std::string_view japaneseMark, std::string_view otherMark, Sink& sink) {
    if (m_state.quoteDepth == 0) return;
    --m_state.quoteDepth;
    const bool japanese =
        m_state.quoteDepth < 32 && (m_state.japaneseQuotes >> m_state.quoteDepth & 1) != 0;
    // The mark closes the text inside: white space before it is dropped.
    m_state.space = PendingSpace::kNone;
    Inline(japanese ? japaneseMark : otherMark, japanese, sink);
}

template <FlowLines Sink>
void BlockFlow::Finish(Sink& sink) {
    const bool ended = m_state.space == PendingSpace::kSegmentBreak || m_state.pendingBreaks != 0;
    if (!m_state.atLineStart && ended) EndLine(sink);
    m_state.pendingBreaks = 0;
    m_state.space = PendingSpace::kNone;
}

template <FlowLines Sink>
void BlockFlow::StartContent(bool nextWide, Sink& sink) {
    if (m_state.pendingBreaks != 0) WriteBreaks(sink);
    if (m_state.atLineStart) {
        m_state.space = PendingSpace::kNone;
        StartLine(sink);
    } else if (m_state.atCellStart) {
        m_state.space = PendingSpace::kNone;
    } else if (m_state.space != PendingSpace::kNone) {
        const bool drops =
            m_state.space == PendingSpace::kSegmentBreak && m_state.lastWide && nextWide;
        if (!drops) sink.PutOwn(" ", m_state.lineKind);
        m_state.space = PendingSpace::kNone;
    }
    m_state.atCellStart = false;
}

template <FlowLines Sink>
void BlockFlow::WriteBreaks(Sink& sink) {
    const uint8_t breaks = m_state.pendingBreaks;
    m_state.pendingBreaks = 0;
    if (!m_state.anyLine) return;  // nothing before the file's first text
    m_state.space = PendingSpace::kNone;
    if (!m_state.atLineStart) EndLine(sink);
    if (breaks == 2 && !m_state.lastLineBlank && m_options.blankLines > 0) {
        m_state.lineKind = LineKind::kText;
        EndLine(sink);
    }
}

template <FlowLines Sink>
void BlockFlow::StartLine(Sink& sink) {
    static constexpr std::string_view kSpaces = "                                ";
    const auto indent = [&](int columns) {
        for (int left = columns; left > 0; left -= static_cast<int>(kSpaces.size()))
            sink.PutOwn(kSpaces.substr(0, std::min<size_t>(left, kSpaces.size())),
                        m_state.lineKind);
    };
    // The marks of outer items that opened a list before their text, each on its own line.
    for (int level = 0; m_state.outerMarks != 0 && level < m_state.listDepth; ++level) {
        if ((m_state.outerMarks >> level & 1) == 0) continue;
        m_state.outerMarks &= static_cast<uint16_t>(~(1u << level));
        m_state.lineKind = LineKind::kListItem;
        indent(IndentOfLevels(level + 1));
        WriteMark(level, true, sink);
        m_state.atLineStart = false;
        EndLine(sink);
    }
    m_state.outerMarks = 0;
    m_state.lineKind = KindOfNewLine();
    indent(IndentOfNewLine());
    if (m_state.markPending) {
        m_state.markPending = false;
        WriteMark(m_state.listDepth - 1, false, sink);
    }
    m_state.atLineStart = false;
    m_state.anyLine = true;
    m_state.lastLineBlank = false;
}

template <FlowLines Sink>
void BlockFlow::WriteMark(int level, bool alone, Sink& sink) {
    if (m_state.lists[level] == ListKind::kBullets) {
        sink.PutOwn(m_options.bullet, m_state.lineKind);
        return;
    }
    if (m_state.lists[level] != ListKind::kNumbers) return;
    char mark[kMaxListNumber + 2];
    const size_t length = WriteListNumber(m_state.counters[level], m_state.styles[level], mark);
    mark[length] = '.';
    mark[length + 1] = ' ';
    sink.PutOwn(std::string_view(mark, length + (alone ? 1 : 2)), m_state.lineKind);
}

template <FlowLines Sink>
void BlockFlow::EndLine(Sink& sink) {
    sink.EndLine(m_state.lineKind, m_state.atLineStart);
    m_state.lastLineBlank = m_state.atLineStart;
    m_state.atLineStart = true;
    m_state.atCellStart = false;
    m_state.lastWide = false;
    m_state.lineSawWide = false;
    m_state.space = PendingSpace::kNone;
}

template <bool kOwn, FlowLines Sink>
void BlockFlow::Put(const char* text, size_t n, Sink& sink) {
    if constexpr (kOwn)
        sink.PutOwn(std::string_view(text, n), m_state.lineKind);
    else
        sink.Put(text, n, m_state.lineKind);
    const bool wide =
        kOwn || m_options.utf8 ? EndsWide(text, n, m_options.utf8) : SjisEndsWideInPadded(text, n);
    m_state.lastWide = wide;
    if (wide || static_cast<unsigned char>(text[0]) >= 0x80)
        m_state.sawWide = m_state.lineSawWide = true;
}

inline LineKind BlockFlow::KindOfNewLine() const {
    if (InPre()) return LineKind::kPre;
    if (InRow()) return LineKind::kTableRow;
    if (m_state.markPending) return LineKind::kListItem;
    if (m_state.listDepth > 0) return LineKind::kListMore;
    return LineKind::kText;
}

// Each list level past the first, and each description, indents by the indent columns: the
// indent of a line in the first `levels` levels.
inline int BlockFlow::IndentOfLevels(int levels) const {
    int indent = 0;
    for (int level = 0; level < levels; ++level) {
        if (level > 0) indent += m_options.indentColumns;
        if (m_state.lists[level] == ListKind::kDefinitionsInDescription)
            indent += m_options.indentColumns;
    }
    return indent;
}

}  // namespace velmara
