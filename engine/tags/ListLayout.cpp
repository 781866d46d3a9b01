#include "tags/ListLayout.h"

#include <charconv>

namespace velmara {

// The list depth is a 16-bit count: it stops at the ends of the range instead of wrapping.
void ListLayout::Deepen(int step) {
    if (m_options.countsDepth)
        m_state.m_nDepth = std::clamp(m_state.m_nDepth + step, -32768, 32767);
}

void ListLayout::OpenOrdered() {
    Deepen(1);
    const int level = Level(m_state.m_nDepth);
    m_state.m_numbered[level] = m_options.numbers;
    m_state.m_nextNumber[level] = 1;
}

void ListLayout::CloseOrdered() {
    Deepen(-1);
    // The level just closed: one deeper than now when the depth counts lists.
    const int level = Level(m_options.countsDepth ? m_state.m_nDepth + 1 : m_state.m_nDepth);
    m_state.m_numbered[level] = false;
    m_state.m_nextNumber[level] = 0;
}

void ListLayout::Item(const TagHead& head, const TagTable& table, PieceOutput& output) {
    const int level = Level(m_state.m_nDepth);
    const long spaces =
        m_state.m_nDepth > 0 && m_options.indentCols > 0
            ? std::min<long>(static_cast<long>(level) * m_options.indentCols, kMaxIndent)
            : 0;
    const size_t indent = static_cast<size_t>(spaces);

    if (m_state.m_numbered[level]) {
        const int number = m_state.m_nextNumber[level];
        if (m_state.m_nextNumber[level] < 32767) ++m_state.m_nextNumber[level];
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        output.Append('\n');
        output.AppendSpaces(indent);
        output.Append(std::string_view(digits, static_cast<size_t>(end - digits)));
        output.Append('.');
        return;
    }
    if (head.Overlong()) return;
    const std::string* value = table.Find(head.Key(), head.Text());
    if (!value) return;
    // The indentation goes after the value's last line feed, so "\n・" becomes "\n  ・".
    const size_t lastLf = value->rfind('\n');
    const size_t split = lastLf == std::string::npos ? 0 : lastLf + 1;
    output.Append(std::string_view(*value).substr(0, split));
    output.AppendSpaces(indent);
    output.Append(std::string_view(*value).substr(split));
}

}  // namespace velmara
