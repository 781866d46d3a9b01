/*
 * Holds the command line's options in one constant table, each with its name, the way it takes a
 * value, its help text, the profile keys it fixes and a function that applies it. The parser looks
 * an entry up with FindOption, stores its fixed keys and then calls its function, which checks the
 * value and puts it into the CommandLine, the run settings or a switch of ParseState. The help and
 * the manual page read the same entries through OptionTable, OptionNames and OptionText. The order
 * of the entries counts, because one without a text is shown as another name of the entry before
 * it.
 */
#include "OptionTable.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "LayoutDefaults.h"
#include "OutputChoices.h"
#include "ParseState.h"
#include "RunSetUp.h"
#include "SettingsCatalog.h"
#include "SjisText.h"
#include "codes/Utf8ToSjis.h"

namespace velmara {

namespace {

// `what` names the number in the message: "a column count", "a number".
int ParseNumber(std::string_view option, const std::string& text, int low, int high,
                std::string_view what = "a number") {
    // The whole text must be one decimal number: an empty text, "72x", "+72" and " 72" are
    // refused, and so is a number too large for an int, which from_chars reports as an error. Both
    // bounds are allowed.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError(std::string(option) + " needs " + std::string(what) + " from " +
                         std::to_string(low) + " to " + std::to_string(high) + ", not '" + text +
                         "'");
    return value;
}

ExistFileAnswer ParseExists(const std::string& text) {
    if (text == "numbering") return {ExistingFileAction::kNumber, "", 0};
    if (text == "overwrite") return {ExistingFileAction::kOverwrite, "", 0};
    // The length test refuses a bare "ext=", which falls through to the usage error at the end.
    if (text.starts_with("ext=") && text.size() > 4) {
        const std::string extension = text.substr(4);
        // The existing-file dialog refuses this extension too.
        if (EqualsNoCase(extension, "html"))
            throw UsageError("--exists ext=html: this extension is refused");
        return {ExistingFileAction::kNewExtension, extension, 0};
    }
    throw UsageError("--exists needs numbering, overwrite or ext=EXT, not '" + text + "'");
}

// `text`, written in UTF-8 on the command line, in Shift-JIS as the profile holds it.
std::string ToProfileText(std::string_view option, const std::string& text) {
    // A character Shift-JIS cannot hold, or a broken sequence, comes out differently under the
    // two substitutes; anything else comes out the same.
    std::string geta, question;
    // Converting twice tells a substitute apart from the same character typed by the user. A typed
    // "?" is "?" in both results and passes; an emoji becomes a geta mark in one and a question
    // mark in the other, so it is refused. Searching a single result for the substitute would
    // refuse the typed "?" as well.
    Utf8ToSjis toGeta(Unmappable::Geta), toQuestion(Unmappable::Question);
    toGeta.Convert(text, geta);
    toGeta.Finish(geta);
    toQuestion.Convert(text, question);
    toQuestion.Finish(question);
    if (geta != question)
        throw UsageError(std::string(option) + " " + text +
                         ": not UTF-8 text that Shift-JIS can hold");
    return geta;
}

// The place of `text` among the `choices` of `option`, else a usage error naming them.
int OneOf(std::string_view option, const std::string& text,
          std::span<const std::string_view> choices) {
    // The comparison is exact, so SJIS is refused where sjis is meant. The result is an index,
    // which makes the order of `choices` part of the meaning for a caller that maps it to
    // something else.
    for (size_t i = 0; i < choices.size(); ++i)
        if (text == choices[i]) return int(i);
    throw UsageError(std::string(option) + " needs " + ChoiceNames(choices) + ", not '" + text +
                     "'");
}

// `text` when it is one of `choices`.
std::string Choice(std::string_view option, const std::string& text,
                   std::span<const std::string_view> choices) {
    return std::string(choices[OneOf(option, text, choices)]);
}

// The order must match the array `modes` in the --collisions entry, since the index that OneOf
// finds here selects the mode there: "ask" is 1, which is CollisionMode::kAsk.
constexpr std::string_view kCollisionChoices[] = {"number", "ask", "overwrite"};

// What --set SECTION/KEY=VALUE says of its key and value, `typed` being the argument as given
// and the others its parts as the profile holds them. A value that the key's reader does not
// name would read as the default: a usage error. A key that nothing reads in a section whose
// keys the program fixes is most likely mistyped: a warning, and the run goes on. The keys of
// the user's own sections (the groups, the entity table) are the user's to choose.
void CheckSetting(ParseState& s, const std::string& typed, std::string_view section,
                  std::string_view key, std::string_view value) {
    // A key found in the catalog is settled inside this block, accepted or refused, and never
    // reaches the warning below. The messages quote the value from `typed` because `value` is
    // already in Shift-JIS, not in the UTF-8 the user wrote.
    if (const CatalogEntry* entry = FindCatalogEntry(section, key)) {
        if (IsChoice(*entry, value)) return;
        throw UsageError("--set " + std::string(entry->section) + "/" + std::string(entry->key) +
                         " needs " + ChoiceNames(entry->choices, entry->orEmpty) + ", not '" +
                         typed.substr(typed.find('=') + 1) + "'");
    }
    if (HasFixedKeys(section) && !IsReadKey(section, key))
        s.warnings.push_back("--set " + typed.substr(0, typed.find('=')) +
                             ": no key of that name in " + typed.substr(0, typed.find('/')) +
                             "; nothing reads it");
}

// A directory for Regist/OutDir: absolute, ending with "/" as the naming joins it.
std::string OutputDirectory(const std::string& dir) {
    // Without this test an empty DIR would turn into the working directory itself.
    if (dir.empty()) throw UsageError("--out-dir needs a directory");
    // With /work as the working directory, out becomes /work/out/ and ../out becomes
    // /work/../out/: dots are not resolved, and nothing here checks that the directory exists. A
    // path that already ends with a slash gets no second one.
    std::string path = dir;
    if (!path.starts_with("/")) {
        // Given a null buffer, getcwd allocates the result with malloc, so it has to be released
        // with free, also when building the path throws. It returns null when the directory cannot
        // be told, for instance because it was removed.
        std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
        if (!cwd) throw UsageError("cannot tell the working directory");
        path = std::string(cwd.get()) + "/" + path;
    }
    if (path.back() != '/') path += '/';
    return path;
}

// The optional keeps "not given" apart from "given as false", so --no --no is accepted while --yes
// --no throws, in either order. `conflict` is the whole message.
void SetOnce(std::optional<bool>& flag, bool value, const char* conflict) {
    if (flag && *flag != value) throw UsageError(conflict);
    flag = value;
}

using Value = std::optional<std::string>;
using A = OptionArgument;
using G = OptionGroup;
using namespace setting;

// The texts of `Parts` one after another, made once when the program is compiled: a help text
// that names a default (settings/LayoutDefaults.h) reads it from its one home.
template <const std::string_view&... Parts>
struct Joined {
    // The template takes references to string_view objects, so each part has to be a named
    // constant with static storage; a string literal cannot be passed directly. The array gets
    // exactly the sum of the sizes, with no terminating null.
    static constexpr auto kChars = [] {
        std::array<char, (Parts.size() + ...)> chars{};
        // The comma fold below runs from left to right, so each part is copied to where the one
        // before it ended.
        size_t at = 0;
        ((std::copy(Parts.begin(), Parts.end(), chars.begin() + at), at += Parts.size()), ...);
        return chars;
    }();
    // The view points into kChars, a static member, and so stays valid for the whole program and
    // can be used in the constexpr table. Its data() must not be handed to a function that expects
    // a C string.
    static constexpr std::string_view kText{kChars.data(), kChars.size()};
};

// Stops in the middle of the sentence on purpose: the --squeeze-blank-lines entry joins the
// default's text and kClose to it.
constexpr std::string_view kSqueezeText =
    "keep at most N blank lines in a row (default: Regist/nSucceedingLF, else ";
constexpr std::string_view kClose = ")";

// The parser gives a kRequired option a value or throws, so the functions of those entries read *v
// without a test; a kAttached option may come without one and its function must look first. An
// entry whose fixed keys do all the work has a null function. An entry with an empty text has to
// stand directly after the one it is shown with and in the same group, as --no does after --yes.
// Names must be unique, because FindOption stops at the first match.
constexpr OptionSpec kOptions[] = {
    {"--profile",
     A::kRequired,
     "FILE",
     G::kOptions,
     "use FILE as the profile (default: ~/.config/velmara/VELMARA.INI); a FILE that does not "
     "exist is reported and the run goes on with the defaults",
     {},
     [](ParseState& s, const Value& v) { s.cl.profile = *v; }},
    {"--quiet-profile",
     A::kNone,
     "",
     G::kOptions,
     "do not report a --profile FILE that does not exist",
     {},
     [](ParseState& s, const Value&) { s.cl.quietProfile = true; }},
    {"--time-mode",
     A::kNone,
     "",
     G::kOptions,
     "keep the line breaks of the source (default: Setting/TimeMode)",
     {},
     [](ParseState& s, const Value&) {
         // Both switches record their choice in s.timeMode, so giving the two together is an error
         // in either order, while repeating one of them is harmless.
         SetOnce(s.timeMode, true, "--time-mode or --no-time-mode?");
         s.SetInt("--time-mode", kTimeMode, 1);
     }},
    {"--no-time-mode",
     A::kNone,
     "",
     G::kOptions,
     "drop the line breaks of the source",
     {},
     [](ParseState& s, const Value&) {
         SetOnce(s.timeMode, false, "--time-mode or --no-time-mode?");
         s.SetInt("--no-time-mode", kTimeMode, 0);
     }},
    {"--entities",
     A::kNone,
     "",
     G::kOptions,
     "convert character references such as &amp; (default: Setting/Conv2Norm)",
     {},
     [](ParseState& s, const Value&) {
         SetOnce(s.entities, true, "--entities or --no-entities?");
         s.SetInt("--entities", kConv2Norm, 1);
     }},
    {"--no-entities",
     A::kNone,
     "",
     G::kOptions,
     "leave character references as they are",
     {},
     [](ParseState& s, const Value&) {
         SetOnce(s.entities, false, "--entities or --no-entities?");
         s.SetInt("--no-entities", kConv2Norm, 0);
     }},
    {"--english",
     A::kRequired,
     "COLUMNS",
     G::kOptions,
     "wrap English text at COLUMNS (default: no wrap)",
     {},
     [](ParseState& s, const Value& v) {
         // The count is no profile key: it stays in cl.english, and RunFilter turns the English
         // wrap on when it is set. That is why 0 is refused here; not wrapping is expressed by
         // leaving the option out. When it is given twice the later count wins.
         s.cl.english = ParseNumber("--english", *v, 1, 32767, "a column count");
     }},
    {"-v",
     A::kNone,
     "",
     G::kOptions,
     "with -, name on standard error the input code found for the input (with --input-code "
     "auto)",
     {},
     [](ParseState& s, const Value&) { s.cl.verbose = true; }},
    {"--settings",
     A::kNone,
     "",
     G::kOptions,
     "print every setting the run would use as SECTION/KEY=VALUE, with where it comes from "
     "(flag, profile or default), and exit",
     {},
     [](ParseState& s, const Value&) { s.settings = true; }},
    {"--reset-entity-table",
     A::kNone,
     "",
     G::kOptions,
     "write the default entity table into the profile and exit",
     {},
     [](ParseState& s, const Value&) { s.reset = true; }},
    {"--version",
     A::kNone,
     "",
     G::kOptions,
     "show the version and exit",
     {},
     [](ParseState& s, const Value&) { s.version = true; }},
    {"--help",
     A::kNone,
     "",
     G::kOptions,
     "show this help",
     {},
     [](ParseState& s, const Value&) { s.help = true; }},

    {"--set",
     A::kRequired,
     "SECTION/KEY=VALUE",
     G::kRunSettings,
     "any key of the profile (repeatable); VALUE is written in UTF-8 and taken as Shift-JIS, as "
     "the profile holds it",
     {},
     [](ParseState& s, const Value& v) {
         // In Regist/Ext=TXT the slash is at 6 and the = at 10, which gives the section Regist,
         // the key Ext and the value TXT. The sum slash + 2 demands a key of at least one
         // character, so Regist/=x is refused (7 < 8), and so is an = before the slash. Only the
         // first = counts, so the value may contain more of them, and it may be empty.
         const size_t slash = v->find('/'), eq = v->find('=');
         if (slash == 0 || slash == std::string::npos || eq == std::string::npos || eq < slash + 2)
             throw UsageError("--set needs SECTION/KEY=VALUE, not '" + *v + "'");
         const std::string section = ToProfileText("--set", v->substr(0, slash));
         const std::string key = ToProfileText("--set", v->substr(slash + 1, eq - slash - 1));
         std::string value = ToProfileText("--set", v->substr(eq + 1));
         // Checked after the conversion, since the catalog is asked with the text as the profile
         // holds it, and before the value is moved away in the next call.
         CheckSetting(s, *v, section, key, value);
         // The stored flag must begin with "--set": ParseState::Set and Decide recognise these
         // settings by that prefix and exempt them from the conflicts between flags.
         s.Set("--set " + v->substr(0, eq), section, key, std::move(value));
     }},
    {"--out-dir",
     A::kRequired,
     "DIR",
     G::kRunSettings,
     "write the outputs into DIR (Regist/OutDir; default: beside the sources)",
     {},
     [](ParseState& s, const Value& v) { s.SetString("--out-dir", kOutDir, OutputDirectory(*v)); }},
    {"--subdirs",
     A::kNone,
     "",
     G::kRunSettings,
     "also convert the files of subdirectories",
     {{&kSubDir, 1}},
     nullptr},
    {"--no-subdirs",
     A::kNone,
     "",
     G::kRunSettings,
     "only the files of DIR itself",
     {{&kSubDir, 0}},
     nullptr},
    {"--copy-tree",
     A::kNone,
     "",
     G::kRunSettings,
     "rebuild the source tree below the output directory",
     {{&kDirStructure, 1}},
     nullptr},
    {"--no-copy-tree",
     A::kNone,
     "",
     G::kRunSettings,
     "all outputs flat in the output directory",
     {{&kDirStructure, 0}},
     nullptr},
    {"--euc",
     A::kNone,
     "",
     G::kRunSettings,
     "convert EUC-JP sources to Shift-JIS",
     {{&kEuc2Sjis, 1}},
     nullptr},
    {"--jis",
     A::kNone,
     "",
     G::kRunSettings,
     "convert JIS (ISO-2022-JP) sources to Shift-JIS",
     {{&kCharCodeConv, 1}},
     nullptr},
    {"--replace",
     A::kAttached,
     "GROUP",
     G::kRunSettings,
     "replace mode with the replacement group GROUP (default: Regist/CurName)",
     {{&kReplace, 1}, {&kDelete, 0}},
     [](ParseState& s, const Value& group) {
         // By now the parser has stored the fixed keys, so a plain --replace has switched the mode
         // and leaves the group to the profile. "--replace=" arrives as an empty value, not as a
         // missing one, and is refused.
         if (!group) return;
         if (group->empty()) throw UsageError("--replace= needs a group name");
         s.SetString("--replace", kCurName, ToProfileText("--replace", *group));
     }},
    {"--delete-mode",
     A::kNone,
     "",
     G::kRunSettings,
     "delete mode: tags are removed",
     {{&kReplace, 0}, {&kDelete, 1}},
     nullptr},
    {"--indent",
     A::kNone,
     "",
     G::kRunSettings,
     "indent list items by their depth",
     {{&kIndent, 1}},
     nullptr},
    {"--number",
     A::kNone,
     "",
     G::kRunSettings,
     "number the items of ordered lists",
     {{&kNum, 1}},
     nullptr},
    {"--indent-cols",
     A::kRequired,
     "N",
     G::kRunSettings,
     "indent by N spaces per list level (Options/IndentCols)",
     {},
     [](ParseState& s, const Value& v) {
         // The number is checked and then written back as text, so 007 is stored as 7.
         s.SetString("--indent-cols", kIndentCols,
                     std::to_string(ParseNumber("--indent-cols", *v, 0, 32767)));
     }},
    {"--squeeze-blank-lines",
     A::kAttached,
     "N",
     G::kRunSettings,
     Joined<kSqueezeText, layout_default::kBlankLinesText, kClose>::kText,
     {{&kSucceedingLFOn, 1}},
     [](ParseState& s, const Value& count) {
         // Without N only the fixed key that turns the squeezing on is stored, and the count comes
         // from the profile or the default.
         if (count)
             s.SetInt("--squeeze-blank-lines", kSucceedingLF,
                      ParseNumber("--squeeze-blank-lines", *count, 0, 32767));
     }},
    {"--strip-trailing-blanks",
     A::kNone,
     "",
     G::kRunSettings,
     "remove blanks at line ends",
     {{&kDelSpace, 1}},
     nullptr},
    {"--ext",
     A::kRequired,
     "EXT",
     G::kRunSettings,
     "the outputs' extension, without the dot (Regist/Ext)",
     {},
     [](ParseState& s, const Value& v) {
         // Both .txt and tar.gz are refused because of the dot, and a slash because it would split
         // the output's name into directories.
         if (v->empty() || v->find_first_of("/.") != std::string::npos)
             throw UsageError("--ext needs an extension without a dot, not '" + *v + "'");
         s.SetString("--ext", kExt, ToProfileText("--ext", *v));
     }},
    {"--collisions",
     A::kRequired,
     "MODE",
     G::kRunSettings,
     "when an output name is taken: number (the first free of .000 to .999), ask or overwrite "
     "(Regist/Mode)",
     {},
     [](ParseState& s, const Value& v) {
         // The index found among the words selects the mode, and StoredValue turns the mode into
         // the number the profile holds. Parse compares with the same StoredValue when it checks
         // --update, so the number has to come from there in both places.
         const CollisionMode modes[] = {CollisionMode::kNumber, CollisionMode::kAsk,
                                        CollisionMode::kOverwrite};
         s.SetInt("--collisions", kMode,
                  StoredValue(modes[OneOf("--collisions", *v, kCollisionChoices)]));
     }},
    {"--input-code",
     A::kRequired,
     "CODE",
     G::kRunSettings,
     "the sources' code: auto, sjis, euc, jis or utf8 (Extended/InputCode)",
     {},
     [](ParseState& s, const Value& v) {
         // Here the word itself is the stored value, so the order of the choices does not matter
         // as it does for --collisions.
         s.SetString("--input-code", kInputCode, Choice("--input-code", *v, kInputCodeChoices));
     }},
    {"--output-code",
     A::kRequired,
     "CODE",
     G::kRunSettings,
     "the outputs' code: sjis or utf8 (Extended/OutputCode)",
     {},
     [](ParseState& s, const Value& v) {
         s.SetString("--output-code", kOutputCode, Choice("--output-code", *v, kOutputCodeChoices));
     }},
    {"--line-ends",
     A::kRequired,
     "ENDS",
     G::kRunSettings,
     "the outputs' line ends: crlf or lf (Extended/LineEnds)",
     {},
     [](ParseState& s, const Value& v) {
         s.SetString("--line-ends", kLineEnds, Choice("--line-ends", *v, kLineEndsChoices));
     }},
    {"--unmappable",
     A::kRequired,
     "KIND",
     G::kRunSettings,
     "a character the output code cannot hold becomes geta, question or reference "
     "(Extended/Unmappable)",
     {},
     [](ParseState& s, const Value& v) {
         s.SetString("--unmappable", kUnmappable, Choice("--unmappable", *v, kUnmappableChoices));
     }},
    {"--html",
     A::kNone,
     "",
     G::kRunSettings,
     "read the pages as HTML reads them today: tolerant tags, scripts and styles dropped, block "
     "breaks, every character reference",
     {{&kHtml, 1}},
     nullptr},
    {"--no-html",
     A::kNone,
     "",
     G::kRunSettings,
     "read the pages in the classic reading",
     {{&kHtml, 0}},
     nullptr},
    {"--list-mark",
     A::kRequired,
     "MARK",
     G::kRunSettings,
     "with --html, the mark of an unordered list's items, written in UTF-8 (Extended/ListMark; "
     "default: \u30FB)",
     {},
     [](ParseState& s, const Value& v) {
         s.SetString("--list-mark", kListMark, ToProfileText("--list-mark", *v));
     }},
    {"--keep-names",
     A::kNone,
     "",
     G::kRunSettings,
     "output names keep the source's name and case, only its last extension replaced by --ext "
     "as written",
     {{&kKeepNames, 1}},
     nullptr},
    {"--no-keep-names",
     A::kNone,
     "",
     G::kRunSettings,
     "output names cut at the first dot and upper-cased",
     {{&kKeepNames, 0}},
     nullptr},
    {"--tables",
     A::kRequired,
     "LAYOUT",
     G::kRunSettings,
     "with --html, a table's rows as tab (cells joined by TABs) or aligned (each column padded "
     "to its widest cell, counting the columns a Japanese terminal shows) (Extended/Tables)",
     {},
     [](ParseState& s, const Value& v) {
         s.SetString("--tables", kTables, Choice("--tables", *v, kTablesChoices));
     }},
    {"--wrap",
     A::kRequired,
     "N",
     G::kRunSettings,
     "with --html, wrap lines at N display columns with kinsoku shori (no line starts with "
     "a closing bracket or a small kana, none ends with an opening bracket); 0 does not wrap "
     "(Extended/Wrap)",
     {},
     [](ParseState& s, const Value& v) {
         // Unlike --english, 0 is within the range, since it is the stored value for not wrapping
         // and can override a width set in the profile.
         s.SetInt("--wrap", kWrap, ParseNumber("--wrap", *v, 0, kMaxWrapColumns, "a column count"));
     }},

    {"--pattern",
     A::kRequired,
     "PATTERN",
     G::kRunOptions,
     "the file pattern of --run (default: Initial/FileName, else *.htm)",
     {},
     [](ParseState& s, const Value& v) { s.cl.pattern = *v; }},
    {"--select",
     A::kRequired,
     "NAME",
     G::kRunOptions,
     "a selected subdirectory of DIR for Regist/Partial=1 (repeatable)",
     {},
     [](ParseState& s, const Value& v) { s.cl.selected.push_back(*v); }},
    {"--mmddyy",
     A::kNone,
     "",
     G::kRunOptions,
     "write directories named MMDDYY as YYMMDD (needs the TIME mode)",
     {},
     [](ParseState& s, const Value&) {
         // Recorded twice: the field lets Decide count it among the options of the runs, and the
         // key carries the setting itself.
         s.cl.mmddyy = true;
         s.SetInt("--mmddyy", kTimeRenDir, 1);
     }},
    {"--yes",
     A::kNone,
     "",
     G::kRunOptions,
     "answer the binary-file question: Yes skips the file, No converts it",
     {},
     [](ParseState& s, const Value&) { SetOnce(s.cl.skipBinary, true, "--yes or --no?"); }},
    {"--no",
     A::kNone,
     "",
     G::kRunOptions,
     "",
     {},
     [](ParseState& s, const Value&) { SetOnce(s.cl.skipBinary, false, "--yes or --no?"); }},
    {"--exists",
     A::kRequired,
     "ACTION",
     G::kRunOptions,
     "when an output name is taken and the collisions are asked about: numbering, overwrite or "
     "ext=EXT",
     {},
     [](ParseState& s, const Value& v) { s.cl.existsAnswer = ParseExists(*v); }},
    {"--dry-run",
     A::kNone,
     "",
     G::kRunOptions,
     "gather, name and ask as the run would and print each SOURCE -> OUTPUT on standard output; "
     "write nothing (no output, no directory)",
     {},
     [](ParseState& s, const Value&) { s.cl.dryRun = true; }},
    {"--update",
     A::kNone,
     "",
     G::kRunOptions,
     "convert a source only when the output it would get by overwriting is missing or older "
     "than the source; the others are skipped as unchanged",
     {},
     [](ParseState& s, const Value&) { s.cl.update = true; }},
    {"--jobs",
     A::kRequired,
     "N",
     G::kRunOptions,
     "convert N files at a time in worker threads, 0 for one per processor the run may use "
     "(default 1); names, questions, progress and summary stay in list order",
     {},
     [](ParseState& s, const Value& v) {
         s.cl.jobs = ParseNumber("--jobs", *v, 0, 1024, "a number of jobs");
     }},
    {"-j",
     A::kRequired,
     "N",
     G::kRunOptions,
     "",
     {},
     [](ParseState& s, const Value& v) {
         // This entry has its own function so that a bad number is reported under the name the
         // user typed. It writes the same field as --jobs, so with both given the later one wins.
         s.cl.jobs = ParseNumber("-j", *v, 0, 1024, "a number of jobs");
     }},
    {"-q",
     A::kNone,
     "",
     G::kRunOptions,
     "show no progress and no summary",
     {},
     [](ParseState& s, const Value&) { s.cl.quiet = true; }},
    {"--run",
     A::kNone,
     "",
     G::kSynopsisOnly,
     "",
     {},
     [](ParseState& s, const Value&) { s.run = true; }},
};

}  // namespace

