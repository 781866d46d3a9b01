#include "LaidLines.h"

#include "KinsokuWrap.h"

namespace velmara {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int LaidLines::TextStart(std::string_view line, LineKind kind) const {
    size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    int columns = static_cast<int>(at);
    if (kind != LineKind::kListItem) return columns;
    const std::string_view rest = line.substr(at);
    if (!m_listMark.empty() && rest.substr(0, m_listMark.size()) == m_listMark)
        return columns + static_cast<int>(DisplayColumns(m_listMark, m_code));
    // An ordered item's number, its dot and the space after it.
    size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
    if (digits > 0 && rest.substr(digits, 2) == ". ") columns += static_cast<int>(digits) + 2;
    return columns;
}

void LaidLines::Line(std::string_view line, LineKind kind, bool lineEnds, std::string& out) {
    if (kind == LineKind::kTableRow && m_alignTables) {
        m_table.AddTabRow(line, out);
        m_holdsRows = true;
        return;
    }
    // A line between rows (a caption, a list in a cell's place) ends what the table holds.
    EndTable(out);
    const size_t start = out.size();
    // A row of one cell (a page laid out with a table) reads as text and wraps as text; a row
    // of cells stays one line, its cells TAB-separated.
    const bool wraps = kind == LineKind::kTableRow ? line.find('\t') == std::string_view::npos
                                                   : kind != LineKind::kPre;
    if (m_wrapColumns > 0 && wraps) {
        KinsokuWrap(m_wrapColumns, TextStart(line, kind), m_code).AppendWrapped(line, out);
        if (!lineEnds && out.size() > start && out.back() == '\n') out.pop_back();
        return;
    }
    out.append(line);
    if (lineEnds) out.push_back('\n');
}

void LaidLines::EndTable(std::string& out) {
    if (!m_holdsRows) return;
    m_table.End(out);
    m_holdsRows = false;
}

}  // namespace velmara
