#pragma once
// The conversion of one HTML file into one plain-text file, line by line.
//
// The engine holds the run's options (RunOptions, set before the first file of a run), the state
// of the file being converted (FileState, fresh for every file, so that each file is converted
// as it would be alone) and buffers kept from file to file so that they are not allocated again.
// All numbers are kept in the 16-bit range.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Flags.h"
#include "TextFile.h"
#include "core/CodeStages.h"
#include "core/ConversionScreen.h"
#include "core/ConvertOutcome.h"
#include "core/FileSettings.h"
#include "core/FileState.h"
#include "core/LineText.h"
#include "core/ReferenceCache.h"
#include "core/RunOptions.h"
#include "html/HtmlScanner.h"
#include "layout/BlockFlow.h"
#include "layout/LaidLines.h"
#include "references/CharacterReferences.h"
#include "tags/PieceOutput.h"
#include "tags/TagHead.h"
#include "tags/TagTable.h"
#include "tags/TagWalk.h"
#include "velmara/convert.h"

namespace velmara {

struct PlainLines;

// Where the line loop stopped.
enum class LinesEnd { kEnded, kStopped, kWaitsForInput };

class ConversionEngine {
public:
    // Source lines longer than this are converted in pieces of this many bytes.
    static constexpr size_t kMaxLineBytes = 2998;

    // The engine looks references up in `references` and converts for `screen`, or, without one,
    // for a screen of its own that has no pump and stops only when asked through RequestStop.
    explicit ConversionEngine(ReferenceTable& references, ConversionScreen* screen = nullptr);
    virtual ~ConversionEngine() = default;

    // Converts the input file, a regular file, with the settings of the file into the output
    // file, which takes its name only when it is written (TextWriter::Create with `placing`), and
    // tells what became of it. With kReplace, an output name that is the input file itself is
    // taken (kOutputTaken). A stop request that cuts the text short leaves a replaced name as it
    // was and a new output with what was written (kStopped). With `sourceTime`, a whole output
    // takes the input's modification time as it was before the first byte was read, so that a
    // change saved meanwhile is later than its output.
    ConvertOutcome ConvertFile(std::string inputPath, std::string outputPath,
                               const FileSettings& file,
                               OutputPlacing placing = OutputPlacing::kReplace,
                               bool sourceTime = false);
    // The same conversion between open streams: kEnded when the whole input was converted,
    // kStopped when a stop request cut it short. A read or write error throws FileError.
    LinesEnd ConvertStream(const FileSettings& file, TextReader& input, TextWriter& output);
    // ConvertStream in steps, for input that comes in pieces (Converter): BeginStream as the
    // input starts; ContinueStream converts the lines the reader may take (TextReader::
    // MayReadLine) and tells whether the input ended, a stop ended it or the loop waits for
    // more; EndStream writes what waits once the input is over. CloseStream, at every way out,
    // ends the file's hold of the entity table and puts the run's tag table back.
    void BeginStream(const FileSettings& file, TextReader& input, TextWriter& output);
    LinesEnd ContinueStream(TextReader& input, TextWriter& output);
    void EndStream(TextWriter& output);
    void CloseStream();
    // With "Extended"/"InputCode" "auto": `named` is called with the name of each file's code
    // when it is found, before the file's first line (nullptr: nobody is told).
    void SetInputCodeNamer(std::function<void(const char* codeName)> named) {
        m_inputCodeNamer = std::move(named);
    }

    // The options every file of the run is converted with.
    void SetOptions(RunOptions options) {
        m_options = std::move(options);
        m_listOptions = ListOptionsOf(m_options);
    }
    const RunOptions& Options() const { return m_options; }
    // The form's 変換 and TIME switches, which the form may change while a run goes on (from the
    // pump, between lines): they apply from the next line on.
    void SetFormSwitches(bool conv2Norm, bool timeMode) {
        m_options.m_bConv2Norm = conv2Norm;
        m_options.m_bTimeMode = timeMode;
    }
    // Empties the tag table at the end of a run.
    void ClearTagTable() { m_options.m_tagTable.Clear(); }
    // The state of the file being converted (of the last one after a conversion).
    const FileState& File() const { return m_file; }
    // Goes on as if the file had reached `state`. A test entry point: a conversion starts every
    // file from a fresh state.
    void ResumeFile(FileState state) { m_file = std::move(state); }

    // The stop request of the screen the engine converts for.
    void RequestStop() { m_screen->RequestStop(); }
    void ClearStop() { m_screen->ClearStop(); }
    bool StopRequested() const { return m_screen->StopRequested(); }

