// The reading layout alone: a script of events (text, breaks, blocks, lists, tables) given to
// BlockFlow, and the lines its sink is handed, with their kinds. The script stops and resumes the
// layout at every event, as the engine's pieces do, and starts it again from a copy of its state
// in the middle, which must change nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "layout/BlockFlow.h"

namespace velmara {
namespace {

// The lines as text ("\n" for each end), and one letter a line for its kind; "#" where a table
// ends.
struct Lines {
    std::string text;
    std::string kinds;

    void Put(const char* p, size_t n, LineKind) { text.append(p, n); }
    void PutOwn(std::string_view own, LineKind) { text += own; }
    void EndLine(LineKind kind, bool empty) {
        text += '\n';
        kinds += empty ? '_' : "tlmpr"[static_cast<int>(kind)];
    }
    void EndTable() { kinds += '#'; }
};

// Events, separated by "|": "t:TEXT" collapsing text, "v:TEXT" text kept, "s" a dropped source
// line break, "b" a block, "bb" a block a blank line apart, "br", "pre" and "/pre", "ul", "ol"
// and "olN" (from N) and "olSN" (counting in style S: a, A, i or I), "dl", "/l", "li", "dt", "dd",
// "table", "/table", "tr", "td", "hr", "q" (Japanese) and "qe" and "/q", "img:ALT"; the file's end
// comes after the last.
std::string Run(std::string_view script, const FlowOptions& options, Lines& lines,
                size_t copyAt = std::string::npos) {
    BlockFlowState state;
    BlockFlow flow(state, options);
    size_t index = 0;
    for (size_t at = 0; at <= script.size(); ++index) {
        size_t end = script.find('|', at);
        if (end == std::string_view::npos) end = script.size();
        const std::string_view event = script.substr(at, end - at);
        at = end + 1;
        if (index == copyAt) {
            // A copy of the state goes on as the state would: it is all the layout carries.
            const BlockFlowState copy = state;
            state = BlockFlowState{};
            state = copy;
        }
        // 16 readable bytes past the text, as the scanner promises.
        const std::string padded =
            std::string(event.substr(event.find(':') + 1)) + std::string(16, '\0');
        const size_t n = event.size() - event.find(':') - 1;
        if (event.starts_with("t:")) {
            if (n > 0) flow.Text(padded.data(), n, lines);
        } else if (event.starts_with("v:")) {
            if (n > 0) flow.Verbatim(padded.data(), n, lines);
        } else if (event.starts_with("img:")) {
            flow.Inline("[", false, lines);
            flow.OwnText(std::string_view(padded.data(), n), lines);
            flow.Inline("]", false, lines);
        } else if (event == "s") {
            flow.SourceBreak(lines);
        } else if (event == "b") {
            flow.Block(BlockBreak::kLine);
        } else if (event == "bb") {
            flow.Block(BlockBreak::kBlankLine);
        } else if (event == "br") {
            flow.LineBreak(lines);
        } else if (event == "pre") {
            flow.OpenPre();
        } else if (event == "/pre") {
            flow.ClosePre();
        } else if (event == "ul") {
            flow.OpenList(ListKind::kBullets, 1);
        } else if (event.starts_with("ol")) {
            std::string_view rest = event.substr(2);
            NumberStyle style = NumberStyle::kDigits;
            if (!rest.empty() && std::string_view("aAiI").find(rest[0]) != std::string_view::npos) {
                style = rest[0] == 'a'   ? NumberStyle::kLowerLetters
                        : rest[0] == 'A' ? NumberStyle::kUpperLetters
                        : rest[0] == 'i' ? NumberStyle::kLowerRoman
                                         : NumberStyle::kUpperRoman;
                rest.remove_prefix(1);
            }
            flow.OpenList(ListKind::kNumbers, rest.empty() ? 1 : std::stoi(std::string(rest)),
                          style);
        } else if (event == "dl") {
            flow.OpenList(ListKind::kDefinitions, 1);
        } else if (event == "/l") {
            flow.CloseList();
        } else if (event == "li") {
            flow.Item();
        } else if (event == "dt") {
            flow.Term();
        } else if (event == "dd") {
            flow.Description();
        } else if (event == "table") {
            flow.OpenTable();
        } else if (event == "/table") {
            flow.CloseTable(lines);
        } else if (event == "tr") {
            flow.Row();
        } else if (event == "td") {
            flow.Cell(lines);
        } else if (event == "hr") {
            flow.Rule("----", lines);
        } else if (event == "q" || event == "qe") {
            flow.OpenQuote(event == "q", event == "q" ? "<" : "\"", lines);
        } else if (event == "/q") {
            flow.CloseQuote(">", "\"", lines);
        } else if (!event.empty()) {
            ADD_FAILURE() << "no such event: " << event;
        }
    }
    flow.Finish(lines);
    return lines.text;
}

FlowOptions Options(bool utf8 = false) {
    FlowOptions options;
    options.utf8 = utf8;
    options.bullet = "*";
    return options;
}

struct Case {
    const char* script;
    const char* text;
    const char* kinds;
};

void ExpectCases(const std::vector<Case>& cases, const FlowOptions& options) {
    for (const Case& c : cases) {
        Lines lines;
        EXPECT_EQ(Run(c.script, options, lines), c.text) << c.script;
        EXPECT_EQ(lines.kinds, c.kinds) << c.script;
        // Resumed from a copy of the state before every event: the same lines.
        const size_t events = std::string_view(c.script).empty()
                                  ? 1
                                  : std::count(c.script, c.script + std::strlen(c.script), '|') + 1;
        for (size_t at = 0; at < events; ++at) {
            Lines resumed;
            EXPECT_EQ(Run(c.script, options, resumed, at), c.text) << c.script << " at " << at;
        }
    }
}

TEST(BlockFlowTest, WhiteSpaceCollapsesAsHtmlDoes) {
    ExpectCases(
        {
            {"t:  a   b  ", "a b", ""},
            {"t:a\t\t|t:\r\f b", "a b", ""},
            {"t:a|s|t:  |s|t:b", "a b", ""},
            {"t:a|s", "a\n", "t"},  // a source that ends in a line break ends the last line
            {"t:a|b|t:   |b|t:  b  |b", "a\nb\n", "tt"},
            // A dropped line break between two wide characters is nothing, any other a space;
            // blanks around it go with it.
            {"t:\x93\xFA|s|t:\x96\x7B", "\x93\xFA\x96\x7B", ""},
            {"t:\x93\xFA |s|t: \x96\x7B", "\x93\xFA\x96\x7B", ""},
            {"t:\x93\xFA|s|t:A", "\x93\xFA A", ""},
            {"t:A|s|t:\x93\xFA", "A \x93\xFA", ""},
            {"t:\xB6\xC0|s|t:\xB6\xC5", "\xB6\xC0\xB6\xC5", ""},  // half-width katakana
            {"t:\x93\xFA |t:\x96\x7B", "\x93\xFA \x96\x7B", ""},  // no line break: a space
            // A second byte that looks like ASCII ("\x83\x41" ア) is still a wide character's.
            {"t:\x83\x41|s|t:\x83\x41", "\x83\x41\x83\x41", ""},
            // A lone lead byte before ASCII is no pair, and is read without a table lookup.
            {"t:\x81|s|t:\x83\x41", "\x81 \x83\x41", ""},
            // Greek (ambiguous width) is narrow.
            {"t:\x83\x9F|s|t:\x83\x41", "\x83\x9F \x83\x41", ""},
        },
        Options());
    ExpectCases(
        {
            {"t:\xE6\x97\xA5|s|t:\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC", ""},
            {"t:\xE6\x97\xA5|s|t:A", "\xE6\x97\xA5 A", ""},
            {"t:\xC3\xA9|s|t:\xE6\x97\xA5", "\xC3\xA9 \xE6\x97\xA5", ""},
            {"t:\xEF\xBD\xB6|s|t:\xEF\xBD\xB6", "\xEF\xBD\xB6\xEF\xBD\xB6", ""},
            {"t:\xEA\xB0\x80|s|t:\xEA\xB0\x80", "\xEA\xB0\x80 \xEA\xB0\x80", ""},  // Hangul
        },
        Options(true));
}

TEST(BlockFlowTest, BlocksStandAtMostOneBlankLineApart) {
    ExpectCases(
        {
            {"bb|b|t:a", "a", ""},  // nothing before the first text
            {"t:a|bb|bb|bb|t:b", "a\n\nb", "t_"},
            {"t:a|b|bb|b|t:b|bb", "a\n\nb\n", "t_t"},
            {"t:a|br|t:b", "a\nb", "t"},
            {"t:a|br|br|br|br|t:b", "a\n\nb", "t_"},
            {"t:a|br|bb|t:b", "a\n\nb", "t_"},
            {"br|br|t:a", "a", ""},
        },
        Options());
    FlowOptions none = Options();
    none.blankLines = 0;
    ExpectCases({{"t:a|bb|t:b|br|br|t:c", "a\nb\nc", "tt"}}, none);
}

TEST(BlockFlowTest, PreKeepsItsLinesAsWritten) {
    ExpectCases(
        {
            {"t:x|pre|v:\n|v:  a  |s|v:\n|v:b\n|/pre|t:y", "x\n\n  a  \n\nb\n\ny", "t_p_p_"},
            {"pre|s|v:a|s|/pre", "a\n", "p"},  // the line feed right after <PRE> goes
            {"pre|v:\n\n|v:a|/pre", "\na\n", "_p"},
            {"t:a|v:   b", "a   b", ""},  // a user's text runs on, the space before it kept
        },
        Options());
    FlowOptions time = Options();
    time.keepsLineBreaks = true;
    ExpectCases({{"t:a   b\n|t:  c\n\n\n|t:d", "a b\nc\n\nd", "tt_"}}, time);
}

TEST(BlockFlowTest, ListsAreMarkedAndNested) {
    ExpectCases(
        {
            {"t:x|ul|li|t:a|li|t:b|/l|t:y", "x\n\n*a\n*b\n\ny", "t_ll_"},
            {"ol3|li|t:a|li|t:b|/l", "3. a\n4. b\n", "ll"},
            {"ol-2|li|t:a|li|t:b|li|t:c|/l", "-2. a\n-1. b\n0. c\n", "lll"},
            // Letters and roman numerals where the list asks for them; digits outside their
            // range (letters from 1, roman numerals from 1 to 3999).
            {"ola|li|t:a|li|t:b|/l", "a. a\nb. b\n", "ll"},
            {"olA25|li|t:y|li|t:z|li|t:aa|/l", "Y. y\nZ. z\nAA. aa\n", "lll"},
            {"ola702|li|t:x|li|t:y|/l", "zz. x\naaa. y\n", "ll"},
            {"ola0|li|t:x|li|t:y|/l", "0. x\na. y\n", "ll"},
            {"oli3|li|t:x|li|t:y|/l", "iii. x\niv. y\n", "ll"},
            {"olI1994|li|t:x|/l", "MCMXCIV. x\n", "l"},
            {"olI3999|li|t:x|li|t:y|/l", "MMMCMXCIX. x\n4000. y\n", "ll"},
            {"oli-1|li|t:x|li|t:y|li|t:z|/l", "-1. x\n0. y\ni. z\n", "lll"},
            {"ul|li|oli|li|t:x|/l|/l", "*\n  i. x\n", "ll"},
            {"ul|li|t:a|ol|li|t:b|ul|li|t:c|/l|/l|li|t:d|/l", "*a\n  1. b\n    *c\n*d\n", "llll"},
            {"ul|li|t:a|br|t:more|/l", "*a\nmore\n", "lm"},
            {"dl|dt|t:t|dd|t:d|dd|t:e|dt|t:u|/l", "t\n  d\n  e\nu\n", "mmmm"},
            // A list right inside an item begins its own lines, a level deeper; the item's mark
            // stands on a line of its own before them (a number without its trailing space),
            // as does each of several marks that wait, each at its own level's indent.
            {"ul|li|dl|dt|t:t|dd|t:d|/l|/l", "*\n  t\n    d\n", "lmm"},
            {"ul|li|ul|li|t:a|/l|/l", "*\n  *a\n", "ll"},
            {"ol|li|t:x|li|ol|li|t:a|li|t:b|/l|li|t:c|/l", "1. x\n2.\n  1. a\n  2. b\n3. c\n",
             "lllll"},
            {"ul|li|ol4|li|ul|li|t:a|/l|/l|/l", "*\n  4.\n    *a\n", "lll"},
            // A block between changes nothing; a list that writes no line gives the mark back
            // to the item's own text, and an item closed without text drops it.
            {"ul|li|bb|ul|li|t:a|/l|/l", "*\n  *a\n", "ll"},
            {"ul|li|ul|/l|t:a|/l", "*a\n", "l"},
            {"ul|li|ul|li|/l|/l|t:z", "z", ""},
            {"li|t:a", "a", ""},  // an item outside a list: no mark
        },
        Options());
    FlowOptions wide = Options();
    wide.indentColumns = 4;
    wide.bullet = "\x81\x45";
    ExpectCases({{"ul|li|t:a|ul|li|t:b|/l|/l",
                  "\x81\x45"
                  "a\n    \x81\x45"
                  "b\n",
                  "ll"}},
                wide);
}

TEST(BlockFlowTest, TableRowsAreLinesWithTabsBetweenCells) {
    ExpectCases(
        {
            {"t:x|table|tr|td|t:a|td|t:b|tr|td|t:c|td|/table|t:y", "x\n\na\tb\nc\t\n\ny", "t_rr#_"},
            {"table|tr|td|td|t:b|/table", "\tb\n", "r#"},
            // A cell's blocks, line breaks and rules are spaces; blanks by a TAB go.
            {"table|tr|td|bb|t:a|bb|br|t:b|hr|td|t:  c  |/table", "a b\tc\n", "r#"},
            {"table|tr|td|ul|li|t:a|li|t:b|/l|/table", "a b\n", "r#"},
            // A table inside a cell runs on in the row: its cells are TABs, its rows spaces.
            {"table|tr|td|t:a|table|tr|td|t:b|td|t:c|tr|td|t:d|/table|td|t:e|/table",
             "a b\tc d\te\n", "r#"},
            {"t:a|s|td|t:b|td|t:c", "a b\tc", ""},  // cells outside any table
        },
        Options());
}

TEST(BlockFlowTest, RulesImagesAndQuotations) {
    ExpectCases(
        {
            {"t:a|hr|t:b", "a\n----\nb", "tt"},
            {"t:a |img:x y|t: b", "a [x y] b", ""},
            {"t:\x94\xDE\x82\xCD|q|t: \x82\xCD\x82\xA2 |/q", "\x94\xDE\x82\xCD<\x82\xCD\x82\xA2>",
             ""},
            {"t:say |qe|t:yes|/q|t:.", "say \"yes\".", ""},
            {"q|t:a|qe|t:b|/q|/q", "<a\"b\">", ""},
        },
        Options());
}

}  // namespace
}  // namespace velmara
