/*
 * Packs a table's cells into one string with two arrays of end offsets, and widens the columns as
 * rows arrive, so that a single pass at the end can pad them. Rows split at their TABs join the
 * same path as rows given as cells. End must follow the last row even after an overflow, since
 * only it makes the object ready for the next table.
 */
#include "AlignedTable.h"

#include <algorithm>

namespace velmara {

namespace {

void AppendTabRow(const std::vector<std::string_view>& cells, std::string& out) {
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out.push_back('\t');
        out.append(cells[i]);
    }
    out.push_back('\n');
}

}  // namespace

void AlignedTable::AddRow(const std::vector<std::string_view>& cells, std::string& out) {
    if (m_overflowed) {
        AppendTabRow(cells, out);
        return;
    }
    size_t rowBytes = 0;
    for (std::string_view cell : cells) rowBytes += cell.size() + 1;
    // Tested before the row is stored, so the held offsets stay far below the uint32_t limit.
    if (m_rowEnds.size() + 1 > kMaxHeldRows ||
        m_text.size() + m_cellEnds.size() + rowBytes > kMaxHeldBytes) {
        m_overflowed = true;
        // The held rows go out before the new one, which keeps the table's order.
        WriteHeldAsTabRows(out);
        AppendTabRow(cells, out);
        // What was held goes, memory and all: the rest of the table passes straight through.
        m_text = {};
        m_cellEnds = {};
        m_rowEnds = {};
        m_widths = {};
        return;
    }
    // Only ever grows: a short row leaves the widths of the columns it lacks alone.
    if (cells.size() > m_widths.size()) m_widths.resize(cells.size(), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        m_text.append(cells[i]);
        m_cellEnds.push_back(static_cast<uint32_t>(m_text.size()));
        m_widths[i] = std::max(m_widths[i], DisplayColumns(cells[i], m_code));
    }
    m_rowEnds.push_back(static_cast<uint32_t>(m_cellEnds.size()));
}

void AlignedTable::AddTabRow(std::string_view row, std::string& out) {
    std::vector<std::string_view> cells;
    for (size_t begin = 0;;) {
        const size_t tab = row.find('\t', begin);
        // The last cell runs to the row's end: "a\t" gives "a" and "", an empty row one empty
        // cell.
        cells.push_back(row.substr(begin, tab == std::string_view::npos ? tab : tab - begin));
        if (tab == std::string_view::npos) break;
        begin = tab + 1;
    }
    AddRow(cells, out);
}

void AlignedTable::End(std::string& out) {
    size_t first = 0;
    for (uint32_t rowEnd : m_rowEnds) {
        // The row's cells up to its last one that holds text; the ones after it add nothing.
        size_t last = rowEnd;
        while (last > first && CellText(last - 1).empty()) --last;
        for (size_t i = first; i < last; ++i) {
            const std::string_view text = CellText(i);
            out.append(text);
            if (i + 1 < last) {
                // Width 5 and a text of 3 columns give 5 - 3 + 2 = 4 spaces; never negative, as
                // the width is the maximum over these same cells.
                const long pad = m_widths[i - first] - DisplayColumns(text, m_code) + kColumnGap;
                out.append(static_cast<size_t>(pad), ' ');
            }
        }
        out.push_back('\n');
        first = rowEnd;
    }
    // After an overflow no rows are held, so the loop wrote nothing and this just lifts the
    // overflow.
    Clear();
}

std::string_view AlignedTable::CellText(size_t cell) const {
    // With ends 3, 3, 7, cell 1 is empty and cell 2 is bytes 3 to 6.
    const size_t begin = cell == 0 ? 0 : m_cellEnds[cell - 1];
    return std::string_view(m_text).substr(begin, m_cellEnds[cell] - begin);
}

void AlignedTable::WriteHeldAsTabRows(std::string& out) const {
    size_t first = 0;
    for (uint32_t rowEnd : m_rowEnds) {
        for (size_t i = first; i < rowEnd; ++i) {
            if (i > first) out.push_back('\t');
            out.append(CellText(i));
        }
        out.push_back('\n');
        first = rowEnd;
    }
}

void AlignedTable::Clear() {
    m_overflowed = false;
    m_text.clear();
    m_cellEnds.clear();
    m_rowEnds.clear();
    m_widths.clear();
}

}  // namespace velmara