    // Converts one piece of a line with the classic tag walk: text copied, tags removed or
    // replaced, comment, <PRE> and list state updated. The result replaces the contents of
    // `output`. A test entry point: the conversion walks the pieces of its lines where they stand.
    void ConvertPiece(std::string_view piece, std::string& output);
    // Decodes the character references of `text` in place. A test entry point: the conversion
    // decodes into a buffer of its own (DecodeReferencesInto).
    void DecodeReferences(std::string& text);
    // Decodes the character references of `text` into `out`, which must not overlap it. 16
    // bytes past the end of `text` must be readable (the piece output has them).
    void DecodeReferencesInto(std::string_view text, std::string& out);
    // Whether whole lines go through one walk, with the options as they stand: when it is not
    // turned off, the HTML switch is off (its scanner is the line loop's), the JIS pass is off, and
    // the EUC pass is off or converts lines ahead (the walk works on the bytes as read, or as the
    // reader converted them).
    bool TakesPlainLines() const;

private:
    ReferenceTable& m_references;
    // The run's options and the file's state.
    RunOptions m_options;
    FileState m_file;
    // The screen of an engine given none, and the screen the engine converts for.
    ConversionScreen m_ownScreen;
    ConversionScreen* m_screen;
    // The run's list options as the tag walk reads them, and the walk over the run's tag table and
    // the file's state: made once, as the tag table and the file's state stay where they are.
    static ListOptions ListOptionsOf(const RunOptions& options) {
        return {options.m_bIndent, options.m_bNum, options.m_nIndentCols};
    }
    ListOptions m_listOptions = ListOptionsOf(m_options);
    ClassicTagWalk m_tagWalk{
        m_options.m_tagTable,
        m_listOptions,
        {m_file.m_bTagOpen, m_file.m_bInComment, m_file.m_bInPre, m_file.m_lists}};

    // What the line loop carries from one ContinueStream to the next: whether whole lines go
    // through one walk, whether the loop stands at a line start, how many lines go one by one
    // before the walk is tried again, and whether the walk at this line start is done.
    struct LineLoop {
        bool plain = false;
        bool atLineStart = true;
        int lineByLine = 0;
        bool walked = false;
    };
    LineLoop m_loop;
    // Between BeginStream and CloseStream: the entity table held for the file, and the run's
    // tag table swapped with the file's.
    bool m_streamOpen = false;
    bool m_swappedTable = false;

    // Converted text is handed to the writer in batches of about this size.
    static constexpr size_t kWriteBatch = 4096;
    // The engine's side of the walk over whole lines (walk/StretchWalk.h): its options, the
    // file's state and the line loop's steps.
    struct WalkSteps;

