#pragma once
// Whole lines converted in one walk over the reader's buffer (or over the lines it has converted
// from EUC-JP ahead), for every conversion without the JIS pass. The text is looked at in stretches
// of whole lines (StretchMarks), and the walk goes from mark to mark, across lines, doing for each
// line what the line loop does, pumps and pieces included. A stretch holds only lines that reading
// gives as they stand (no zero byte, Ctrl-Z or lone CR, none longer than a piece), so the walk
// has nothing to check per line but its end. What it does not do itself goes to the line loop's
// own steps: the rest of a line from a comment, a tag that does not close before the next "<" or
// the line's end, or a break tag that begins the line, and every line that starts inside a
// comment.
//
// The walk is the hot path of delete mode, so it is a template over `Steps`, the engine's side,
// inline in the one place that instantiates it: its members then live in registers. Steps gives
//   Pump(), StopRequested()     the screen's pump and stop request
//   Out()                       the PieceOutput the pieces are converted into
//   TagOpen(), CloseOpenTag()   whether a tag an earlier line opened is still open; its end
//   InComment(), KeepsLineFeed() inside a comment; inside <PRE> or in TIME mode
//   DecodesReferences(), Table() the reference pass's switch; the tag table
//   TagWalk()                   the classic tag walk over the file's state
//   EndPiece(mayHoldAmpersand)  the steps after a piece's tags
//   ConvertLineFrom(line, length, from) the line loop's steps on a line's text from `from` on

#include <algorithm>
#include <cstddef>
#include <span>

#include "BranchFree.h"
#include "TextFile.h"
#include "tags/BreakTag.h"
#include "tags/TagWalk.h"
#include "walk/StretchMarks.h"

namespace velmara {

static_assert(TextReader::kBufferedReadAhead >= kBlockBytes + 1);
static_assert(TextReader::kBufferedReadAhead >= ByteBlock::kSize + 2);

// How a walk over whole lines ended: at a stop request, or at a line it leaves to the line loop
// because reading changes a byte of it (else after the last whole line the reader holds, or at a
// line that may be longer than a piece).
struct PlainLines {
    bool stopped;
    bool leftUnreadByte;
};

// The walk over the lines of one stretch. A line starts as it does in the line loop: the pump,
// the stop test, then the options; each "<" and ">" of it is then looked at in turn, and what the
// walk does not do itself goes to the line loop's steps.
template <class Steps>
class StretchWalk {
public:
    StretchWalk(Steps& steps, char* text, const StretchMarks& stretch)
        : m_steps(steps),
          m_out(steps.Out()),
          m_text(text),
          m_stretch(stretch),
          m_cursor(stretch, 0) {}

    // Converts the stretch's lines and returns how many of its bytes it took: all of them,
    // unless a stop request ends the walk before or after a line.
    size_t Run();

private:
    // Starts the line at m_lineStart; false when a stop request ends the walk before it.
    bool StartLine() {
        m_steps.Pump();
        if (m_steps.StopRequested()) return false;
        m_continues = m_steps.TagOpen();
        m_keepsLineFeed = m_steps.KeepsLineFeed();
        m_pos = m_pieceFrom = m_lineStart;
        m_out.StartPiece(m_stretch.size - m_lineStart);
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
        const bool mayHoldAmpersand =
            m_steps.DecodesReferences() &&
            (m_steps.Table().ValuesHoldAmpersand() || m_stretch.HoldsAmpersand(m_pieceFrom, to));
        m_steps.EndPiece(mayHoldAmpersand);
    }
    // The line's text from `from` on goes to the line loop's steps: from its start they begin
    // with the continuation of an open tag or comment and the test for a tag left open; from a
    // tag they go on with the piece begun before it.
    void HandOver(size_t from, size_t lineFeed) {
        m_steps.ConvertLineFrom(m_text + m_lineStart, TextEnd(lineFeed) - m_lineStart,
                                from - m_lineStart);
        m_cursor.MoveTo(m_stretch, lineFeed + 1);
    }
    // Walks the marks of the line from m_pos on and returns the line feed that ends it.
    size_t WalkLine();

