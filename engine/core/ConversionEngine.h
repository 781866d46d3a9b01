#pragma once
// The conversion of one HTML file into one plain-text file, line by line.
//
// The engine holds the run's options (RunOptions, set before the first file of a run), the state
// of the file being converted (FileState, fresh for every file, so that each file is converted
// as it would be alone) and buffers kept from file to file so that they are not allocated again.
// All numbers are kept in the 16-bit range.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "SettingsStore.h"
#include "TextFile.h"
#include "core/CodeStages.h"
#include "core/ConversionScreen.h"
#include "core/ConvertOutcome.h"
#include "core/EntityCache.h"
#include "core/FileState.h"
#include "core/LineText.h"
#include "core/PieceOutput.h"
#include "core/RunOptions.h"
#include "html/HtmlScanner.h"
#include "tags/TagHead.h"
#include "tags/TagTable.h"

namespace velmara {

class ConversionEngine {
public:
    // Source lines longer than this are converted in pieces of this many bytes.
    static constexpr size_t kMaxLineBytes = 2998;
    static constexpr int kMaxListDepth = FileState::kMaxListDepth;
    // List indentation never grows past this many spaces.
    static constexpr int kMaxIndent = 5999;

    // The engine converts for `screen`, or, without one, for a screen of its own that has no pump
    // and stops only when asked through RequestStop.
    explicit ConversionEngine(SettingsStore& settings, ConversionScreen* screen = nullptr);
    virtual ~ConversionEngine() = default;

    // Converts the input file, a regular file, into the output file, which takes its name only
    // when it is written (TextWriter::Create with `placing`), and tells what became of it. With
    // kReplace, an output name that is the input file itself is taken (kOutputTaken).
    ConvertOutcome ConvertFile(std::string inputPath, std::string outputPath,
                               OutputPlacing placing = OutputPlacing::kReplace);
    // The same conversion between open streams, with the code switches read as it starts (the
    // command line's filter uses it). A read or write error throws FileError.
    void ConvertStream(TextReader& input, TextWriter& output);
    // With "Extended"/"InputCode" "auto": `named` is called with the name of each file's code
    // when it is found, before the file's first line (nullptr: nobody is told).
    void SetInputCodeNamer(std::function<void(const char* codeName)> named) {
        m_inputCodeNamer = std::move(named);
    }

