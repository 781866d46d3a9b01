// Whole lines converted in one walk over the reader's buffer (or over the lines it has converted
// from EUC-JP ahead), for every conversion without the JIS pass. The text is looked at in windows
// of whole lines: each 64-byte block of a window is classified once ("<", ">", line feeds and "&"
// become bit masks), and the walk goes from mark to mark, across lines, doing for each line what
// the line loop does, pumps and pieces included. A window holds only lines that reading gives as
// they stand (no zero byte, Ctrl-Z or lone CR, none longer than a piece), so the walk has nothing
// to check per line but its end. What it does not do itself goes to the line loop's own steps: the
// rest of a line from a comment, a tag that does not close before the next "<" or the line's end,
// or a break tag that begins the line, and every line that starts inside a comment.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "BranchFree.h"
#include "Flags.h"
#include "core/ConversionEngine.h"
#include "core/PieceStep.h"
#include "tags/BreakTag.h"
#include "tags/TagWalk.h"
#include "walk/TextMarks.h"

namespace velmara {

namespace {

// A window looks at this many blocks, and ends with the last line feed in them.
constexpr size_t kWindowBlocks = 64;
constexpr size_t kWindowBytes = kWindowBlocks * kBlockBytes;
static_assert(TextReader::kBufferedReadAhead >= kBlockBytes + 1);
static_assert(TextReader::kBufferedReadAhead >= ByteBlock::kSize + 2);
// Between two line feeds with at most this many blocks without one between their blocks lie
// fewer than (kMaxFreeBlocks + 2) * 64 bytes: such a line is no longer than a piece.
constexpr size_t kMaxFreeBlocks = (ConversionEngine::kMaxLineBytes + 1) / kBlockBytes - 2;
static_assert((kMaxFreeBlocks + 2) * kBlockBytes - 1 <= ConversionEngine::kMaxLineBytes);

}  // namespace

// The lines of one window and the marks in them.
struct ConversionEngine::WindowMarks {
    BlockMarks blocks[kWindowBlocks];
    // The window's bytes: its lines up to the first one that reading would change or that may
    // be longer than a piece, the last line feed included. 0 when there is no such line.
    size_t size = 0;
    // What ends the window: the end of the bytes looked at, or a line left to the line loop.
    enum class End { kBytes, kLongLine, kUnreadByte } end = End::kBytes;

    // Looks at `bytes` bytes of `text` (at most kWindowBytes) with `kernel`; 65 bytes from each
    // block's start can be read.
    void Find(const TextMarkKernel& kernel, const char* text, size_t bytes) {
        const size_t count = (bytes + kBlockBytes - 1) / kBlockBytes;
        kernel.find(text, count, blocks);
        if (const size_t tail = bytes % kBlockBytes) {  // the bytes past the window are no text
            const uint64_t inWindow = (uint64_t{1} << tail) - 1;
            blocks[count - 1].lineFeeds &= inWindow;
            blocks[count - 1].unread &= inWindow;
        }
        // Usually no byte of the window is one that reading would change and there are too few
        // blocks without a line feed to make a line longer than a piece: the window then ends
        // with its last line feed.
        uint64_t unread = 0;
        size_t withoutLineFeed = 0;
        for (size_t b = 0; b < count; ++b) {
            unread |= blocks[b].unread;
            withoutLineFeed += blocks[b].lineFeeds == 0;
        }
        size = 0;
        end = End::kBytes;
        if (unread == 0 && withoutLineFeed <= kMaxFreeBlocks) {
            size_t last = count;
            while (last > 0 && blocks[last - 1].lineFeeds == 0) --last;
            if (last > 0) size = EndOfLastLineFeed(last - 1, blocks[last - 1].lineFeeds);
            return;
        }
        size_t freeRun = 0;  // blocks without a line feed since the last one
        for (size_t b = 0; b < count; ++b) {
            uint64_t lineFeeds = blocks[b].lineFeeds;
            const uint64_t unreadHere = blocks[b].unread;
            if (unreadHere != 0) lineFeeds &= (unreadHere & (0 - unreadHere)) - 1;  // before it
            if (lineFeeds != 0) {
                size = EndOfLastLineFeed(b, lineFeeds);
                freeRun = 0;
            } else if (++freeRun > kMaxFreeBlocks) {
                end = End::kLongLine;  // a line that may be longer than a piece
                return;
            }
            if (unreadHere != 0) {
                end = End::kUnreadByte;
                return;
            }
        }
    }
    // Just past the last of the line feeds `lineFeeds` (not 0) of block `b`.
    static size_t EndOfLastLineFeed(size_t b, uint64_t lineFeeds) {
        return b * kBlockBytes + kBlockBytes - static_cast<size_t>(std::countl_zero(lineFeeds));
    }

