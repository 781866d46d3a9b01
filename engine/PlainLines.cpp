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
#include <cstdint>
#include <cstring>

#include "ConversionEngine.h"
#include "MessagePump.h"
#include "PieceStep.h"
#include "TagWalk.h"
#include "TextMarks.h"

namespace velmara {

namespace {

constexpr size_t kBlockBytes = 64;
// A window looks at this many blocks, and ends with the last line feed in them.
constexpr size_t kWindowBlocks = 64;
constexpr size_t kWindowBytes = kWindowBlocks * kBlockBytes;
static_assert(TextReader::kBufferedReadAhead >= kBlockBytes + 1);
static_assert(TextReader::kBufferedReadAhead >= ByteBlock::kSize + 2);
// Between two line feeds with at most this many blocks without one between their blocks lie
// fewer than (kMaxFreeBlocks + 2) * 64 bytes: such a line is no longer than a piece.
constexpr size_t kMaxFreeBlocks = (ConversionEngine::kMaxLineBytes + 1) / kBlockBytes - 2;
static_assert((kMaxFreeBlocks + 2) * kBlockBytes - 1 <= ConversionEngine::kMaxLineBytes);

// Chosen once, when the program starts: the widest form this processor runs.
const auto kFindMarks = TextMarkFormsHere().back().find;

// Whether the "<" at `lt` begins "<BR" or "<br".
inline bool BeginsBreakTag(const char* lt) {
    uint16_t pair;
    std::memcpy(&pair, lt + 1, sizeof pair);
    return (pair == ('B' | 'R' << 8)) | (pair == ('b' | 'r' << 8));
}

}  // namespace

// The lines of one window and the marks in them.
struct ConversionEngine::WindowMarks {
    BlockMarks blocks[kWindowBlocks];
    // The window's bytes: its lines up to the first one that reading would change or that may
    // be longer than a piece, the last line feed included. 0 when there is no such line.
    size_t size = 0;
    // What ends the window: the end of the bytes looked at, or a line left to the line loop.
    enum class End { kBytes, kLongLine, kUnreadByte } end = End::kBytes;

