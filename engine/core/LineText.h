#pragma once
// The text of the line being converted, and the searches the tag walk makes in it. A search looks
// at 16 bytes at a time from where it starts: between tags the next "<" or ">" is usually a block
// or two away, where a library call, or a pass over the whole line beforehand, costs more than the
// search itself. Every read stays within kReadAhead bytes past the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ByteBlock.h"
#include "tags/BreakTag.h"

namespace velmara {

class LineText {
public:
    static constexpr size_t kReadAhead = ByteBlock::kSize;

    // Works on the text where it stands; kReadAhead bytes after it must be readable. The text
    // is changed in place by EndPieceAt().
    void Refer(char* text, size_t size) {
        m_text = text;
        m_size = size;
    }
    // Copies the text into a buffer of its own, with zeros after it.
    void Assign(std::string_view text);

    char* Data() { return m_text; }
    const char* Data() const { return m_text; }
    size_t Size() const { return m_size; }

    // The first `c` in [from, end), or `end` (end <= Size()).
    size_t Next(char c, size_t from, size_t end) const;
    size_t NextClose(size_t from, size_t end) const { return Next('>', from, end); }
    // The "-" of the first "->" in [from, end), or `end`.
    size_t NextCommentEnd(size_t from, size_t end) const;

    // The split at line-break tags is made as the tags of a line are walked: every "<" a search
    // of a piece passes is tested, and the first "<BR" or "<br" ends the piece. EndPieceAt()
    // does that for a "<" at `at`: if it begins a break tag, the "<" becomes the piece's closing
    // line feed and `end` moves to just past it.
    bool EndPieceAt(size_t at, size_t& end) {
        if (!IsBreakTagAt(at)) return false;
        m_text[at] = '\n';
        end = at + 1;
        return true;
    }
    // The first ">" in [from, end), or `end`; with `split`, a break tag on the way ends the
    // piece first (and the result is the new `end`).
    size_t NextCloseInPiece(size_t from, size_t& end, bool split);
    // The same for the "-" of the first "->".
    size_t NextCommentEndInPiece(size_t from, size_t& end, bool split);
    // NextCloseInPiece(lt + 1, end, split) for the tag whose "<" is at `lt`. Most tags close
    // within the block that starts at their "<", with no other "<" before the ">": that block,
    // which the tag's head is formed from as well, then answers without a search.
    size_t CloseOfTagAt(size_t lt, size_t& end, bool split) {
        const ByteBlock block(m_text + lt);
        const uint32_t closes = BitsBelow(block.Matches('>'), end - lt);
        const uint32_t before = (closes & (0 - closes)) - 1;
        const uint32_t opens = block.Matches('<') & before & ~uint32_t{1};  // bit 0: its own "<"
        if (closes != 0 && (!split || opens == 0)) return lt + FirstBit(closes);
        return NextCloseInPiece(lt + 1, end, split);
    }

private:
    bool EndPieceAtFirstBreak(uint32_t opens, size_t at, size_t& end);
    // A break tag has its three bytes within the line.
    bool IsBreakTagAt(size_t at) const { return BeginsBreakTag(m_text, at, m_size); }

    char* m_text = nullptr;
    size_t m_size = 0;
    std::unique_ptr<char[]> m_copy;  // the text of Assign()
    size_t m_copyCapacity = 0;
};

inline size_t LineText::Next(char c, size_t from, size_t end) const {
    for (size_t at = from; at < end; at += ByteBlock::kSize) {
        if (const uint32_t hits = BitsBelow(ByteBlock(m_text + at).Matches(c), end - at))
            return at + FirstBit(hits);
    }
    return end;
}

// Most tags hold no "<", so the "<"s of a block are looked at only when one comes before the
// block's first ">".
inline size_t LineText::NextCloseInPiece(size_t from, size_t& end, bool split) {
    for (size_t at = from; at < end; at += ByteBlock::kSize) {
        const ByteBlock block(m_text + at);
        const uint32_t closes = BitsBelow(block.Matches('>'), end - at);
        if (split) {
            const uint32_t before = (closes & (0 - closes)) - 1;  // all bits when there is no ">"
            const uint32_t opens = BitsBelow(block.Matches('<'), end - at) & before;
            if (opens != 0 && EndPieceAtFirstBreak(opens, at, end)) return end;
        }
        if (closes != 0) return at + FirstBit(closes);
    }
    return end;
}

}  // namespace velmara
