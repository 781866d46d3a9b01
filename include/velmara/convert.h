#pragma once
// Converting Japanese HTML into plain text, bytes in and bytes out: ConvertBuffer for a whole
// input in memory, Converter for one that comes in pieces. The engine reads no file and no
// profile: the settings come in as plain values, resolved once by whoever holds the profile,
// and the entity table through ReferenceTable. Standard headers only: outside programs include
// this header and link the engine's libraries.

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

// The entity table, the engine's only contact with it: the values of the character references
// that are not built in, looked up by the reference as written ("&name;", "&#N;").
class ReferenceTable {
public:
    virtual ~ReferenceTable() = default;

    // Whether there is a table at all: with the HTML switch on, the program's default table
    // stands in for a profile that holds none. Asked once as each file starts, before BeginFile.
    virtual bool Present() = 0;
    // From the start of a file to its end the table is held steady: a change made meanwhile
    // applies from the next file on.
    virtual void BeginFile() = 0;
    virtual void EndFile() = 0;
    // The value of `reference` in Shift-JIS, empty when the table does not know it. The view is
    // valid while Version() stays as it was when Value returned it.
    virtual std::string_view Value(std::string_view reference) = 0;
    // Changes whenever values returned before may have changed; the engine keeps the values of
    // the references met in a file under the version they were returned with.
    virtual uint64_t Version() const = 0;
};

// What a conversion asks of the screen it converts for, between its lines and its tags: to
// handle the screen's pending events (the window's stop command among them), and whether to stop.
class ConversionScreen {
public:
    virtual ~ConversionScreen() = default;

    // Whether the screen has events to handle while a file converts. A file's conversion asks
    // once, as it starts; without a pump, each line costs one predictable branch.
    virtual bool Pumps() const { return false; }
    // Handles at most one pending event of the screen and returns at once when there is none.
    virtual void PumpOneMessage() {}

    // The screen's answer to whether the run stops: the current file at its next line, the run
    // after that file.
    bool StopRequested() const { return m_stop == 1; }
    void RequestStop() { m_stop = 1; }
    void ClearStop() { m_stop = 0; }
    // The flag itself, for a signal handler (Ctrl-C on the command line) to set.
    volatile std::sig_atomic_t* StopFlag() { return &m_stop; }

private:
    volatile std::sig_atomic_t m_stop = 0;
};

// The input's code. kClassic leaves it to the EUC-JP and JIS passes (FileSettings::eucToSjis,
// jisToSjis): Shift-JIS unless one is on. kAuto finds it in the input's first 64 KB; kUtf8
// takes a UTF-16 byte-order mark at its word.
enum class InputCodeChoice { kClassic, kAuto, kShiftJis, kEucJp, kJis, kUtf8 };
enum class OutputCode { kShiftJis, kUtf8 };
// Line feeds written as CR LF, or as they are.
enum class LineEnds { kCrLf, kLf };
// What a character Shift-JIS cannot hold becomes in Shift-JIS output: 〓, "?", or "&#N;".
enum class UnmappableForm { kGeta, kQuestion, kReference };
// A table's rows with the HTML switch on: cells joined by TABs, or each column padded to its
// widest cell in display columns.
enum class TableLayout { kTab, kAligned };

// The settings of one file: the code passes and the codes.
struct FileSettings {
    // The EUC-JP and JIS passes, where the input choice is kClassic.
    bool euc2Sjis = false;
    bool charCodeConv = false;
    InputCodeChoice input = InputCodeChoice::kClassic;
    OutputCode output = OutputCode::kShiftJis;
    LineEnds lineEnds = LineEnds::kCrLf;
    UnmappableForm unmappable = UnmappableForm::kGeta;
};

// A tag's replacement text, as the tag table holds it: `tag` as the table writes its heads
// ("<BR>", "<H1"), `text` in Shift-JIS with its escapes resolved.
struct TagReplacement {
    std::string tag;
    std::string text;
};

// The settings every file of a run is converted with.
struct RunSettings {
    // The tag replacements over the delete-mode table, in order (a later one for a tag wins);
    // none: delete mode.
    std::optional<std::vector<TagReplacement>> replacements;
    // Today's HTML: tolerant tags, script and style bodies dropped, block breaks, every
    // character reference.
    bool html = false;
    // The form's 変換 switch (character references decoded) and TIME switch (the source's own
    // line breaks kept), which may change while a file converts (Converter::SetFormSwitches).
    bool conv2Norm = false;
    bool timeMode = false;
    // A piece's trailing run of blanks and line feeds becomes one line feed.
    bool delSpace = false;
    // Lists: list tags change the nesting depth and items are indented by it, `indentColumns`
    // spaces a level; items of an ordered list are numbered.
    bool indent = false;
    bool numbered = false;
    int indentColumns = 2;
    // Runs of blank lines are cut to `blankLines`.
    bool cutBlankLines = false;
    int blankLines = 3;
    // Text is broken at spaces into lines of `wrapColumns` bytes.
    bool englishWrap = false;
    int wrapColumns = 0;
    // With `html` on: the mark of an unordered list's items, in Shift-JIS ("・").
    std::string listMark = "\x81\x45";
    // What a referenced character Shift-JIS cannot hold becomes, with `html` on.
    UnmappableForm unmappable = UnmappableForm::kGeta;
    // With `html` on: the layout of tables, and the width in display columns at which lines
    // wrap with 禁則処理 (0: no wrap).
    TableLayout tables = TableLayout::kTab;
    int kinsokuWrapColumns = 0;
};

struct ConvertSettings {
    RunSettings run;
    FileSettings file;
};

enum class ConvertStatus {
    kConverted,  // the whole input is converted
    kStopped,    // a stop request ended the conversion; the output holds what was converted
};

// Converts `input` into `output` (replacing what it held).
ConvertStatus ConvertBuffer(std::string_view input, const ConvertSettings& settings,
                            ReferenceTable& table, std::string& output);

// The conversion of one input that comes in pieces: the output of the pieces fed one after
// another is the output of ConvertBuffer over them together. Each Feed converts the lines that
// the bytes fed so far complete (a stretch of a few KB at the end may wait for the next, and with
// InputCodeChoice::kAuto or kUtf8 the first 64 KB wait until the code is found); Finish converts
// the rest. The output goes to `sink` in batches, each Feed's before it returns.
class Converter {
public:
    using Sink = std::function<void(std::string_view)>;

    // With `screen`, its pump is called between lines and tags and its stop request is taken.
    Converter(const ConvertSettings& settings, ReferenceTable& table, Sink sink,
              ConversionScreen* screen = nullptr);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Tells whether more input is wanted: false once the input has ended (a Ctrl-Z byte ends
    // it) or a stop request ended the conversion; bytes fed then are not read.
    bool Feed(std::string_view bytes);
    ConvertStatus Finish();
    // Instead of Feed and Finish: converts the whole input that `read` gives (it writes up to
    // `size` bytes at `to` and tells how many, 0 at the end; it may wait for them, and an
    // exception it throws ends the conversion, what was converted before handed to the sink).
    // The bytes land in the converter's own buffer, with no copy: the way for a stream.
    ConvertStatus Pull(const std::function<size_t(char* to, size_t size)>& read);
    // The 変換 and TIME switches, from the next line on (from the pump, say).
    void SetFormSwitches(bool conv2Norm, bool timeMode);
    // With InputCodeChoice::kAuto: `named` is told the name of the code found, before the
    // first line is converted.
    void SetInputCodeNamer(std::function<void(const char* codeName)> named);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace velmara
