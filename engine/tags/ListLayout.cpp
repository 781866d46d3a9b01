// List items: indentation by nesting depth and the numbers of ordered lists.
// The depth counts freely (a file may close more lists than it opened, and the shift carries on
// to later files); only the level used for the numbering table and the indentation is held to
// 0..kMaxListDepth, and the indentation to kMaxIndent spaces.

#include <algorithm>
#include <charconv>

#include "core/ConversionEngine.h"

namespace velmara {

int ConversionEngine::ListIndex(int depth) const { return std::clamp(depth, 0, kMaxListDepth); }

void ConversionEngine::ListItem(const TagHead& head, PieceOutput& output) {
    const int level = ListIndex(m_file.m_nListDepth);
    const long spaces =
        m_file.m_nListDepth > 0 && m_options.m_nIndentCols > 0
            ? std::min<long>(static_cast<long>(level) * m_options.m_nIndentCols, kMaxIndent)
            : 0;
    const size_t indent = static_cast<size_t>(spaces);

    if (m_file.m_listNumbered[level] == 1) {
        const int number = m_file.m_listNextNumber[level];
        if (m_file.m_listNextNumber[level] < 32767) ++m_file.m_listNextNumber[level];
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        output.Append('\n');
        output.AppendSpaces(indent);
        output.Append(std::string_view(digits, static_cast<size_t>(end - digits)));
        output.Append('.');
        return;
    }
    if (head.Overlong()) return;
    const std::string* value = m_options.m_tagTable.Find(head.Key(), head.Text());
    if (!value) return;
    // The indentation goes after the value's last line feed, so "\n・" becomes "\n  ・".
    const size_t lastLf = value->rfind('\n');
    const size_t split = lastLf == std::string::npos ? 0 : lastLf + 1;
    output.Append(std::string_view(*value).substr(0, split));
    output.AppendSpaces(indent);
    output.Append(std::string_view(*value).substr(split));
}

}  // namespace velmara
