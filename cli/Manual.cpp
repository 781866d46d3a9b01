/*
 * Holds the manual of the command line as one constant and renders it in two forms: help text
 * wrapped for a terminal, and a roff manual page. HelpText and ManualPage walk the same synopsis,
 * description, sections and options, so a change to the data shows in both; the paragraph on files
 * goes only into the manual page. Wrap and Paragraphs break the plain text into lines themselves,
 * while the Roff functions only escape and mark it and leave the line breaking to the formatter.
 */
#include "Manual.h"

namespace velmara {

namespace {

constexpr size_t kWidth = 96;
// The column where the options' texts start in the help, which leaves them 96 - 24 = 72 columns.
constexpr size_t kNameColumn = 24;

// The texts are plain words without roff markup, as Roff would escape it. Adjacent literals join
// without a blank, so a piece that breaks between words has to end with one. A "\n\n" starts a new
// paragraph only in the description, the exit status and the files. Parse does not read this data,
// so a new option must be added to its tables and here.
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
        {"Options",
         "",
         {
             {"--profile FILE",
              "use FILE as the profile (default: ~/.config/velmara/VELMARA.INI); "
              "a FILE that does not exist is reported and the run goes on with "
              "the defaults"},
             {"--quiet-profile", "do not report a --profile FILE that does not exist"},
             {"--time-mode", "keep the line breaks of the source (default: Setting/TimeMode)"},
             {"--no-time-mode", "drop the line breaks of the source"},
             {"--entities",
              "convert character references such as &amp; (default: "
              "Setting/Conv2Norm)"},
             {"--no-entities", "leave character references as they are"},
             {"--english COLUMNS", "wrap English text at COLUMNS (default: no wrap)"},
             {"-v",
              "with -, name on standard error the input code found for the input "
              "(with --input-code auto)"},
             {"--settings",
              "print every setting the run would use as SECTION/KEY=VALUE, with "
              "where it comes from (flag, profile or default), and exit"},
             {"--reset-entity-table", "write the default entity table into the profile and exit"},
             {"--version", "show the version and exit"},
             {"--help", "show this help"},
         }},
        {"Settings of the run",
         "Each stands for the profile key it names, for this run only.",
         {
             {"--set SECTION/KEY=VALUE",
              "any key of the profile (repeatable); VALUE is written "
              "in UTF-8 and taken as Shift-JIS, as the profile holds "
              "it"},
             {"--out-dir DIR",
              "write the outputs into DIR (Regist/OutDir; default: beside the "
              "sources)"},
             {"--subdirs", "also convert the files of subdirectories (Regist/SubDir=1)"},
             {"--no-subdirs", "only the files of DIR itself (Regist/SubDir=0)"},
             {"--copy-tree",
              "rebuild the source tree below the output directory "
              "(Regist/DirStructure=1)"},
             {"--no-copy-tree", "all outputs flat in the output directory (Regist/DirStructure=0)"},
             {"--euc", "convert EUC-JP sources to Shift-JIS (Regist/Euc2Sjis=1)"},
             {"--jis", "convert JIS (ISO-2022-JP) sources to Shift-JIS (Regist/CharCodeConv=1)"},
             {"--replace[=GROUP]",
              "replace mode with the replacement group GROUP (default: "
              "Regist/CurName) (Regist/Replace=1, Regist/Delete=0)"},
             {"--delete-mode", "delete mode: tags are removed (Regist/Replace=0, Regist/Delete=1)"},
             {"--indent", "indent list items by their depth (Options/Indent=1)"},
             {"--number", "number the items of ordered lists (Options/Num=1)"},
             {"--indent-cols N", "indent by N spaces per list level (Options/IndentCols)"},
             {"--squeeze-blank-lines[=N]",
              "keep at most N blank lines in a row (default: "
              "Regist/nSucceedingLF, else 3) "
              "(Regist/bSucceedingLF=1)"},
             {"--strip-trailing-blanks", "remove blanks at line ends (Regist/DelSpace=1)"},
             {"--ext EXT", "the outputs' extension, without the dot (Regist/Ext)"},
             {"--collisions MODE",
              "when an output name is taken: number (the first free of "
              ".000 to .999), ask or overwrite (Regist/Mode)"},
             {"--input-code CODE",
              "the sources' code: auto, sjis, euc, jis or utf8 "
              "(Extended/InputCode)"},
             {"--output-code CODE", "the outputs' code: sjis or utf8 (Extended/OutputCode)"},
             {"--line-ends ENDS", "the outputs' line ends: crlf or lf (Extended/LineEnds)"},
             {"--unmappable MARK",
              "a character the output code cannot hold becomes geta, "
              "question or reference (Extended/Unmappable)"},
             {"--html",
              "read the pages as HTML reads them today: tolerant tags, scripts and "
              "styles dropped, block breaks, every character reference "
              "(Extended/Html=1)"},
             {"--no-html", "read the pages by the original rules (Extended/Html=0)"},
         }},
        {"Options of the runs",
         "",
         {
             {"--pattern PATTERN",
              "the file pattern of --run (default: Initial/FileName, else "
              "*.htm)"},
             {"--select NAME", "a selected subdirectory of DIR for Regist/Partial=1 (repeatable)"},
             {"--mmddyy", "write directories named MMDDYY as YYMMDD (needs the TIME mode)"},
             {"--yes, --no", "answer the binary-file question: Yes skips the file, No converts it"},
             {"--exists ACTION",
              "when an output name is taken and the collisions are asked "
              "about: numbering, overwrite or ext=EXT"},
             {"--dry-run",
              "gather, name and ask as the run would and print each SOURCE -> "
              "OUTPUT on standard output; write nothing (no output, no directory)"},
             {"--update",
              "convert a source only when the output it would get by overwriting is "
              "missing or older than the source; the others are skipped as "
              "unchanged"},
             {"-q", "show no progress and no summary"},
         }},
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
    // The lead counts towards the width and gets no blank after it, so the caller pads it. Whether
    // a word was placed is tracked apart from the line, which may already hold a lead or an
    // indent.
    std::string line(lead);
    bool lineHasWord = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        // Blanks in a row give empty words; skipping them collapses the run to one blank.
        if (word.empty()) continue;
        // The 1 is the blank before the word: after 90 columns a word of 5 still fits, as 90 + 1 +
        // 5 = 96, and one of 6 moves to the next line. A word wider than the room left on a fresh
        // line is placed there whole, since it has no word before it.
        if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line = std::string(indent, ' ');
            lineHasWord = false;
        }
        if (lineHasWord) line += ' ';
        line += word;
        lineHasWord = true;
    }
    // Runs even when the text has no words, so an empty text still writes the lead and a line end.
    out += line + "\n";
}

