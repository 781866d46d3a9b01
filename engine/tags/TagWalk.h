#pragma once
// The classic tag walk of one piece: text is copied, each tag is removed or replaced through the
// tag table, and comments, <PRE> and the list tags change the file's state on the way. A tag ends
// at the first ">" after its "<" (inside a comment at the first "->"), whatever quotes stand
// between: attributes are never parsed. The walk over a piece is inline in the line loop, which
// runs it for every piece: the cost of the calls was a good part of a short line's.

#include <array>
#include <cstddef>
#include <cstdint>

#include "Ascii.h"
#include "tags/ListLayout.h"
#include "tags/PieceOutput.h"
#include "tags/TagHead.h"
#include "tags/TagTable.h"

namespace velmara {

namespace tag_walk {

// The two bytes after "<" with which the heads that do more than a table lookup begin: "<!-",
// "<PRE>", "</PRE>", "<UL", "</UL", "<OL", "</OL" and "<LI", in either case. A bit per pair of
// bytes, so that one test sends every other head straight to the lookup. The test reads the
// tag's own bytes rather than its head, which is still being formed; bytes past the text's end
// may pass it, and such a head only goes the longer way, as ClassicTagWalk::ActOnTag tells the
// heads apart by the head's bytes.
constexpr unsigned PairIndex(char first, char second) {
    return static_cast<unsigned char>(first) |
           static_cast<unsigned>(static_cast<unsigned char>(second)) << 8;
}
constexpr std::array<uint64_t, 1024> MakeActionPairs() {
    std::array<uint64_t, 1024> bits{};
    constexpr const char* kPairs[] = {"!-", "PR", "/P", "UL", "/U", "OL", "/O", "LI"};
    for (const char* pair : kPairs) {
        for (const char first : {pair[0], AsciiLower(pair[0])}) {
            for (const char second : {pair[1], AsciiLower(pair[1])}) {
                const unsigned index = PairIndex(first, second);
                bits[index / 64] |= uint64_t{1} << (index % 64);
            }
        }
    }
    return bits;
}
inline constexpr std::array<uint64_t, 1024> kActionPairs = MakeActionPairs();

// `lt` is the tag's "<", with two readable bytes after it.
inline bool MayHaveAction(const char* lt) {
    const unsigned index = PairIndex(lt[1], lt[2]);
    return (kActionPairs[index / 64] >> (index % 64)) & 1;
}

}  // namespace tag_walk

// A tag that does no more than a table lookup: its value, if the table has one, replaces it.
inline void LookUpTag(const TagTable& table, const TagHead& head, PieceOutput& output) {
    if (head.Overlong()) return;
    if (const std::string* value = table.Find(head.Key(), head.Text()))
        output.AppendReadable(*value);
}

// The part of a file's state that the walk reads and changes, where the file's state holds it.
struct TagWalkState {
    bool& tagOpen;    // inside a tag (or comment) that an earlier piece opened and did not close
    bool& inComment;  // inside a comment
    bool& inPre;      // inside <PRE>, where the source's line breaks are kept
    ListState& lists;
};

// The walk with what it goes by: the tag table, the list options and the file's state. A view of
// them where their owner keeps them, made once by that owner.
class ClassicTagWalk {
public:
    ClassicTagWalk(const TagTable& table, const ListOptions& lists, TagWalkState state)
        : m_table(table), m_lists(lists), m_state(state) {}

    // Converts the text of `line` from `begin` up to `end` into a new piece of `output` (without
    // `startsPiece`, into the piece begun before, which has room for the text). With `split`, the
    // piece ends at the first "<BR" or "<br" on the way, whose "<" becomes its closing line feed.
    // Returns where the piece ends: just past that line feed, or `end`. `line` is the line's text
    // with its searches (core's LineText), readable 16 bytes past `end`; `pump` is called before
    // and after each tag.
    template <class Line, class Pump>
    [[gnu::always_inline]] size_t ConvertPieceFrom(Line& line, PieceOutput& output, size_t begin,
                                                   size_t end, bool split, bool startsPiece,
                                                   Pump&& pump);

    // The tags that do more than a table lookup ("<!-", <PRE>, </PRE>, the list tags), and any
    // other tag, which is looked up.
    void ActOnTag(const TagHead& head, PieceOutput& output);

private:
    const TagTable& m_table;
    const ListOptions& m_lists;
    TagWalkState m_state;
};

template <class Line, class Pump>
[[gnu::always_inline]] inline size_t ClassicTagWalk::ConvertPieceFrom(Line& line,
                                                                      PieceOutput& output,
                                                                      size_t begin, size_t end,
                                                                      bool split, bool startsPiece,
                                                                      Pump&& pump) {
    if (startsPiece) output.StartPiece(end - begin);
    const char* const text = line.Data();
    size_t pos = begin;
    if (m_state.tagOpen) {
        const size_t gt = line.NextCloseInPiece(pos, end, split);
        if (gt == end) return end;  // the whole piece belongs to the open tag
        pos = gt + 1;
        m_state.tagOpen = false;
    }
    for (;;) {
        const size_t lt = output.CopyTextUpToTag(text, pos, end);
        if (lt == end) return end;
        if (split && line.EndPieceAt(lt, end)) {
            output.Append('\n');
            return end;
        }
        // The first ">" is looked for before the head is formed: a break tag before it ends the
        // piece, and the head with it, as the head can reach no further than that ">".
        const size_t gt = line.CloseOfTagAt(lt, end, split);
        const TagHead head = TagHead::InPaddedText(text + lt, text + end);
        pump();
        if (tag_walk::MayHaveAction(text + lt))
            ActOnTag(head, output);
        else
            LookUpTag(m_table, head, output);

        // The tag's end is searched from the byte after its "<".
        if (!m_state.inComment) {
            if (gt == end) {
                m_state.tagOpen = true;
                return end;
            }
            pos = gt + 1;
        } else {
            const size_t close = line.NextCommentEndInPiece(lt + 1, end, split);
            if (close == end) {
                m_state.tagOpen = true;
                return end;
            }
            pos = close + 2;
            m_state.inComment = false;
        }
        pump();
    }
}

}  // namespace velmara
