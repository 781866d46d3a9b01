// The layout components of the HTML switch over any bytes: the wrap with 禁則処理 and the aligned
// table. The first byte chooses the working code (bit 0), the second the width (0 to 100), the
// third the continuation indent (0 to 15); the rest is the text, its line feeds splitting it
// into lines (for the wrap) and rows (for the table, cells cut at TABs). Properties: every line
// of the wrap ends with a line feed and starts with the indent after the first; the lines,
// without the indent, joined give the line back with only runs of spaces left out; the table
// writes one line per row.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "layout/AlignedTable.h"
#include "layout/KinsokuWrap.h"

using namespace velmara;
using namespace velmara::fuzz;

namespace {

void CheckWrap(std::string_view line, int columns, int indent, TextCode code) {
    std::string out;
    KinsokuWrap(columns, indent, code).AppendWrapped(line, out);
    Check(!out.empty() && out.back() == '\n', "the wrap ends its last line");
    const int held = columns <= 0 ? 0 : std::min(indent, columns / 2);
    size_t consumed = 0;
    bool first = true;
    for (size_t begin = 0; begin < out.size();) {
        const size_t end = out.find('\n', begin);
        std::string_view text(out.data() + begin, end - begin);
        if (!first) {
            Check(text.substr(0, static_cast<size_t>(held)) ==
                      std::string(static_cast<size_t>(held), ' '),
                  "a later line starts with the indent");
            text.remove_prefix(static_cast<size_t>(held));
            Check(!text.empty() && text.front() != ' ', "a later line starts with text");
            while (consumed < line.size() && line[consumed] == ' ') ++consumed;
        }
        Check(line.substr(consumed, text.size()) == text, "the lines are the line in order");
        consumed += text.size();
        first = false;
        begin = end + 1;
    }
    Check(consumed == line.size(), "the lines hold the whole line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const TextCode code = (data[0] & 1) ? TextCode::kUtf8 : TextCode::kShiftJis;
    const int columns = data[1] % 101;
    const int indent = data[2] % 16;
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

    AlignedTable table(code);
    std::string written;
    size_t rows = 0;
    for (size_t begin = 0; begin <= text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        CheckWrap(line, columns, indent, code);
        table.AddTabRow(line, written);
        ++rows;
        begin = end + 1;
    }
    table.End(written);
    size_t lines = 0;
    for (char c : written) lines += c == '\n';
    Check(lines == rows, "the table writes one line per row");
    return 0;
}
