#include "ReaderText.h"

#include <vector>

namespace velmara::test {

namespace {

struct ReaderLine {
    std::string text;  // spaces at the ends of the line and its cells dropped, runs made one
    bool blankBefore;  // a blank line stands between it and the line before
    size_t number;     // in the text, from 1
};

// The text of one cell: without its outer spaces, each run of spaces inside as one.
void AppendCell(std::string_view cell, std::string& out) {
    const size_t first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos) return;
    cell = cell.substr(first, cell.find_last_not_of(' ') - first + 1);
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == ' ' && cell[i - 1] == ' ') continue;
        out += cell[i];
    }
}

std::string ReaderForm(std::string_view line) {
    std::string out;
    bool text = false;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        const size_t before = out.size();
        AppendCell(line.substr(start, tab - start), out);
        text = text || out.size() > before;
        if (tab == std::string_view::npos) break;
        out += '\t';
        start = tab + 1;
    }
    return text ? out : std::string();  // TABs alone are no text
}

// The lines with text, or a message when a line end is not CR LF.
std::vector<ReaderLine> ReaderLines(std::string_view text, std::string& error) {
    std::vector<ReaderLine> lines;
    bool blank = false;
    size_t number = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        ++number;
        if (end != std::string_view::npos && text.compare(end, 2, "\r\n") != 0) {
            error = "line " + std::to_string(number) + " does not end in CR LF";
            return {};
        }
        if (end == std::string_view::npos) end = text.size();
        std::string form = ReaderForm(text.substr(start, end - start));
        if (form.empty()) {
            blank = true;
        } else {
            lines.push_back({std::move(form), blank && !lines.empty(), number});
            blank = false;
        }
        start = end + 2;
    }
    return lines;
}

}  // namespace

std::string DifferenceAsReaderSees(std::string_view output, std::string_view expected) {
    std::string error;
    const std::vector<ReaderLine> got = ReaderLines(output, error);
    if (!error.empty()) return "output: " + error;
    const std::vector<ReaderLine> want = ReaderLines(expected, error);
    if (!error.empty()) return "expected text: " + error;
    for (size_t i = 0; i < want.size(); ++i) {
        const std::string where = "expected line " + std::to_string(want[i].number);
        if (i == got.size()) return where + " \"" + want[i].text + "\": the output ends before it";
        if (got[i].text != want[i].text) {
            return where + " \"" + want[i].text + "\": output line " +
                   std::to_string(got[i].number) + " reads \"" + got[i].text + "\"";
        }
        if (want[i].blankBefore && !got[i].blankBefore) {
            return where + " \"" + want[i].text + "\": no blank line before it in the output";
        }
    }
    if (got.size() > want.size()) {
        return "output line " + std::to_string(got[want.size()].number) + " \"" +
               got[want.size()].text + "\" is not in the expected text";
    }
    return {};
}

}  // namespace velmara::test
