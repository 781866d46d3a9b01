#include "tags/TextLayout.h"

#include <algorithm>

#include "codes/Utf8Columns.h"

namespace velmara {

namespace {

bool IsSpaceToCr(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void RemoveTrailingBlanks(std::string& text) {
    size_t end = text.size();
    while (end > 0 && IsSpaceToCr(text[end - 1])) --end;
    if (end == text.size()) return;  // no trailing blank (or empty): unchanged
    text.resize(end);
    text += '\n';
}

// Breaks fall on spaces after the current line's start and at or before the column. When the
// piece begins where earlier text already stands on the line and has no space to break at, the
// piece starts a new line instead. A word longer than a whole line stays whole and the line is
// broken at the first space after it. Columns below 1 leave the text unbroken. Only the breaks
// made here restart the count; line feeds already in the text do not. Columns are bytes of
// Shift-JIS; UTF-8 text counts the columns its characters take in Shift-JIS.
void WrapColumns(std::string& text, int columns, bool utf8, int& carried) {
    const long width = columns;
    long carry = carried;
    size_t lineStart = 0;
    bool broke = false;
    while (width >= 1 && !text.empty()) {
        const long target = static_cast<long>(lineStart) + width - carry;
        const size_t candidate =
            utf8 && width > carry
                ? Utf8ByteAtColumn(text, lineStart, width - carry)
                : static_cast<size_t>(std::max(target, static_cast<long>(lineStart)));
        if (candidate >= text.size() - 1) break;

        // A space at the very start of the line only counts when text already stands before it.
        const size_t first = carry > 0 ? lineStart : lineStart + 1;
        size_t at = std::string::npos;
        for (size_t i = candidate + 1; i-- > first;) {
            if (text[i] == ' ') {
                at = i;
                break;
            }
        }
        if (at == std::string::npos) {
            if (carry > 0 && lineStart == 0) {
                text.insert(text.begin(), '\n');  // the whole piece goes to a new line
                lineStart = 1;
                carry = 0;
                broke = true;
                continue;
            }
            at = text.find(' ', candidate + 1);
            if (at == std::string::npos) break;
        }
        text[at] = '\n';
        lineStart = at + 1;
        carry = 0;
        broke = true;
    }
    const long tail =
        utf8 ? Utf8ColumnsFrom(text, lineStart) : static_cast<long>(text.size() - lineStart);
    carried = static_cast<int>(std::min<long>(broke ? tail : carried + tail, 32767));
}

}  // namespace velmara
