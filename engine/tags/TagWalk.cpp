// The tags that do more than a table lookup.

#include "tags/TagWalk.h"

namespace velmara {

void ClassicTagWalk::ActOnTag(const TagHead& head, PieceOutput& output) {
    // The special heads are told apart by their first bytes; every other tag is looked up.
    // List items, the commonest of them, are tested first.
    ListLayout lists(m_state.lists, m_lists);
    const char c1 = head.At(1), c2 = head.At(2), c3 = head.At(3);
    if (c1 == 'L' && c2 == 'I') {
        lists.Item(head, m_table, output);
        return;
    }
    if (c1 == '!' && c2 == '-') {
        m_state.inComment = true;
        return;
    }
    if (c1 == 'P' && head == "<PRE>") {
        m_state.inPre = true;
        return;
    }
    if (c1 == '/' && c2 == 'P' && head == "</PRE>") {
        m_state.inPre = false;
        return;
    }
    if (c1 == 'U' && c2 == 'L')
        lists.OpenUnordered();
    else if (c1 == '/' && c2 == 'U' && c3 == 'L')
        lists.CloseUnordered();
    else if (c1 == 'O' && c2 == 'L')
        lists.OpenOrdered();
    else if (c1 == '/' && c2 == 'O' && c3 == 'L')
        lists.CloseOrdered();
    LookUpTag(m_table, head, output);
}

}  // namespace velmara
