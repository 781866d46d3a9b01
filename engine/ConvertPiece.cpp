// Tag processing within one piece: text is copied, each tag is removed or replaced through the
// tag table, and comments, <PRE> and the list tags change the conversion state on the way.
// A tag ends at the first ">" after its "<" (inside a comment at the first "->"), whatever
// quotes stand between: attributes are never parsed.

#include <algorithm>

#include "ConversionEngine.h"
#include "MessagePump.h"
#include "ScanText.h"

namespace velmara {

namespace {

// The list depth is a 16-bit count: it stops at the ends of the range instead of wrapping.
int DeeperBy(int depth, int step) { return std::clamp(depth + step, -32768, 32767); }

}  // namespace

void ConversionEngine::ConvertPiece(std::string_view piece, std::string& output) {
    output.clear();
    size_t pos = 0;
    if (m_bTagOpen == 1) {
        const size_t gt = FindByte(piece, '>');
        if (gt == std::string_view::npos) return;  // the whole piece belongs to the open tag
        pos = gt + 1;
        m_bTagOpen = 0;
    }
    for (;;) {
        const size_t lt = FindByte(piece, '<', pos);
        if (lt == std::string_view::npos) {
            output.append(piece.substr(pos));
            return;
        }
        output.append(piece.substr(pos, lt - pos));
        const TagHead head(piece, lt);
        PumpOneMessage();
        ActOnTag(head, output);

        if (m_bInComment == 0) {
            const size_t gt = FindByte(piece, '>', lt + 1);
            if (gt == std::string_view::npos) {
                m_bTagOpen = 1;
                return;
            }
            pos = gt + 1;
        } else {
            const size_t close = piece.find("->", lt + 1);
            if (close == std::string_view::npos) {
                m_bTagOpen = 1;
                return;
            }
            pos = close + 2;
            m_bInComment = 0;
        }
        PumpOneMessage();
    }
}

void ConversionEngine::ActOnTag(const TagHead& head, std::string& output) {
    // The special heads are told apart by their first bytes; every other tag is looked up.
    const char c1 = head.At(1), c2 = head.At(2), c3 = head.At(3);
    if (c1 == '!' && c2 == '-') {
        m_bInComment = 1;
    } else if (c1 == 'P' && head == "<PRE>") {
        m_bInPre = 1;
    } else if (c1 == '/' && c2 == 'P' && head == "</PRE>") {
        m_bInPre = 0;
    } else if (c1 == 'U' && c2 == 'L') {
        if (m_bIndent == 1) m_nListDepth = DeeperBy(m_nListDepth, 1);
        LookUpTag(head, output);
    } else if (c1 == '/' && c2 == 'U' && c3 == 'L') {
        if (m_bIndent == 1) m_nListDepth = DeeperBy(m_nListDepth, -1);
        LookUpTag(head, output);
    } else if (c1 == 'O' && c2 == 'L') {
        if (m_bIndent == 1) m_nListDepth = DeeperBy(m_nListDepth, 1);
        const int level = ListIndex(m_nListDepth);
        m_listNumbered[level] = m_bNum == 1 ? 1 : 0;
        m_listNextNumber[level] = 1;
        LookUpTag(head, output);
    } else if (c1 == '/' && c2 == 'O' && c3 == 'L') {
        // The level just closed: one deeper than now when the depth counts lists.
        if (m_bIndent == 1) m_nListDepth = DeeperBy(m_nListDepth, -1);
        const int level = ListIndex(m_bIndent == 1 ? m_nListDepth + 1 : m_nListDepth);
        m_listNumbered[level] = 0;
        m_listNextNumber[level] = 0;
        LookUpTag(head, output);
    } else if (c1 == 'L' && c2 == 'I') {
        ListItem(head, output);
    } else {
        LookUpTag(head, output);
    }
}

void ConversionEngine::LookUpTag(const TagHead& head, std::string& output) const {
    if (head.Overlong()) return;
    if (const std::string* value = m_tagTable.Find(head.Text(), head.Hash())) output.append(*value);
}

}  // namespace velmara
