#pragma once
// A table held until its end and written with its columns lined up: each cell padded with
// spaces to the widest cell of its column in display columns, two spaces between columns, no
// blanks after a row's last cell that holds text. Rows may hold different numbers of cells
// (a short row ends early). Memory is bounded: once the held text passes kMaxHeldBytes (a cell
// counts its bytes and one more for its TAB) or the rows pass kMaxHeldRows, the held rows are
// written as TAB rows (cells joined by TABs) and so is the rest of the table, row by row.
// One table at a time: a table inside a cell is written into that cell as text by the caller.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DisplayColumns.h"

namespace velmara {

class AlignedTable {
public:
    static constexpr size_t kMaxHeldBytes = 1024 * 1024;
    static constexpr size_t kMaxHeldRows = 2000;
    // The spaces between two columns.
    static constexpr int kColumnGap = 2;

    explicit AlignedTable(TextCode code) : m_code(code) {}

    // Adds a row of cells (each without TAB or line feed). Rows are held until End, unless the
    // table has passed its bound: then they are appended to `out` as TAB rows.
    void AddRow(const std::vector<std::string_view>& cells, std::string& out);
    // The same, for a row written as its cells joined by TABs.
    void AddTabRow(std::string_view row, std::string& out);
    // Ends the table: appends the rows held to `out`, each ended by a line feed, and starts over
    // empty for the next table.
    void End(std::string& out);

    // Whether the table has passed its bound and is being written as TAB rows.
    bool Overflowed() const { return m_overflowed; }

private:
    std::string_view CellText(size_t cell) const;
    void WriteHeldAsTabRows(std::string& out) const;
    void Clear();

    TextCode m_code;
    bool m_overflowed = false;
    // The held cells' text, one after another; m_cellEnds[i] is the end of cell i in it, and
    // m_rowEnds[r] the end of row r in m_cellEnds.
    std::string m_text;
    std::vector<uint32_t> m_cellEnds;
    std::vector<uint32_t> m_rowEnds;
    // The widest cell of each column, in display columns.
    std::vector<long> m_widths;
};

}  // namespace velmara