    // The marks ("<", ">" and line feeds) from a position on, one after another.
    class Cursor {
    public:
        Cursor(const WindowMarks& window, size_t from) { MoveTo(window, from); }
        void MoveTo(const WindowMarks& window, size_t from) {
            m_blocks = window.blocks;
            m_block = from / kBlockBytes;
            m_bits = from < window.size
                         ? m_blocks[m_block].marks & (~uint64_t{0} << (from % kBlockBytes))
                         : 0;
        }
        // The next mark; the window's last byte is one, and the walk ends there.
        size_t Next() {
            while (m_bits == 0) m_bits = m_blocks[++m_block].marks;
            const size_t at = m_block * kBlockBytes + FirstBit(m_bits);
            m_bits &= m_bits - 1;
            return at;
        }

    private:
        const BlockMarks* m_blocks;
        size_t m_block;
        uint64_t m_bits;
    };

    // Whether an "&" stands in [from, to) (to <= size).
    bool HoldsAmpersand(size_t from, size_t to) const {
        if (from >= to) return false;
        size_t block = from / kBlockBytes;
        const size_t last = (to - 1) / kBlockBytes;
        uint64_t bits = blocks[block].ampersands & (~uint64_t{0} << (from % kBlockBytes));
        while (block < last) {
            if (bits != 0) return true;
            bits = blocks[++block].ampersands;
        }
        return (bits & (~uint64_t{0} >> (kBlockBytes - 1 - (to - 1) % kBlockBytes))) != 0;
    }

    // The first line feed from `from` on (there is one: the window's last byte).
    size_t NextLineFeed(size_t from) const {
        size_t block = from / kBlockBytes;
        uint64_t bits = blocks[block].lineFeeds & (~uint64_t{0} << (from % kBlockBytes));
        while (bits == 0) bits = blocks[++block].lineFeeds;
        return block * kBlockBytes + FirstBit(bits);
    }
};

// The walk over the lines of one window. A line starts as it does in the line loop: the pump,
// the stop test, then the options; each "<" and ">" of it is then looked at in turn, and what the
// walk does not do itself goes to the line loop's steps.
class ConversionEngine::WindowWalk {
public:
    WindowWalk(ConversionEngine& engine, char* text, const WindowMarks& window, TextWriter& output,
               int& blankRun)
        : m_engine(engine),
          m_out(engine.m_pieceOutput),
          m_text(text),
          m_window(window),
          m_output(output),
          m_blankRun(blankRun),
          m_cursor(window, 0) {}