    // Looks at `bytes` bytes of `text` (at most kWindowBytes); 65 bytes from each block's start
    // can be read.
    void Find(const char* text, size_t bytes) {
        const size_t count = (bytes + kBlockBytes - 1) / kBlockBytes;
        kFindMarks(text, count, blocks);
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

// With "Euc2Sjis" the walk takes the lines the reader converts ahead, which it does where the
// processor has a form for it.
bool ConversionEngine::TakesPlainLines() const {
    return m_bWalkWholeLines && m_bCharCodeConv != 1 &&
           (m_bEuc2Sjis != 1 || m_eucForm.convertLinesAhead != nullptr);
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
        window.Find(buffered.data() + taken, std::min(available, kWindowBytes));
        // Without a whole line to take, the line loop reads the next one: a line that the
        // walk leaves to it, or one whose end is not read yet.
        const bool unreadByte = window.end == WindowMarks::End::kUnreadByte;
        if (window.size == 0) {
            result.leftUnreadByte = unreadByte;
            break;
        }
        const size_t converted = ConvertWindow(buffered.data() + taken, window, output, blankRun);
        taken += converted;
        if (converted < window.size || m_bStop == 1) {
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

// Converts the lines of the window at `text` and returns how many of its bytes it took: all
// of them, unless a stop request ends the walk before or after a line.
size_t ConversionEngine::ConvertWindow(char* text, const WindowMarks& window, TextWriter& output,
                                       int& blankRun) {
    PieceOutput& out = m_pieceOutput;
    WindowMarks::Cursor cursor(window, 0);
    size_t lineStart = 0;
    size_t pos = 0;          // where the text not copied yet starts
    size_t pieceFrom = 0;    // where the text of the piece being converted starts
    bool continues = false;  // inside a tag left open by the previous line
    bool keepsLineFeed = false;
    // A line starts as it does in the line loop: the pump, the stop test, then the options.
    // False when a stop request ends the walk before the line.
    const auto startLine = [&] {
        PumpOneMessage();
        if (m_bStop == 1) return false;
        continues = m_bTagOpen == 1;
        keepsLineFeed = m_bInPre == 1 || m_bTimeMode == 1;
        pos = pieceFrom = lineStart;
        out.StartPiece(window.size - lineStart);
        return true;
    };
    // The end of the line's text at `lineFeed`: before its CR LF, or inside <PRE> and in TIME
    // mode just past the line feed that reading makes of them.
    const auto textEnd = [&](size_t lineFeed) {
        size_t end = lineFeed > lineStart && text[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
        if (keepsLineFeed) text[end++] = '\n';
        return end;
    };
    // The line's text from `from` on goes to the line loop's steps: from its start they begin
    // with the continuation of an open tag or comment and the test for a tag left open; from a
    // tag they go on with the piece begun before it.
    // Ends the piece whose text was copied from [pieceFrom, to): the steps after its tags. It
    // holds an "&" only where its text or a tag's value does.
    const auto endPiece = [&](size_t to) {
        const bool mayHoldAmpersand = m_bConv2Norm == 1 && (m_tagTable.ValuesHoldAmpersand() ||
                                                            window.HoldsAmpersand(pieceFrom, to));
        ProcessPiece(output, blankRun, mayHoldAmpersand);
    };
    const auto handOver = [&](size_t from, size_t lineFeed) {
        m_line.Refer(text + lineStart, textEnd(lineFeed) - lineStart);
        ConvertLineFrom(from - lineStart, output, blankRun);
        cursor.MoveTo(window, lineFeed + 1);
    };
    if (!startLine()) return 0;
    for (;;) {
        size_t lineFeed;
        if (m_bInComment == 1) {
            // A line in a comment, or after one closed by a ">", goes to the line loop's steps.
            lineFeed = window.NextLineFeed(lineStart);
            handOver(lineStart, lineFeed);
        } else {
            for (;;) {
                const size_t at = cursor.Next();
                const char c = text[at];
                if (c == '\n') {
                    if (!continues) {
                        const size_t end = textEnd(at);
                        out.CopyText(text + pos, end - pos);
                        if (pieceFrom < end) endPiece(end);
                    }
                    lineFeed = at;
                    break;
                }
                if (continues) {
                    if (c == '>') {
                        continues = false;
                        m_bTagOpen = 0;
                        pos = pieceFrom = at + 1;
                    }
                    continue;
                }
                if (c != '<') continue;  // a ">" in the text
                const size_t lt = at;
                out.CopyText(text + pos, lt - pos);
                size_t mark = cursor.Next();
                const bool mayHaveAction = tag_walk::MayHaveAction(text + lt);
                // One branch for the usual tag: it closes before the next "<" and the line's
                // end, and is neither a break tag nor a comment.
                if ((text[mark] == '>') & !BeginsBreakTag(text + lt) &
                    !(mayHaveAction & (text[lt + 1] == '!'))) {
                    // The head ends at the ">" at the latest: what follows it does not count.
                    const TagHead head = TagHead::InPaddedText(text + lt, text + mark + 1);
                    PumpOneMessage();
                    if (mayHaveAction)
                        ActOnTag(head, out);
                    else
                        LookUpTag(head, out);
                    PumpOneMessage();
                    pos = mark + 1;
                    continue;
                }
                if (BeginsBreakTag(text + lt) && lt != lineStart) {
                    // A break tag ends its piece with a line feed. The next piece starts after
                    // the first ">" past its "<BR", whatever "<" come first; without one the
                    // line ends here.
                    out.Append('\n');
                    endPiece(lt);
                    while (text[mark] == '<') mark = cursor.Next();
                    if (text[mark] == '>') {
                        pos = pieceFrom = mark + 1;
                        out.StartPiece(window.size - pos);
                        continue;
                    }
                    lineFeed = mark;
                    break;
                }
                lineFeed = text[mark] == '\n' ? mark : window.NextLineFeed(mark);
                handOver(lt, lineFeed);
                break;
            }
        }
        // The line that ends at `lineFeed` is done.
        lineStart = lineFeed + 1;
        if (lineStart == window.size || m_bStop == 1) return lineStart;
        if (!startLine()) return lineStart;
    }
}

}  // namespace velmara