// The span refers to the table itself, so its entries stay valid for the whole program and their
// addresses can be handed to OptionNames.
std::span<const OptionSpec> OptionTable() { return kOptions; }

const OptionSpec* FindOption(std::string_view name) {
    // Names match only as a whole: abbreviations are unknown, and so is -j4, whose value has to
    // follow as the next argument or after an equals sign.
    for (const OptionSpec& option : kOptions)
        if (option.name == name) return &option;
    return nullptr;
}

// `option` must be an element of kOptions and not a copy, because the loop below walks on from its
// address to the entries behind it.
std::string OptionNames(const OptionSpec& option) {
    std::string names(option.name);
    if (option.argument == OptionArgument::kRequired)
        (names += ' ') += option.valueName;
    else if (option.argument == OptionArgument::kAttached)
        ((names += "[=") += option.valueName) += ']';
    // Adds the names of the following entries that have no text: --jobs gives "--jobs N, -j", with
    // the value shown once. The loop ends at the next entry with a text or of another group. The
    // group test is needed for -q, as --run behind it has no text either and would otherwise
    // appear as its second name.
    for (const OptionSpec* next = &option + 1;
         next != std::end(kOptions) && next->text.empty() && next->group == option.group; ++next)
        (names += ", ") += next->name;
    return names;
}

// Appends the fixed settings to the help text in one pair of parentheses, so --delete-mode ends
// with two keys, =0 and =1, parted by a comma. An option without fixed keys keeps its text
// unchanged.
std::string OptionText(const OptionSpec& option) {
    std::string text(option.text);
    const char* separator = " (";
    for (const FixedKey& fixed : option.sets) {
        // A null key ends the list here, whereas the parser only skips it, so the fixed keys of an
        // entry have to be filled in from the front.
        if (!fixed.key) break;
        text.append(separator)
            .append(fixed.key->section)
            .append("/")
            .append(fixed.key->key)
            .append("=")
            .append(std::to_string(fixed.value));
        separator = ", ";
    }
    // The separator changes to a comma once a key has been written, which makes it the sign that a
    // parenthesis is open.
    if (separator[0] == ',') text += ')';
    return text;
}

}  // namespace velmara
