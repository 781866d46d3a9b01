// The tag walk on a piece of its own, and the tags that do more than a table lookup.

#include <algorithm>

#include "Flags.h"
#include "core/ConversionEngine.h"
#include "tags/TagWalk.h"

namespace velmara {

namespace {

// The list depth is a 16-bit count: it stops at the ends of the range instead of wrapping.
int DeeperBy(int depth, int step) { return std::clamp(depth + step, -32768, 32767); }

}  // namespace

void ConversionEngine::ConvertPiece(std::string_view piece, std::string& output) {
    m_line.Assign(piece);
    m_pieceOutput.Clear();
    m_file.m_pump = m_screen->Pumps() ? m_screen : nullptr;
    ConvertPieceFrom(0, m_line.Size(), false);
    output.assign(m_pieceOutput.Piece());
    m_pieceOutput.Clear();
}

void ConversionEngine::ActOnTag(const TagHead& head, PieceOutput& output) {
    // The special heads are told apart by their first bytes; every other tag is looked up.
    // List items, the commonest of them, are tested first.
    const char c1 = head.At(1), c2 = head.At(2), c3 = head.At(3);
    if (c1 == 'L' && c2 == 'I') {
        ListItem(head, output);
    } else if (c1 == '!' && c2 == '-') {
        m_file.m_bInComment = 1;
    } else if (c1 == 'P' && head == "<PRE>") {
        m_file.m_bInPre = 1;
    } else if (c1 == '/' && c2 == 'P' && head == "</PRE>") {
        m_file.m_bInPre = 0;
    } else if (c1 == 'U' && c2 == 'L') {
        if (IsOn(m_options.m_bIndent)) m_file.m_nListDepth = DeeperBy(m_file.m_nListDepth, 1);
        LookUpTag(head, output);
    } else if (c1 == '/' && c2 == 'U' && c3 == 'L') {
        if (IsOn(m_options.m_bIndent)) m_file.m_nListDepth = DeeperBy(m_file.m_nListDepth, -1);
        LookUpTag(head, output);
    } else if (c1 == 'O' && c2 == 'L') {
        if (IsOn(m_options.m_bIndent)) m_file.m_nListDepth = DeeperBy(m_file.m_nListDepth, 1);
        const int level = ListIndex(m_file.m_nListDepth);
        m_file.m_listNumbered[level] = IsOn(m_options.m_bNum) ? 1 : 0;
        m_file.m_listNextNumber[level] = 1;
        LookUpTag(head, output);
    } else if (c1 == '/' && c2 == 'O' && c3 == 'L') {
        // The level just closed: one deeper than now when the depth counts lists.
        if (IsOn(m_options.m_bIndent)) m_file.m_nListDepth = DeeperBy(m_file.m_nListDepth, -1);
        const int level =
            ListIndex(IsOn(m_options.m_bIndent) ? m_file.m_nListDepth + 1 : m_file.m_nListDepth);
        m_file.m_listNumbered[level] = 0;
        m_file.m_listNextNumber[level] = 0;
        LookUpTag(head, output);
    } else {
        LookUpTag(head, output);
    }
}

}  // namespace velmara
