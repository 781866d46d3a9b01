/*
 * Turns the keyword arguments of a Python call into the settings of a conversion.
 * ConvertSettingsOf asks the Keywords object for one setting after another; a keyword that is
 * absent or None comes back as an empty optional, and then a default is stored or the field stays
 * as the settings type initialises it. Words and texts pass through small helpers, which count on
 * Keywords::Choice having refused unknown words already. A wrong type or value leaves as a Python
 * exception, so the caller never receives half-filled settings.
 */
#include "ConvertKeywords.h"

#include <string>

#include "LayoutDefaults.h"
#include "SettingsCatalog.h"

namespace py = pybind11;

namespace velmara::python {

namespace {

// Holds each name that ConvertSettingsOf reads. Keywords::Allow refuses a name that is in none of
// the lists it is given, so a new keyword has to be added here as well as read below.
constexpr std::string_view kNames[] = {
    "html",        "entities",  "time_mode",   "strip_trailing_blanks",
    "indent",      "number",    "indent_cols", "squeeze_blank_lines",
    "english",     "euc",       "jis",         "input_code",
    "output_code", "line_ends", "unmappable",  "replacements",
    "list_mark",   "tables",    "wrap",
};

// Also bounds squeeze_blank_lines, which counts lines rather than columns.
constexpr int kMostColumns = 32767;

InputCodeChoice InputOf(const std::string& name) {
    if (name == "auto") return InputCodeChoice::kAuto;
    if (name == "euc") return InputCodeChoice::kEucJp;
    if (name == "jis") return InputCodeChoice::kJis;
    if (name == "utf8") return InputCodeChoice::kUtf8;
    // Any word without a branch above ends here, so a word added to kInputCodeChoices alone would
    // be read as Shift-JIS without an error.
    return InputCodeChoice::kShiftJis;
}

UnmappableForm UnmappableOf(const std::string& name) {
    if (name == "question") return UnmappableForm::kQuestion;
    if (name == "reference") return UnmappableForm::kReference;
    return UnmappableForm::kGeta;
}

// A text the engine takes in Shift-JIS, given as bytes (taken as they are) or as a str.
std::string SjisText(const Keywords& keywords, const char* name, const char* expected,
                     const py::handle& text) {
    if (py::isinstance<py::bytes>(text)) return text.cast<std::string>();
    // WrongType throws, so from here on the value is known to be a str.
    if (!py::isinstance<py::str>(text)) keywords.WrongType(name, expected, text);
    try {
        // The codec's strict mode raises on a character it cannot hold instead of replacing it;
        // the handler turns that into a ValueError that names the keyword.
        return text.attr("encode")("cp932").cast<std::string>();
    } catch (py::error_already_set&) {
        throw py::value_error(std::string(name) + ": " + text.cast<std::string>() +
                              " is not text that Shift-JIS can hold");
    }
}

std::string ReplacementText(const Keywords& keywords, const py::handle& text) {
    return SjisText(keywords, "replacements", "a list of (str, bytes or str) pairs", text);
}

std::vector<TagReplacement> ReplacementsOf(const Keywords& keywords, const py::object& list) {
    const char* expected = "a list of (str, bytes or str) pairs";
    if (!py::isinstance<py::list>(list) && !py::isinstance<py::tuple>(list))
        keywords.WrongType("replacements", expected, list);
    std::vector<TagReplacement> replacements;
    for (const py::handle item : list) {
        // The list itself may be a list or a tuple, but each pair must be a tuple of exactly two:
        // ["b", "x"] as an item is refused.
        if (!py::isinstance<py::tuple>(item) || py::len(item) != 2)
            keywords.WrongType("replacements", expected, item);
        const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
        if (!py::isinstance<py::str>(pair[0]))
            keywords.WrongType("replacements", expected, pair[0]);
        // The two halves differ in encoding: the first is cast to UTF-8, the second becomes
        // Shift-JIS. ("b", "あ") gives the byte 62 and the bytes 82 A0. Order and duplicates are
        // kept.
        replacements.push_back({pair[0].cast<std::string>(), ReplacementText(keywords, pair[1])});
    }
    return replacements;
}

}  // namespace

std::span<const std::string_view> ConvertKeywordNames() { return kNames; }

ConvertSettings ConvertSettingsOf(const Keywords& keywords) {
    ConvertSettings settings;
    RunSettings& run = settings.run;
    FileSettings& file = settings.file;
    run.html = keywords.Flag("html").value_or(false);
    run.conv2Norm = keywords.Flag("entities").value_or(false);
    run.timeMode = keywords.Flag("time_mode").value_or(false);
    run.delSpace = keywords.Flag("strip_trailing_blanks").value_or(false);
    run.indent = keywords.Flag("indent").value_or(false);
    run.numbered = keywords.Flag("number").value_or(false);
    // Stored whether or not indent is on.
    run.indentColumns =
        keywords.Number("indent_cols", 0, kMostColumns).value_or(layout_default::kIndentColumns);
    // True gives (true, kBlankLines), False gives (false, kBlankLines) and 3 gives (true, 3). The
    // number 0 also switches the squeezing on, with a count of 0, so it is not the same as False.
    if (const auto squeeze = keywords.FlagOrNumber("squeeze_blank_lines",
                                                   layout_default::kBlankLines, 0, kMostColumns)) {
        run.cutBlankLines = squeeze->first;
        run.blankLines = squeeze->second;
    }
    // The number alone turns the wrapping on, which is why the range starts at 1: 0 is an error,
    // not a way to switch it off.
    if (const auto columns = keywords.Number("english", 1, kMostColumns)) {
        run.englishWrap = true;
        run.wrapColumns = *columns;
    }
    file.euc2Sjis = keywords.Flag("euc").value_or(false);
    file.charCodeConv = keywords.Flag("jis").value_or(false);
    if (const auto input = keywords.Choice("input_code", kInputCodeChoices))
        file.input = InputOf(*input);
    if (keywords.Choice("output_code", kOutputCodeChoices).value_or("sjis") == "utf8")
        file.output = OutputCode::kUtf8;
    if (keywords.Choice("line_ends", kLineEndsChoices).value_or("crlf") == "lf")
        file.lineEnds = LineEnds::kLf;
    file.unmappable = UnmappableOf(keywords.Choice("unmappable", kUnmappableChoices).value_or(""));
    // The run and the file settings each carry the form, and this keeps the two equal.
    run.unmappable = file.unmappable;
    if (const auto list = keywords.Object("replacements"))
        run.replacements = ReplacementsOf(keywords, *list);
    // The HTML switch's layout; an empty mark is the default one, as in the profile.
    if (const auto mark = keywords.Object("list_mark")) {
        run.listMark = SjisText(keywords, "list_mark", "bytes or str", *mark);
        // Tested after the conversion, so an empty str and empty bytes are treated alike.
        if (run.listMark.empty()) run.listMark = layout_default::kListMark;
    }
    if (keywords.Choice("tables", kTablesChoices).value_or("tab") == "aligned")
        run.tables = TableLayout::kAligned;
    // Here 0 is accepted and equals leaving the keyword out, unlike english.
    run.kinsokuWrapColumns = keywords.Number("wrap", 0, kMostColumns).value_or(0);
    return settings;
}

}  // namespace velmara::python
