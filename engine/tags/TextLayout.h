#pragma once
// The layout passes over each converted piece: its trailing blanks, the compression of blank
// lines, and the English column wrap with the columns it carries from piece to piece.

#include <string>
#include <string_view>

namespace velmara {

// The blank-line count stops one past the largest limit, so that even that limit is honoured
// and a very long run never wraps round to be written again.
inline constexpr int kMaxBlankRun = 32768;

// Makes a trailing run of blanks and line feeds exactly one line feed.
void RemoveTrailingBlanks(std::string& text);

// The blank-line compression: counts in `blankRun` a piece that is exactly one line feed (any
// other piece ends the run), and tells whether it is one more than `limit` allows.
inline bool DropsBlankLine(std::string_view text, int& blankRun, int limit) {
    if (text != "\n") {
        blankRun = 0;
        return false;
    }
    if (blankRun < kMaxBlankRun) ++blankRun;
    return blankRun > limit;
}

// Breaks `text` at spaces so that lines hold `columns` columns, counting `carried`, the columns of
// the output line that earlier pieces filled, which it then updates. Columns are bytes of
// Shift-JIS; with `utf8`, the text is UTF-8 and counts the columns its characters take in
// Shift-JIS.
void WrapColumns(std::string& text, int columns, bool utf8, int& carried);

}  // namespace velmara