    Steps& m_steps;
    PieceOutput& m_out;
    char* const m_text;
    const StretchMarks& m_stretch;
    StretchMarks::Cursor m_cursor;
    size_t m_lineStart = 0;        // where the line being walked starts
    size_t m_pos = 0;              // where the text not copied yet starts
    size_t m_pieceFrom = 0;        // where the text of the piece being converted starts
    bool m_continues = false;      // inside a tag left open by the previous line
    bool m_keepsLineFeed = false;  // inside <PRE> or in TIME mode: the text keeps its line feed
};

template <class Steps>
[[gnu::always_inline]] inline size_t StretchWalk<Steps>::WalkLine() {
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
                m_steps.CloseOpenTag();
                m_pos = m_pieceFrom = at + 1;
            }
            continue;
        }
        if (c != '<') continue;  // a ">" in the text
        const size_t lt = at;
        m_out.CopyText(text + m_pos, lt - m_pos);
        size_t mark = m_cursor.Next();
        const bool mayHaveAction = tag_walk::MayHaveAction(text + lt);
        // The line ends with a line feed in the stretch: a "<BR" in it has its three bytes in it.
        const bool breakTag = BeginsBreakTag(text + lt);
        // One branch for the usual tag: it closes before the next "<" and the line's end, and is
        // neither a break tag nor a comment.
        if (BothOf(BothOf(text[mark] == '>', !breakTag),
                   !BothOf(mayHaveAction, text[lt + 1] == '!'))) {
            // The head ends at the ">" at the latest: what follows it does not count.
            const TagHead head = TagHead::InPaddedText(text + lt, text + mark + 1);
            m_steps.Pump();
            if (mayHaveAction)
                m_steps.TagWalk().ActOnTag(head, m_out);
            else
                LookUpTag(m_steps.Table(), head, m_out);
            m_steps.Pump();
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
                m_out.StartPiece(m_stretch.size - m_pos);
                continue;
            }
            return mark;
        }
        const size_t lineFeed = text[mark] == '\n' ? mark : m_stretch.NextLineFeed(mark);
        HandOver(lt, lineFeed);
        return lineFeed;
    }
}

template <class Steps>
[[gnu::always_inline]] inline size_t StretchWalk<Steps>::Run() {
    if (!StartLine()) return 0;
    for (;;) {
        size_t lineFeed;
        if (m_steps.InComment()) {
            // A line in a comment, or after one closed by a ">", goes to the line loop's steps.
            lineFeed = m_stretch.NextLineFeed(m_lineStart);
            HandOver(m_lineStart, lineFeed);
        } else {
            lineFeed = WalkLine();
        }
        // The line that ends at `lineFeed` is done.
        m_lineStart = lineFeed + 1;
        if (m_lineStart == m_stretch.size || m_steps.StopRequested()) return m_lineStart;
        if (!StartLine()) return m_lineStart;
    }
}

// Walks the whole lines the reader holds, stretch by stretch, and skips them in the reader. Lines
// longer than `maxLineBytes` are left to the line loop.
template <class Steps>
PlainLines WalkPlainLines(TextReader& input, const TextMarkKernel& kernel, size_t maxLineBytes,
                          Steps& steps) {
    PlainLines result{false, false};
    const std::span<char> buffered = input.Buffered();
    size_t taken = 0;  // bytes of `buffered` converted
    StretchMarks stretch;
    while (taken < buffered.size()) {
        const size_t available = buffered.size() - taken;
        stretch.Find(kernel, buffered.data() + taken, std::min(available, kStretchBytes),
                     maxLineBytes);
        // Without a whole line to take, the line loop reads the next one: a line that the
        // walk leaves to it, or one whose end is not read yet.
        const bool unreadByte = stretch.end == StretchMarks::End::kUnreadByte;
        if (stretch.size == 0) {
            result.leftUnreadByte = unreadByte;
            break;
        }
        const size_t converted = StretchWalk<Steps>(steps, buffered.data() + taken, stretch).Run();
        taken += converted;
        if (converted < stretch.size || steps.StopRequested()) {
            result.stopped = true;
            break;
        }
        if (stretch.end != StretchMarks::End::kBytes) {
            result.leftUnreadByte = unreadByte;
            break;
        }
    }
    input.Skip(taken);
    return result;
}

}  // namespace velmara