    // Lets the screen handle its pending events, when it has a pump.
    void Pump() {
        if (m_file.m_pump != nullptr) m_file.m_pump->PumpOneMessage();
    }
    // For a file read as UTF-8: the tag table's values made UTF-8 for the file.
    void TakeUtf8TagTable();
    LinesEnd ConvertLines(TextReader& input, TextWriter& output);
    // While the file's code is undecided: looks at the line just read and, where it tells,
    // decides the code there with the input after it (FurtherCode.cpp). Returns where the line
    // now stands.
    char* LookAtCode(std::span<char> line, TextReader& input, TextWriter& output);
    PlainLines ConvertPlainLines(TextReader& input, TextWriter& output, int& blankRun);
    void ConvertLineText(TextWriter& output, int& blankRun);
    void ConvertPieces(size_t rest, TextWriter& output, int& blankRun, bool continuesPiece);
    void ConvertLineFrom(size_t rest, TextWriter& output, int& blankRun);
    void ConvertLine(char* line, size_t length, bool goesOn, bool convertedAhead,
                     TextWriter& output, int& blankRun);
    std::span<char> EucLine(const char* line, size_t length, bool goesOn, TextWriter& output,
                            bool& utf8);
    void TakeUtf8Lines(TextWriter& output);
    size_t ContinueOpenTag();
    void ProcessPiece(TextWriter& output, int& blankRun, bool mayHoldAmpersand = true);
    void PassesOnPiece(bool decode, int& blankRun);
    std::string_view TableValue(std::string_view reference);
    void WriteWaiting(TextWriter& output);
    // The classic tag walk over the file's state, with the run's tag table and list options.
    ClassicTagWalk& TagWalk() { return m_tagWalk; }
    // The classic walk of m_line from `begin` to `end` (tags/TagWalk.h), with the screen's pump.
    // Forced inline, as the walk is inline in the line loop.
    [[gnu::always_inline]] size_t ConvertPieceFrom(size_t begin, size_t end, bool split,
                                                   bool startsPiece = true) {
        return TagWalk().ConvertPieceFrom(m_line, m_pieceOutput, begin, end, split, startsPiece,
                                          [this] { Pump(); });
    }
    // The classic walk's steps for a tag on its own, which the HTML switch's scanner takes too.
    void ActOnTag(const TagHead& head, PieceOutput& output) { TagWalk().ActOnTag(head, output); }
    void LookUpTag(const TagHead& head, PieceOutput& output) const {
        velmara::LookUpTag(m_options.m_tagTable, head, output);
    }
    // The HTML scanner's sink: what its text, tags and line joins become (HtmlLines.cpp).
    class HtmlOutput;
    void ConvertHtmlLine(TextWriter& output, int& blankRun, bool dropsLineFeed, bool goesOn);
    void EndHtmlFile(TextWriter& output, int& blankRun);
    static size_t WithoutZerosAndCtrlZ(std::span<char> line);
    // Puts a reference held back from the last piece at the start of the current one.
    void TakeHeldReference();
    // `from` is the text from the tag's "<" on, which holds its attributes.
    void ActOnHtmlTag(const TagHead& head, std::string_view name, bool closing,
                      std::string_view from, HtmlOutput& sink);
    // The bytes of a tag past its `from` (HtmlSink's TagRest): a tag whose attributes are read
    // waits for them up to its ">".
    void ActOnHtmlTagRest(std::string_view rest, bool ends, HtmlOutput& sink);
    // The user's replacement text for a tag (a value of the run's table that the delete table
    // does not give), with `bare` standing in for a head that the table does not hold.
    const std::string* UserText(const TagHead& head, const TagHead* bare) const;
    // The layout's settings for the file, from the run's options and the working code.
    void BeginLayout();
    // With the 禁則 wrap or aligned tables (m_laidLines): the piece's last line, its references
    // decoded, laid out in its place (HtmlOutput::EndLine); the table's held rows written
    // (HtmlOutput::EndTable).
    void LayLine(LineKind kind, bool lineEnds);
    void EndLaidTable();
    // A piece holds no unfinished line then: what it ends with waits for the next piece, so that
    // a line is decoded and wrapped whole. Past kMaxHeldLine bytes it is written as it stands.
    static constexpr size_t kMaxHeldLine = 64 * 1024;
    void HoldUnfinishedLine();
    void TakeHeldLine();
    // A value of the tables for a reference, and whether it is a default one (built in, or the
    // default entity table's), which HTML's own character replaces where the output holds it.
    struct ReferenceValue {
        std::string_view text;
        bool isDefault = false;
    };
    ReferenceValue ClassicReferenceValue(std::string_view reference);
    bool OutputHolds(const ReferencedCharacters& characters) const;
    void WriteReferencedCharacters(const ReferencedCharacters& characters, std::string& out) const;
    void WriteReferencedCharacter(char32_t c, std::string& out) const;
    size_t DecodeHtmlReference(std::string_view text, size_t amp, std::string& out);
    void DecodeHtmlReferencesInto(std::string_view text, std::string& out);

    // A line converted from EUC-JP, with room for the pass's last block and for reads past it.
    std::unique_ptr<char[]> m_eucLine;
    // The text of the line being converted; pieces are ranges of it.
    LineText m_line;
    // The converted text of the current piece and of those that wait to be written: cleared for
    // every file, kept so that its room is not allocated again.
    PieceOutput m_pieceOutput;
    // The same text when a pass works on it after the tags (references, blanks, wrap).
    std::string m_outputBuffer;
    // Scratch space of DecodeReferences in place, kept to avoid an allocation per call.
    std::string m_decodeBuffer;
    // An entity-table key that needs a "+" after the reference.
    std::string m_entityKey;
    // The table's values met in the file being converted.
    ReferenceCache m_referenceCache;
    // A reference in its own spelling, looked up in the tables (the HTML switch).
    std::string m_ownReference;
    // The HTML switch's scanner, over the file's m_html.scan, and its reading layout, over the
    // file's m_html.layout, with its settings for the file and the list mark in the working code.
    HtmlScanner m_htmlScanner{m_file.m_html.scan};
    FlowOptions m_flowOptions;
    std::string m_listMark;
    // <HR>'s rule in the working code.
    std::string m_rule;
    BlockFlow m_flow{m_file.m_html.layout, m_flowOptions};
    // The wrap and the aligned tables of the file, when either is on; the unfinished line a
    // piece ended with; a line decoded, and the lines laid out of it.
    std::optional<LaidLines> m_laidLines;
    std::string m_heldLine;
    std::string m_laidLine;
    std::string m_laidText;
    // The reader and writer stages of the file's input and output codes.
    CodeStages m_codeStages;
    std::function<void(const char*)> m_inputCodeNamer;
    // For a file read as UTF-8, the tag table's values made UTF-8 (when any is not ASCII); the
    // run's table waits here meanwhile.
    TagTable m_otherTagTable;
};

}  // namespace velmara
