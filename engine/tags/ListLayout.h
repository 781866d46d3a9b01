#pragma once
// Lists: the nesting depth that <UL>, <OL> and their ends change, the numbers of ordered lists,
// and the items (<LI>) indented by the depth. The depth counts freely (a file may close more lists
// than it opened, and the shift carries on to later lines); only the level used for the numbering
// table and the indentation is held to 0..kMaxListDepth, and the indentation to kMaxIndent spaces.

#include <algorithm>

#include "tags/PieceOutput.h"
#include "tags/TagHead.h"
#include "tags/TagTable.h"

namespace velmara {

// Deepest list nesting with its own numbering; deeper levels share the last entry.
inline constexpr int kMaxListDepth = 50;
// List indentation never grows past this many spaces.
inline constexpr int kMaxIndent = 5999;

// What the lists of a file carry from tag to tag: part of the file's state.
struct ListState {
    // The nesting depth, and per level the next item's number and whether it is numbered.
    int m_nDepth = 0;
    int m_nextNumber[kMaxListDepth + 1] = {};
    bool m_numbered[kMaxListDepth + 1] = {};
};

// The options the lists go by.
struct ListOptions {
    bool countsDepth;  // list tags change the depth, and items are indented by it
    bool numbers;      // items of an ordered list are numbered
    int indentCols;    // the spaces per level
};

// The list tags acting on a file's list state.
class ListLayout {
public:
    ListLayout(ListState& state, const ListOptions& options) : m_state(state), m_options(options) {}

    // The level of the numbering table and the indentation for `depth`.
    static int Level(int depth) { return std::clamp(depth, 0, kMaxListDepth); }

    // <UL> and </UL>: one level deeper or shallower, when the depth counts lists.
    void OpenUnordered() { Deepen(1); }
    void CloseUnordered() { Deepen(-1); }
    // <OL>: one level deeper, whose items are numbered from 1 when numbering is on.
    void OpenOrdered();
    // </OL>: the level just closed stops numbering.
    void CloseOrdered();
    // <LI>: a line feed, the indentation and the item's number on a numbered level; else the
    // tag table's value of `head`, indented after its last line feed.
    void Item(const TagHead& head, const TagTable& table, PieceOutput& output);

private:
    void Deepen(int step);

    ListState& m_state;
    const ListOptions& m_options;
};

}  // namespace velmara