    // Converts the window's lines and returns how many of its bytes it took: all of them,
    // unless a stop request ends the walk before or after a line.
    size_t Run();

private:
    // Starts the line at m_lineStart; false when a stop request ends the walk before it.
    bool StartLine() {
        m_engine.Pump();
        if (m_engine.StopRequested()) return false;
        m_continues = IsOn(m_engine.m_file.m_bTagOpen);
        m_keepsLineFeed = IsOn(m_engine.m_file.m_bInPre) || IsOn(m_engine.m_options.m_bTimeMode);
        m_pos = m_pieceFrom = m_lineStart;
        m_out.StartPiece(m_window.size - m_lineStart);
        return true;
    }
    // The end of the line's text at `lineFeed`: before its CR LF, or inside <PRE> and in TIME
    // mode just past the line feed that reading makes of them.
    size_t TextEnd(size_t lineFeed) {
        size_t end =
            lineFeed > m_lineStart && m_text[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
        if (m_keepsLineFeed) m_text[end++] = '\n';
        return end;
    }
    // Ends the piece whose text was copied from [m_pieceFrom, to): the steps after its tags. It
    // holds an "&" only where its text or a tag's value does.
    void EndPiece(size_t to) {
        const bool mayHoldAmpersand = IsOn(m_engine.m_options.m_bConv2Norm) &&
                                      (m_engine.m_options.m_tagTable.ValuesHoldAmpersand() ||
                                       m_window.HoldsAmpersand(m_pieceFrom, to));
        m_engine.ProcessPiece(m_output, m_blankRun, mayHoldAmpersand);
    }
    // The line's text from `from` on goes to the line loop's steps: from its start they begin
    // with the continuation of an open tag or comment and the test for a tag left open; from a
    // tag they go on with the piece begun before it.
    void HandOver(size_t from, size_t lineFeed) {
        m_engine.m_line.Refer(m_text + m_lineStart, TextEnd(lineFeed) - m_lineStart);
        m_engine.ConvertLineFrom(from - m_lineStart, m_output, m_blankRun);
        m_cursor.MoveTo(m_window, lineFeed + 1);
    }
    // Walks the marks of the line from m_pos on and returns the line feed that ends it.
    size_t WalkLine();

    ConversionEngine& m_engine;
    PieceOutput& m_out;
    char* const m_text;
    const WindowMarks& m_window;
    TextWriter& m_output;
    int& m_blankRun;
    WindowMarks::Cursor m_cursor;
    size_t m_lineStart = 0;        // where the line being walked starts
    size_t m_pos = 0;              // where the text not copied yet starts
    size_t m_pieceFrom = 0;        // where the text of the piece being converted starts
    bool m_continues = false;      // inside a tag left open by the previous line
    bool m_keepsLineFeed = false;  // inside <PRE> or in TIME mode: the text keeps its line feed
};

[[gnu::always_inline]] inline size_t ConversionEngine::WindowWalk::WalkLine() {
    const char* const text = m_text;
    for (;;) {
        const size_t at = m_cursor.Next();
        const char c = text[at];
        if (c == '\n') {
            if (!m_continues) {
                const size_t end = TextEnd(at);
                m_out.CopyText(text + m_pos, end - m_pos);
                if (m_pieceFrom < end) EndPiece(end);
            }
            return at;
        }
        if (m_continues) {
            if (c == '>') {
                m_continues = false;
                m_engine.m_file.m_bTagOpen = 0;
                m_pos = m_pieceFrom = at + 1;
            }
            continue;
        }
        if (c != '<') continue;  // a ">" in the text
        const size_t lt = at;
        m_out.CopyText(text + m_pos, lt - m_pos);
        size_t mark = m_cursor.Next();
        const bool mayHaveAction = tag_walk::MayHaveAction(text + lt);
        // The line ends with a line feed in the window: a "<BR" in it has its three bytes in it.
        const bool breakTag = BeginsBreakTag(text + lt);
        // One branch for the usual tag: it closes before the next "<" and the line's end, and is
        // neither a break tag nor a comment.
        if (BothOf(BothOf(text[mark] == '>', !breakTag),
                   !BothOf(mayHaveAction, text[lt + 1] == '!'))) {
            // The head ends at the ">" at the latest: what follows it does not count.
            const TagHead head = TagHead::InPaddedText(text + lt, text + mark + 1);
            m_engine.Pump();
            if (mayHaveAction)
                m_engine.ActOnTag(head, m_out);
            else
                m_engine.LookUpTag(head, m_out);
            m_engine.Pump();
            m_pos = mark + 1;
            continue;
        }
        if (breakTag && lt != m_lineStart) {
            // A break tag ends its piece with a line feed. The next piece starts after the first
            // ">" past its "<BR", whatever "<" come first; without one the line ends here.
            m_out.Append('\n');
            EndPiece(lt);
            while (text[mark] == '<') mark = m_cursor.Next();
            if (text[mark] == '>') {
                m_pos = m_pieceFrom = mark + 1;
                m_out.StartPiece(m_window.size - m_pos);
                continue;
            }
            return mark;
        }
        const size_t lineFeed = text[mark] == '\n' ? mark : m_window.NextLineFeed(mark);
        HandOver(lt, lineFeed);
        return lineFeed;
    }
}

[[gnu::always_inline]] inline size_t ConversionEngine::WindowWalk::Run() {
    if (!StartLine()) return 0;
    for (;;) {
        size_t lineFeed;
        if (IsOn(m_engine.m_file.m_bInComment)) {
            // A line in a comment, or after one closed by a ">", goes to the line loop's steps.
            lineFeed = m_window.NextLineFeed(m_lineStart);
            HandOver(m_lineStart, lineFeed);
        } else {
            lineFeed = WalkLine();
        }
        // The line that ends at `lineFeed` is done.
        m_lineStart = lineFeed + 1;
        if (m_lineStart == m_window.size || m_engine.StopRequested()) return m_lineStart;
        if (!StartLine()) return m_lineStart;
    }
}

// With "Euc2Sjis" the walk takes the lines the reader converts ahead, which it does where the
// processor has a form for it.
bool ConversionEngine::TakesPlainLines() const {
    return m_options.m_bWalkWholeLines && !IsOn(m_options.m_bHtml) &&
           !IsOn(m_file.m_bCharCodeConv) &&
           (!IsOn(m_file.m_bEuc2Sjis) || m_options.m_eucKernel.convertLinesAhead != nullptr);
}

ConversionEngine::PlainLines ConversionEngine::ConvertPlainLines(TextReader& input,
                                                                 TextWriter& output,
                                                                 int& blankRun) {
    PlainLines result{false, false};
    const std::span<char> buffered = input.Buffered();
    size_t taken = 0;  // bytes of `buffered` converted
    WindowMarks window;
    while (taken < buffered.size()) {
        const size_t available = buffered.size() - taken;
        window.Find(m_options.m_marksKernel, buffered.data() + taken,
                    std::min(available, kWindowBytes));
        // Without a whole line to take, the line loop reads the next one: a line that the
        // walk leaves to it, or one whose end is not read yet.
        const bool unreadByte = window.end == WindowMarks::End::kUnreadByte;
        if (window.size == 0) {
            result.leftUnreadByte = unreadByte;
            break;
        }
        const size_t converted =
            WindowWalk(*this, buffered.data() + taken, window, output, blankRun).Run();
        taken += converted;
        if (converted < window.size || StopRequested()) {
            result.stopped = true;
            break;
        }
        if (window.end != WindowMarks::End::kBytes) {
            result.leftUnreadByte = unreadByte;
            break;
        }
    }
    input.Skip(taken);
    return result;
}

}  // namespace velmara
