/*
 * Renders one set of texts in two forms: plain text wrapped to a fixed width for the help, and
 * roff for the manual page. Both walk the sections of kManual and, for each, pick the options of
 * its group from the option table, so an option added there appears in both. The plain form breaks
 * its own lines through Wrap; the roff form leaves that to the formatter but has to escape the
 * text. An option with an empty text gets no entry and is named beside the option it follows.
 */
#include "Manual.h"

#include <vector>

#include "OptionTable.h"

namespace velmara {

namespace {

// No section of kManual lists OptionGroup::kSynopsisOnly, so an option of that group, --run, is
// described only by the synopsis and the description.
struct ManualSection {
    std::string_view title;  // "Options", "Settings of the run", ...
    std::string_view intro;  // a paragraph before the options, or ""
    OptionGroup options;     // the options of the table it lists, in the table's order
};

// The views refer to string literals; anything else put here must live as long as the program.
struct Manual {
    std::vector<std::string_view> synopsis;  // the synopsis lines, without the command's name
    std::string_view description;            // paragraphs separated by "\n\n"
    std::vector<ManualSection> sections;
    std::string_view exitStatus;
    std::string_view files;
};

constexpr size_t kWidth = 96;
constexpr size_t kNameColumn = 24;

// The vectors are filled when the program starts, not when it is compiled, so HelpText and
// ManualPage must not be called from the initialiser of a static object in another source file.
const Manual kManual = {
    {
        "[OPTIONS] -",
        "[OPTIONS] --run [DIR]",
        "[OPTIONS] FILE...",
        "[OPTIONS] --settings [--run [DIR] | FILE...]",
        "--reset-entity-table [--profile FILE]",
    },
    "With -, converts HTML read from standard input into Shift-JIS text with CR LF line ends on "
    "standard output. With --run, converts the files of DIR (default: the working directory) as "
    "the window's run button does: the pattern, or the selected subdirectories, or whole trees, "
    "as the profile's Regist/SubDir and Regist/Partial say, each output named as the profile "
    "says. With FILEs, converts exactly those files, in the order given, as if they were dropped "
    "on the window.\n\n"
    "Every setting comes from the profile unless a flag sets it for this run: the flags below "
    "stand for profile keys (docs/profile.md lists them all) and never write them. The profile "
    "is only read, except by --reset-entity-table.",
    {
        {"Options", "", OptionGroup::kOptions},
        {"Settings of the run", "Each stands for the profile key it names, for this run only.",
         OptionGroup::kRunSettings},
        {"Options of the runs", "", OptionGroup::kRunOptions},
    },
    "0 done; 1 some file could not be read or written, no output name was left for it or some "
    "directory could not be listed; 2 usage error; 130 interrupted. Unless -q, a summary on "
    "standard error counts the files converted, skipped (excluded, unchanged or answered), and "
    "failed, the bytes read and written and the time taken.\n\n"
    "Questions go to the terminal when standard input is one; otherwise the binary question is "
    "answered Yes and a taken name gets the action preselected by Verify/Mode.",
    "~/.config/velmara/VELMARA.INI (or $XDG_CONFIG_HOME/velmara/VELMARA.INI), the profile shared "
    "with the window, in Shift-JIS.",
};

// `text` in lines of at most kWidth columns, the first after `lead`, the others indented by
// `indent` spaces.
void Wrap(std::string& out, std::string_view lead, std::string_view text, size_t indent) {
    // Words are added greedily: with 90 characters on the line, a word of 5 still fits (90 + 1 + 5
    // = 96) and one of 6 starts a new line. Runs of spaces shrink to one, and an empty text still
    // writes the lead and a line end.
    std::string line(lead);
    bool lineHasWord = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        // The test of lineHasWord lets a word too long for any line stand on its own line instead
        // of pushing out a line without words first.
        if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line = std::string(indent, ' ');
            lineHasWord = false;
        }
        if (lineHasWord) line += ' ';
        line += word;
        lineHasWord = true;
    }
    out += line + "\n";
}

void Paragraphs(std::string& out, std::string_view text) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\n\n", start);
        // For the last paragraph end is npos; the length is then huge and substr cuts it to the
        // rest of the text.
        Wrap(out, "", text.substr(start, end - start), 0);
        if (end == std::string_view::npos) return;
        out += "\n";
        start = end + 2;
    }
}