void Paragraphs(std::string& out, std::string_view text) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\n\n", start);
        // For the last paragraph end is npos, and substr cuts the huge length down to what is
        // left.
        Wrap(out, "", text.substr(start, end - start), 0);
        if (end == std::string_view::npos) return;
        out += "\n";
        start = end + 2;
    }
}

// Roff text: backslashes and hyphens escaped, a leading dot or quote made harmless.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // At the start of a line roff reads a dot or an apostrophe as the beginning of a request; "\&"
    // prints nothing and stops that. Only the first character is tested, so the text should hold
    // no line break.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

void RoffParagraphs(std::string& out, std::string_view text) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\n\n", start);
        out += Roff(text.substr(start, end - start)) + "\n";
        if (end == std::string_view::npos) return;
        // Written only between paragraphs, as the section heading already starts the first one.
        out += ".PP\n";
        start = end + 2;
    }
}

// An option's names: the flags bold, their values italic.
std::string RoffNames(std::string_view names) {
    std::string out;
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find(' ', start);
        if (end == std::string_view::npos) end = names.size();
        std::string_view word = names.substr(start, end - start);
        if (!out.empty()) out += ' ';
        if (word.starts_with("-")) {
            // The flag ends at the first of these characters and the rest is set as its value:
            // "--replace[=GROUP]" gives a bold "--replace" and an italic "[=GROUP]". In "--yes,
            // --no" the comma is split off "--yes" in the same way. Without such a character the
            // whole word is bold.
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

const Manual& TheManual() { return kManual; }

std::string HelpText() {
    std::string out;
    // The seven blanks are as wide as "Usage: ", so the forms line up.
    for (size_t i = 0; i < kManual.synopsis.size(); ++i)
        out += std::string(i == 0 ? "Usage: " : "       ") + "velmara-cli " +
               std::string(kManual.synopsis[i]) + "\n";
    out += "\n";
    Paragraphs(out, kManual.description);
    for (const ManualSection& section : kManual.sections) {
        out += "\n" + std::string(section.title) + ":\n";
        // Without this test an empty intro would leave a blank line, as Wrap ends a line even for
        // no words.
        if (!section.intro.empty()) Wrap(out, "", section.intro, 0);
        for (const ManualOption& option : section.options) {
            std::string lead = "  " + std::string(option.names);
            // Keeps at least two blanks between the names and the text. With the two in front,
            // names of up to 20 characters fit: "--reset-entity-table" has exactly 20, while
            // "--squeeze-blank-lines[=N]" has 25 and gets a line of its own.
            if (lead.size() + 2 > kNameColumn) {
                out += lead + "\n";
                lead.clear();
            }
            // Pads the names up to the text column, or makes a lead of blanks alone when they were
            // already written above.
            lead.resize(kNameColumn, ' ');
            Wrap(out, lead, option.text, kNameColumn);
        }
    }
    out += "\n";
    Paragraphs(out, "Exit status: " + std::string(kManual.exitStatus));
    return out;
}

// The version goes into the quoted title argument as it is, without Roff, so it must hold no
// double quote or backslash.
std::string ManualPage(std::string_view version) {
    std::string out = ".TH VELMARA-CLI 1 \"\" \"Velmara " + std::string(version) +
                      "\" \"User Commands\"\n"
                      ".SH NAME\n"
                      "velmara\\-cli \\- convert HTML into Shift\\-JIS text, a file, a list or "
                      "a tree at a time\n"
                      ".SH SYNOPSIS\n";
    // .B sets only its own line in bold, and .br ends the output line so that the forms do not run
    // together.
    for (std::string_view form : kManual.synopsis)
        out += ".B velmara\\-cli\n" + Roff(form) + "\n.br\n";
    out += ".SH DESCRIPTION\n";
    RoffParagraphs(out, kManual.description);
    for (const ManualSection& section : kManual.sections) {
        out += ".SS " + Roff(section.title) + "\n";
        if (!section.intro.empty()) out += Roff(section.intro) + "\n";
        // .TP takes the next input line as the tag and what follows as the indented body, so the
        // names must stay on one line.
        for (const ManualOption& option : section.options)
            out += ".TP\n" + RoffNames(option.names) + "\n" + Roff(option.text) + "\n";
    }
    out += ".SH EXIT STATUS\n";
    RoffParagraphs(out, kManual.exitStatus);
    out += ".SH FILES\n";
    RoffParagraphs(out, kManual.files);
    // This text does not pass through Roff, so it has to be written as roff: no line may start
    // with a dot or an apostrophe.
    out +=
        ".SH SEE ALSO\n"
        "profile.md beside the window's help page (share/velmara/profile.md when installed, "
        "docs/profile.md in the sources): every key of the profile with its default, meaning, "
        "dialog and flag\n";
    return out;
}

}  // namespace velmara
