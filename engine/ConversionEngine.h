#pragma once
// The conversion of one HTML file into one plain-text file, line by line.
//
// The engine's members are the conversion state of the main window, reset at the start of every
// file (inside <PRE> and the list nesting too), so that each file is converted as it would be
// alone. The run controller fills the option members and the tag table before the first file of
// a run. All numbers are kept in the 16-bit range.

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "CodeStages.h"
#include "ConvertOutcome.h"
#include "EntityCache.h"
#include "EucForms.h"
#include "LineText.h"
#include "PieceOutput.h"
#include "SettingsStore.h"
#include "TagHead.h"
#include "TagTable.h"
#include "TextFile.h"
#include "TextMarks.h"

namespace velmara {

class ConversionEngine {
public:
    // Source lines longer than this are converted in pieces of this many bytes.
    static constexpr size_t kMaxLineBytes = 2998;
    // Deepest list nesting with its own numbering; deeper levels share the last entry.
    static constexpr int kMaxListDepth = 50;
    // List indentation never grows past this many spaces.
    static constexpr int kMaxIndent = 5999;

    explicit ConversionEngine(SettingsStore& settings);
    virtual ~ConversionEngine() = default;

    // Converts the input file, a regular file, into the output file, which takes its name only
    // when it is written (TextWriter::Create with `placing`), and tells what became of it. With
    // kReplace, an output name that is the input file itself is taken (kOutputTaken).
    ConvertOutcome ConvertFile(std::string inputPath, std::string outputPath,
                               OutputPlacing placing = OutputPlacing::kReplace);
    // The same conversion between open streams, with the code options as they stand (the
    // command line's filter uses it after ReadCodeOptions). A read or write error throws
    // FileError.
    void ConvertStream(TextReader& input, TextWriter& output);
    // Reads the two code-conversion switches and the "Extended" codes and line ends, as
    // ConvertFile does for every file.
    void ReadCodeOptions();

    // Reads the layout options that a run takes from the profile at its start: blank-line
    // compression and list layout.
    void ReadLayoutOptions();
    // Prepares the conversion of a run's files: the tag table of the delete or replace mode with
    // the current group, trailing-blank removal, and a cleared stop request.
    void PrepareConversion();

    // Fills m_tagTable with the delete-mode entries.
    void BuildDeleteTable();
    // Fills m_tagTable with the delete-mode entries overridden by the group's replacements.
    void BuildReplaceTable(std::string_view group);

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
    // Breaks `text` at spaces so that lines hold m_nWrapColumns bytes, counting m_nWrapCarry.
    void WrapColumns(std::string& text);

    // Whether whole lines go through one walk, with the options as they stand: when it is not
    // turned off, the JIS pass is off, and the EUC pass is off or converts lines ahead (the walk
    // works on the bytes as read, or as the reader converted them).
    bool TakesPlainLines() const;

    // Run state and options, set by the run controller before the first file.
    // A signal handler may set it (Ctrl-C on the command line), hence sig_atomic_t.
    volatile std::sig_atomic_t m_bStop = 0;
    int m_bDelSpace = 0;
    int m_nIndentCols = 2;
    int m_bIndent = 0;
    int m_bNum = 0;
    int m_bSucceedingLF = 0;
    int m_nSucceedingLF = 3;
    int m_bEnglishWrap = 0;
    int m_nWrapColumns = 0;
    // The form of the EUC pass: the widest this processor runs (the tests set each in turn).
    EucForm m_eucForm;
    // The form that finds the marks of a walk over whole lines: the widest this processor runs
    // (the tests set each in turn).
    TextMarkForm m_marksForm;
    // Whole lines may go through one walk, which gives the bytes that converting them one by one
    // gives, faster (the tests turn it off to compare).
    bool m_bWalkWholeLines = true;
    // Read by the conversion directly; the main form binds them to its check boxes.
    int m_bConv2Norm = 0;
    int m_bTimeMode = 0;
    TagTable m_tagTable;
    // With "Extended"/"InputCode" "auto": called with the name of each file's code when it is
    // found, before the file's first line.
    std::function<void(const char* codeName)> m_onInputCode;

    // Conversion state, reset at the start of every file (the code switches read anew).
    int m_bInComment = 0;
    int m_bTagOpen = 0;
    int m_nWrapCarry = 0;
    int m_bEuc2Sjis = 0;
    int m_bCharCodeConv = 0;
    // A file that ends inside <PRE> or inside a list leaves them for no other file.
    int m_bInPre = 0;
    int m_nListDepth = 0;
    int m_listNextNumber[kMaxListDepth + 1] = {};
    int m_listNumbered[kMaxListDepth + 1] = {};

protected:
    SettingsStore& m_settings;

private:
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

    // A line converted from EUC-JP, with room for the pass's last block and for reads past it.
    std::unique_ptr<char[]> m_eucLine;
    // The first byte of an EUC character cut in two by the end of a piece, for the next piece.
    std::string m_eucCarry;
    // The text of the line being converted; pieces are ranges of it.
    LineText m_line;
    // The converted text of the current piece and of those that wait to be written.
    PieceOutput m_pieceOutput;
    // The same text when a pass works on it after the tags (entities, blanks, wrap).
    std::string m_outputBuffer;
    // Scratch space of DecodeEntities in place, kept to avoid an allocation per call.
    std::string m_decodeBuffer;
    // An entity-table key that needs a "+" after the reference.
    std::string m_entityKey;
    // The table's values met in the file being converted.
    EntityCache m_entityCache;
    // The input and output codes, read with the code switches, and the stages of the file.
    CodeOptions m_codeOptions;
    CodeStages m_codeStages;
    // For a file read as UTF-8, the tag table's values made UTF-8 (when any is not ASCII).
    TagTable m_otherTagTable;
};

}  // namespace velmara