// Roff text: backslashes and hyphens escaped, a leading dot or quote made harmless.
std::string Roff(std::string_view text) {
    // A plain hyphen may be typeset as a typographic one, so it is written \- to stay the minus of
    // an option name.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A line that starts with a dot or a quote is a request to roff; the zero-width \& in front
    // prevents that. Only the start of the text is guarded, so no later line in it may begin with
    // either character.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// .PP goes only between paragraphs, as the section heading already starts the first one.
void RoffParagraphs(std::string& out, std::string_view text) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\n\n", start);
        out += Roff(text.substr(start, end - start)) + "\n";
        if (end == std::string_view::npos) return;
        out += ".PP\n";
        start = end + 2;
    }
}

// An option's names: the flags bold, their values italic.
std::string RoffNames(std::string_view names) {
    // The name --replace[=GROUP] becomes a bold --replace and an italic [=GROUP]. In "--yes, --no"
    // the comma is cut off the bold part in the same way, while a word without a leading hyphen,
    // such as COLUMNS, is italic as a whole.
    std::string out;
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find(' ', start);
        if (end == std::string_view::npos) end = names.size();
        std::string_view word = names.substr(start, end - start);
        if (!out.empty()) out += ' ';
        if (word.starts_with("-")) {
            const size_t value = word.find_first_of("[=,");
            out += "\\fB" + Roff(word.substr(0, value)) + "\\fR";
            if (value != std::string_view::npos) out += "\\fI" + Roff(word.substr(value)) + "\\fR";
        } else {
            out += "\\fI" + Roff(word) + "\\fR";
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string HelpText() {
    std::string out;
    for (size_t i = 0; i < kManual.synopsis.size(); ++i)
        out += std::string(i == 0 ? "Usage: " : "       ") + "velmara-cli " +
               std::string(kManual.synopsis[i]) + "\n";
    out += "\n";
    Paragraphs(out, kManual.description);
    for (const ManualSection& section : kManual.sections) {
        out += "\n" + std::string(section.title) + ":\n";
        if (!section.intro.empty()) Wrap(out, "", section.intro, 0);
        for (const OptionSpec& option : OptionTable()) {
            // ManualPage applies the same test; the two must stay alike or the help and the page
            // will list different options.
            if (option.group != section.options || option.text.empty()) continue;
            std::string lead = "  " + OptionNames(option);
            // Names of up to 22 characters, indent included, share a line with their text, which
            // leaves at least two blanks between them: "  --reset-entity-table" just fits. "
            // --squeeze-blank-lines[=N]" has 27, so it gets its own line and the text starts below
            // it, after 24 blanks.
            if (lead.size() + 2 > kNameColumn) {
                out += lead + "\n";
                lead.clear();
            }
            lead.resize(kNameColumn, ' ');
            Wrap(out, lead, OptionText(option), kNameColumn);
        }
    }
    out += "\n";
    Paragraphs(out, "Exit status: " + std::string(kManual.exitStatus));
    return out;
}

// Literal roff in this function is already escaped, while the texts of kManual and of the option
// table pass through Roff or RoffNames. The version goes in as it is, inside quotes, so it must
// hold no double quote.
std::string ManualPage(std::string_view version) {
    std::string out = ".TH VELMARA-CLI 1 \"\" \"Velmara " + std::string(version) +
                      "\" \"User Commands\"\n"
                      ".SH NAME\n"
                      "velmara\\-cli \\- convert HTML into Shift\\-JIS text, a file, a list or "
                      "a tree at a time\n"
                      ".SH SYNOPSIS\n";
    // .B prints the command in bold and .br ends the line, without which the formatter would run
    // the synopsis forms together.
    for (std::string_view line : kManual.synopsis)
        out += ".B velmara\\-cli\n" + Roff(line) + "\n.br\n";
    out += ".SH DESCRIPTION\n";
    RoffParagraphs(out, kManual.description);
    for (const ManualSection& section : kManual.sections) {
        out += ".SS " + Roff(section.title) + "\n";
        if (!section.intro.empty()) out += Roff(section.intro) + "\n";
        // .TP takes exactly the next line as the tag, so the names must stay on one line, with the
        // text on the line after.
        for (const OptionSpec& option : OptionTable())
            if (option.group == section.options && !option.text.empty())
                out += ".TP\n" + RoffNames(OptionNames(option)) + "\n" + Roff(OptionText(option)) +
                       "\n";
    }
    out += ".SH EXIT STATUS\n";
    RoffParagraphs(out, kManual.exitStatus);
    out += ".SH FILES\n";
    RoffParagraphs(out, kManual.files);
    out +=
        ".SH SEE ALSO\n"
        "profile.md beside the window's help page (share/velmara/profile.md when installed, "
        "docs/profile.md in the sources): every key of the profile with its default, meaning, "
        "dialog and flag\n";
    return out;
}

}  // namespace velmara
