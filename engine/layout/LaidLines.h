#pragma once
// The last step of the HTML switch's layout for the two opt-in forms: each finished line, its
// references decoded, wrapped at a width in display columns with 禁則処理 (KinsokuWrap) and the
// rows of a table held and lined up (AlignedTable). A `<PRE>` line or a text body's line is
// written as it stands. A wrapped line's further lines start where its text starts: after its
// indent and, for a list item's first line, after the item's mark.

#include <string>
#include <string_view>

#include "AlignedTable.h"
#include "BlockFlowState.h"
#include "DisplayColumns.h"

namespace velmara {

class LaidLines {
public:
    // `wrapColumns` 0: no wrap; `alignTables`: table rows held until their table ends.
    // `listMark`: the mark an unordered list's items begin with, in the working code.
    LaidLines(int wrapColumns, bool alignTables, std::string_view listMark, TextCode code)
        : m_wrapColumns(wrapColumns),
          m_alignTables(alignTables),
          m_listMark(listMark),
          m_code(code),
          m_table(code) {}

    // Appends `line` (no line feed in it) as it is laid out to `out`; with `lineEnds` false the
    // line is the file's last and has no line feed after it.
    void Line(std::string_view line, LineKind kind, bool lineEnds, std::string& out);
    // An outermost table ended: its held rows go to `out`.
    void EndTable(std::string& out);

private:
    // The display columns before a line's text: its indent and, for a list item, its mark.
    int TextStart(std::string_view line, LineKind kind) const;

    int m_wrapColumns;
    bool m_alignTables;
    std::string m_listMark;
    TextCode m_code;
    AlignedTable m_table;
    bool m_holdsRows = false;
};

}  // namespace velmara