    // The options every file of the run is converted with.
    void SetOptions(RunOptions options) { m_options = std::move(options); }
    const RunOptions& Options() const { return m_options; }
    // The form's 変換 and TIME switches, which the form may change while a run goes on (from the
    // pump, between lines): they apply from the next line on.
    void SetFormSwitches(int conv2Norm, int timeMode) {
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

    // Converts one piece of a line: text copied, tags removed or replaced, comment, <PRE> and
    // list state updated. The result replaces the contents of `output`. A test entry point: the
    // conversion walks the pieces of its lines where they stand.
    void ConvertPiece(std::string_view piece, std::string& output);
    // Decodes the character references of `text` in place. A test entry point: the conversion
    // decodes into a buffer of its own (DecodeEntitiesInto).
    void DecodeEntities(std::string& text);
    // Decodes the character references of `text` into `out`, which must not overlap it. 16
    // bytes past the end of `text` must be readable (the piece output has them).
    void DecodeEntitiesInto(std::string_view text, std::string& out);
    // Makes a trailing run of blanks and line feeds exactly one line feed.
    static void RemoveTrailingBlanks(std::string& text);
    // Breaks `text` at spaces so that lines hold the wrap's columns, counting the file's wrap
    // carry.
    void WrapColumns(std::string& text);

    // Whether whole lines go through one walk, with the options as they stand: when it is not
    // turned off, the HTML switch is off (its scanner is the line loop's), the JIS pass is off, and
    // the EUC pass is off or converts lines ahead (the walk works on the bytes as read, or as the
    // reader converted them).
    bool TakesPlainLines() const;

private:
    SettingsStore& m_settings;
    // The run's options and the file's state.
    RunOptions m_options;
    FileState m_file;
    // The screen of an engine given none, and the screen the engine converts for.
    ConversionScreen m_ownScreen;
    ConversionScreen* m_screen;

    // Converted text is handed to the writer in batches of about this size.
    static constexpr size_t kWriteBatch = 4096;
    // The marks of the text that a walk over whole lines goes by.
    struct WindowMarks;
    // The walk over the lines of one window, with what its steps share.
    class WindowWalk;
    // How a walk over whole lines ended: at a stop request, or at a line it leaves to the line
    // loop because reading changes a byte of it (else after the last whole line the reader
    // holds, or at a line that may be longer than a piece).
    struct PlainLines {
        bool stopped;
        bool leftUnreadByte;
    };

    // Lets the screen handle its pending events, when it has a pump.
    void Pump() {
        if (m_file.m_pump != nullptr) m_file.m_pump->PumpOneMessage();
    }
    // The code switches of a file, read as it starts: the rules' two and the "Extended" codes.
    struct CodeSwitches {
        int euc2Sjis;
        int charCodeConv;
        CodeOptions codes;
    };
    CodeSwitches ReadCodeSwitches();
    void ConvertStreamWith(const CodeSwitches& switches, TextReader& input, TextWriter& output);
    // For a file read as UTF-8: the tag table's values made UTF-8 for the file.
    void TakeUtf8TagTable();
    void ConvertLines(TextReader& input, TextWriter& output);
    PlainLines ConvertPlainLines(TextReader& input, TextWriter& output, int& blankRun);
    void ConvertLineText(TextWriter& output, int& blankRun);
    void ConvertPieces(size_t rest, TextWriter& output, int& blankRun, bool continuesPiece);
    void ConvertLineFrom(size_t rest, TextWriter& output, int& blankRun);
    void ConvertLine(char* line, size_t length, bool goesOn, bool convertedAhead,
                     TextWriter& output, int& blankRun);
    size_t EucLineToSjis(const char* line, size_t length, bool goesOn);
    size_t ContinueOpenTag();
    void ProcessPiece(TextWriter& output, int& blankRun, bool mayHoldAmpersand = true);
    void PassesOnPiece(bool decode, int& blankRun);
    bool DropsBlankLine(std::string_view text, int& blankRun) const;
    std::string_view TableValue(std::string_view reference);
    void WriteWaiting(TextWriter& output);
    size_t ConvertPieceFrom(size_t begin, size_t end, bool split, bool startsPiece = true);
    void ActOnTag(const TagHead& head, PieceOutput& output);
    void LookUpTag(const TagHead& head, PieceOutput& output) const;
    void ListItem(const TagHead& head, PieceOutput& output);
    int ListIndex(int depth) const;
    // The HTML scanner's sink: what its text, tags and line joins become (HtmlLines.cpp).
    class HtmlOutput;
    void ConvertHtmlLine(TextWriter& output, int& blankRun, bool dropsLineFeed, bool goesOn);
    void EndHtmlFile(TextWriter& output, int& blankRun);
    void ActOnHtmlTag(const TagHead& head, std::string_view name, bool closing);
    bool ProfileHoldsNoEntityTable();
    std::string_view RulesReferenceValue(std::string_view reference);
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
    // The same text when a pass works on it after the tags (entities, blanks, wrap).
    std::string m_outputBuffer;
    // Scratch space of DecodeEntities in place, kept to avoid an allocation per call.
    std::string m_decodeBuffer;
    // An entity-table key that needs a "+" after the reference.
    std::string m_entityKey;
    // The table's values met in the file being converted.
    EntityCache m_entityCache;
    // A reference in its own form, looked up in the tables (the HTML switch).
    std::string m_ownReference;
    // The HTML switch's scanner, over the file's m_html.scan.
    HtmlScanner m_htmlScanner{m_file.m_html.scan};
    // The reader and writer stages of the file's input and output codes.
    CodeStages m_codeStages;
    std::function<void(const char*)> m_inputCodeNamer;
    // For a file read as UTF-8, the tag table's values made UTF-8 (when any is not ASCII); the
    // run's table waits here meanwhile.
    TagTable m_otherTagTable;
};

}  // namespace velmara
