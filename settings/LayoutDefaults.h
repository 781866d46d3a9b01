#pragma once
// The defaults of the two numbers of the layout, one home each. The profile stores both as the
// options dialog's edit text, so each default is written once as that text and read as a number
// from it: the profile's keys (ProfileSchema.h), the runs, the engine's options, the options
// dialog and the command line's help all take them from here.

#include <string_view>

namespace velmara::layout_default {

// The number that `text`, all decimal digits, writes.
constexpr int DecimalValue(std::string_view text) {
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

// "Regist"/"nSucceedingLF": the most blank lines in a row that the compression lets through.
inline constexpr std::string_view kBlankLinesText = "3";
inline constexpr int kBlankLines = DecimalValue(kBlankLinesText);

// "Options"/"IndentCols": the spaces per list level.
inline constexpr std::string_view kIndentColumnsText = "2";
inline constexpr int kIndentColumns = DecimalValue(kIndentColumnsText);

// "Extended"/"ListMark": the mark of an unordered list's items with the HTML switch, in
// Shift-JIS ("・").
inline constexpr std::string_view kListMark = "\x81\x45";

}  // namespace velmara::layout_default
