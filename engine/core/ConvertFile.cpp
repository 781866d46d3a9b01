// The line loop of a conversion: reading, the code passes, the continuation of a tag left open
// by the previous line, the split at line-break tags, and the passes over each piece.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "FileError.h"
#include "Flags.h"
#include "codes/EucToUtf8.h"
#include "codes/JapaneseCodes.h"
#include "core/ConversionEngine.h"
#include "core/PieceStep.h"
#include "tags/TextLayout.h"
#include "walk/StretchWalk.h"

namespace velmara {

static_assert(TextReader::kReadAhead >= LineText::kReadAhead);

namespace {

// After a line with a byte that reading changes (a zero byte, a lone CR), which the walk over
// whole lines leaves, this many lines go one by one before it is tried again, so that a file full
// of such lines (UTF-16 text, say) is not looked at twice.
constexpr int kLinesBeforeRetry = 16;

}  // namespace

ConversionEngine::ConversionEngine(ReferenceTable& references, ConversionScreen* screen)
    : m_references(references),
      m_screen(screen != nullptr ? screen : &m_ownScreen),
      m_eucLine(new char[kMaxLineBytes + ByteBlock::kSize + LineText::kReadAhead]) {
    m_outputBuffer.reserve(7000);
}

ConvertOutcome ConversionEngine::ConvertFile(std::string inputPath, std::string outputPath,
                                             const FileSettings& file, OutputPlacing placing,
                                             bool sourceTime) {
    int error = 0;
    auto input = TextReader::Open(inputPath, &error);
    if (!input) return {ConvertResult::kSourceNotOpened, error};
    if (placing == OutputPlacing::kReplace && input->IsFile(outputPath))
        return {ConvertResult::kOutputTaken, 0};
    auto output = TextWriter::Create(outputPath, placing, &error);
    if (!output) {
        const bool taken = placing == OutputPlacing::kNew && error == EEXIST;
        return {taken ? ConvertResult::kOutputTaken : ConvertResult::kOutputNotCreated,
                taken ? 0 : error};
    }
    try {
        const LinesEnd end = ConvertStream(file, *input, *output);
        if (end == LinesEnd::kStopped) {
            // A cut text never takes the place of what the name held: an output that replaces
            // is abandoned with its writer; a new one keeps what was written.
            if (placing == OutputPlacing::kNew) output->Close();
            return {ConvertResult::kStopped, 0};
        }
        // Only a whole output stands for the source: it takes the source's time before reading.
        if (sourceTime) output->StampTime(input->ModificationTime());
        output->Close();
    } catch (const FileError& failure) {
        // The output is abandoned with its writer: the name keeps what it held.
        const bool read = std::strcmp(failure.Operation(), "read") == 0;
        return {read ? ConvertResult::kReadError : ConvertResult::kWriteError, failure.Error()};
    }
    return {ConvertResult::kConverted, 0, input->InputSize(), output->BytesWritten()};
}

LinesEnd ConversionEngine::ConvertStream(const FileSettings& file, TextReader& input,
                                         TextWriter& output) {
    struct FileEnd {
        ConversionEngine& engine;
        ~FileEnd() { engine.CloseStream(); }
    } fileEnd{*this};
    BeginStream(file, input, output);
    const LinesEnd end = ContinueStream(input, output);
    EndStream(output);
    return end;
}

void ConversionEngine::BeginStream(const FileSettings& file, TextReader& input,
                                   TextWriter& output) {
    m_file = FileState{};
    m_file.m_bEuc2Sjis = file.euc2Sjis;
    m_file.m_bCharCodeConv = file.charCodeConv;
    m_file.m_pump = m_screen->Pumps() ? m_screen : nullptr;
    if (m_options.m_bHtml) {
        m_file.m_bDefaultEntityTable = !m_references.Present();
        input.TakeCtrlZAsText();
    }
    // One file is converted with one state of the entity table: a change another process makes
    // meanwhile applies from the next file on. Within it a reference's value can be kept for the
    // rest of the file.
    m_references.BeginFile();
    m_referenceCache.Begin();
    m_streamOpen = true;
    m_pieceOutput.Clear();
    // The reader stage: the file's code, and from it the code passes or the working UTF-8.
    CodeOptions codes = CodeOptionsOf(file);
    codes.utf8WorkingForUtf8Output = m_options.m_bHtml;
    const FileCode code = m_codeStages.Begin(codes, input, output);
    m_file.m_bLinesToUtf8 = code.linesToUtf8;
    if (code.decidesPasses) {
        m_file.m_bEuc2Sjis = code.euc2Sjis;
        m_file.m_bCharCodeConv = code.charCodeConv;
    }
    if (code.found && m_inputCodeNamer) m_inputCodeNamer(InputCodeName(*code.found));
    m_heldLine.clear();
    m_laidLines.reset();
    if (m_options.m_bHtml) BeginLayout();
    m_file.m_codeUndecided = code.undecided;
    // Tags' values are inserted in the working code: for UTF-8, the table's Shift-JIS values
    // are converted for the file, and the run's table is back after it (CloseStream).
    if (code.utf8Working && m_options.m_tagTable.ValuesHoldEightBitBytes()) {
        TakeUtf8TagTable();
        m_swappedTable = true;
    }
    // Where the EUC pass can convert many lines at once, the reader has it convert them ahead.
    if (m_file.m_bEuc2Sjis && m_options.m_eucKernel.convertLinesAhead != nullptr)
        input.ConvertAhead(m_options.m_eucKernel.convertLinesAhead);
    // While the code is undecided every line is looked at on its own.
    m_loop = LineLoop{TakesPlainLines() && !code.undecided};
}

// Converted text waits in m_pieceOutput and reaches the writer in batches: at every way out, a
// read error included, what waits is written, so the output is what it would be if each piece
// had been written at once.
LinesEnd ConversionEngine::ContinueStream(TextReader& input, TextWriter& output) {
    try {
        return ConvertLines(input, output);
    } catch (...) {
        try {
            WriteWaiting(output);
        } catch (const FileError&) {
            // The first error is the one to report.
        }
        throw;
    }
}

void ConversionEngine::EndStream(TextWriter& output) {
    // A file that told nothing to its end was read as Shift-JIS.
    if (m_file.m_codeUndecided && m_inputCodeNamer)
        m_inputCodeNamer(InputCodeName(InputCode::Sjis));
    m_file.m_codeUndecided = false;
    WriteWaiting(output);
    m_codeStages.Finish(output);
}

void ConversionEngine::CloseStream() {
    if (m_swappedTable) std::swap(m_options.m_tagTable, m_otherTagTable);
    m_swappedTable = false;
    if (!m_streamOpen) return;
    m_streamOpen = false;
    m_referenceCache.End();
    m_references.EndFile();
}

void ConversionEngine::TakeUtf8TagTable() {
    m_otherTagTable = m_options.m_tagTable.WithValues(
        [this](std::string_view value) { return m_codeStages.FromProfile(value); });
    std::swap(m_options.m_tagTable, m_otherTagTable);
}

// Goes on from where the last call left the loop, as long as the reader may take a line.
LinesEnd ConversionEngine::ConvertLines(TextReader& input, TextWriter& output) {
    int& blankRun = m_file.m_nBlankRun;
    // Where no line needs a step of its own, whole lines are converted in one walk; the lines it
    // leaves come here one by one.
    bool plain = m_loop.plain;
    bool atLineStart = m_loop.atLineStart;
    int lineByLine = m_loop.lineByLine;
    // The walk at this line start was done before the loop last waited for input.
    bool walked = m_loop.walked;
    // Asked once: whether more bytes may be fed changes only between two calls.
    const bool mayWait = !input.NeverWaits();
    for (;;) {
        if (plain && atLineStart && !walked) {
            if (lineByLine > 0) {
                --lineByLine;
            } else {
                const PlainLines lines = ConvertPlainLines(input, output, blankRun);
                if (lines.stopped) return LinesEnd::kStopped;
                if (lines.leftUnreadByte) lineByLine = kLinesBeforeRetry;
            }
        }
        walked = false;
        // While the code is undecided, a line is taken with the input that may decide it.
        if (mayWait &&
            !input.MayReadLine(m_file.m_codeUndecided ? kInputCodePrefixBytes / 2 + kMaxLineBytes
                                                      : kMaxLineBytes)) {
            m_loop.atLineStart = atLineStart;
            m_loop.lineByLine = lineByLine;
            m_loop.walked = plain && atLineStart;
            return LinesEnd::kWaitsForInput;
        }
        const std::span<char> raw = input.ReadLine(kMaxLineBytes);
        if (raw.empty()) break;
        atLineStart = raw.back() == '\n';
        Pump();
        if (StopRequested()) return LinesEnd::kStopped;
        // A line longer than a piece goes on in the next one.
        const bool goesOn = raw.size() == kMaxLineBytes && raw.back() != '\n';
        size_t length = input.LengthBeforeZero();  // a zero byte ends the line's text
        // ... but for HTML, which leaves zero bytes and Ctrl-Z out and reads on.
        const bool cut = length < raw.size() && !m_options.m_bHtml;
        if (length < raw.size() && m_options.m_bHtml) length = WithoutZerosAndCtrlZ(raw);
        if (length == 0) {
            // An empty line converts to nothing. After a piece that ended inside an EUC
            // character, the byte held back for it has no second byte here: it goes no further,
            // where it would have joined the next line's first byte.
            m_file.m_eucCarry.clear();
            if (input.AtEnd()) break;
            continue;
        }
        char* line = raw.data();
        if (m_file.m_codeUndecided) {
            line = LookAtCode(raw, input, output);
            plain = m_loop.plain;
        }
        ConvertLine(line, length, goesOn && !cut, input.LastLineConverted(), output, blankRun);
        plain = m_loop.plain;  // a line may have ended the walk over whole lines (TakeUtf8Lines)
        if (StopRequested()) return LinesEnd::kStopped;
    }
    if (m_options.m_bHtml) EndHtmlFile(output, blankRun);
    return LinesEnd::kEnded;
}

// Moves the line's bytes together over its zero bytes and Ctrl-Z; returns how many are left.
size_t ConversionEngine::WithoutZerosAndCtrlZ(std::span<char> line) {
    return static_cast<size_t>(
        std::remove_if(line.begin(), line.end(), [](char c) { return c == '\0' || c == 0x1A; }) -
        line.begin());
}

// A long line comes in pieces of kMaxLineBytes, and a cut may fall inside an EUC character (two
// bytes, three after 0x8F). Its first bytes are then held back and put before the next piece, so
// the character is converted whole instead of the rest of the line turning into wrong kanji.
// Returns the piece in Shift-JIS, or, with `utf8` set, in UTF-8: with UTF-8 output a piece that
// holds a three-byte code whose character code page 932 lacks goes to UTF-8 at once, keeping the
// character, and the file's working code is UTF-8 from there on.
std::span<char> ConversionEngine::EucLine(const char* line, size_t length, bool goesOn,
                                          TextWriter& output, bool& utf8) {
    if (!m_file.m_eucCarry.empty()) {
        m_file.m_eucCarry.append(line, length);
        length = m_file.m_eucCarry.size();
        m_file.m_eucCarry.append(LineText::kReadAhead, '\0');  // the pass reads whole blocks
        line = m_file.m_eucCarry.data();
    }
    const size_t cut = goesOn ? EucCharacterCutAtEnd(line, length) : 0;
    const std::string heldBack(line + length - cut, cut);  // read before the carry changes
    const std::string_view text(line, length - cut);
    // The JIS pass after this one reads Shift-JIS only.
    utf8 = m_codeStages.Utf8Output() && !m_file.m_bCharCodeConv && HoldsJisX0212OutsideCp932(text);
    std::span<char> converted;
    if (utf8) {
        if (!m_file.m_bLinesToUtf8) TakeUtf8Lines(output);
        converted = m_codeStages.EucLineInUtf8(text, goesOn);
    } else {
        converted = {m_eucLine.get(),
                     m_options.m_eucKernel.convert(text.data(), text.size(), m_eucLine.get())};
    }
    m_file.m_eucCarry = heldBack;
    return converted;
}

// A file of Shift-JIS working bytes written in UTF-8 goes on in UTF-8 working bytes from the
// line about to be converted: what the lines before wrote goes out in their code, and from here
// the lines, the tags' values and the references' values are UTF-8, as for a file read so.
void ConversionEngine::TakeUtf8Lines(TextWriter& output) {
    WriteWaiting(output);
    m_codeStages.TakeUtf8Lines(output);
    m_file.m_bLinesToUtf8 = true;
    m_referenceCache.End();  // the values kept were Shift-JIS
    m_referenceCache.Begin();
    if (!m_swappedTable && m_options.m_tagTable.ValuesHoldEightBitBytes()) {
        TakeUtf8TagTable();
        m_swappedTable = true;
    }
    // The walk over whole lines writes the reader's Shift-JIS as it stands.
    m_loop.plain = false;
}

// Hands the waiting text to the writer. It is taken out first, so that a write error does not
// leave it to be written again.
void ConversionEngine::WriteWaiting(TextWriter& output) {
    const std::string_view waiting = m_pieceOutput.Waiting();
    m_pieceOutput.Clear();
    m_codeStages.Write(waiting, output);
}

// Inline in ConvertLines, which calls it for every line: the cost of a call is a good part of a
// short line's. Forced, as the compiler would not inline it with the tag walk inline in it.
[[gnu::always_inline]] inline void ConversionEngine::ConvertLine(char* line, size_t length,
                                                                 bool goesOn, bool convertedAhead,
                                                                 TextWriter& output,
                                                                 int& blankRun) {
    // The EUC pass, unless the reader converted the line ahead: into a buffer of the engine's,
    // for the pass stores blocks.
    bool inUtf8 = false;
    if (m_file.m_bEuc2Sjis && !convertedAhead) {
        // A line with nothing carried to it or from it, the usual one, needs no call on the way;
        // with UTF-8 output, nor one without 0x8F (lines converted ahead have none).
        if (goesOn || !m_file.m_eucCarry.empty() ||
            (m_codeStages.Utf8Output() && std::memchr(line, kEucJisX0212, length) != nullptr)) {
            const std::span<char> converted = EucLine(line, length, goesOn, output, inUtf8);
            line = converted.data();
            length = converted.size();
        } else {
            length = m_options.m_eucKernel.convert(line, length, m_eucLine.get());
            line = m_eucLine.get();
        }
    }
    if (m_file.m_bCharCodeConv) length = JisToSjis(line, length);
    // Lines made UTF-8 (the HTML switch with UTF-8 output, or UTF-8 output from the first EUC
    // line that needs it), after the code passes: the pieces are cut where they are cut for
    // Shift-JIS output, and every rule below sees the same ASCII.
    if (m_file.m_bLinesToUtf8 && !inUtf8) {
        const std::span<char> utf8 = m_codeStages.LineInUtf8({line, length}, goesOn);
        line = utf8.data();
        length = utf8.size();
    }
    // By default the source's own line breaks are dropped; the output's come from tags. A line
    // holds at most one line feed, its last byte, and the code passes never move it earlier.
    const bool dropsLineFeed =
        !m_file.m_bInPre && !m_options.m_bTimeMode && length > 0 && line[length - 1] == '\n';
    if (dropsLineFeed) --length;
    m_line.Refer(line, length);  // the reader's bytes: readable kReadAhead past their end
    if (m_options.m_bHtml) {
        ConvertHtmlLine(output, blankRun, dropsLineFeed, goesOn);
        return;
    }
    ConvertLineText(output, blankRun);
}

// The tags and text of m_line: the continuation of a tag or comment left open by the previous
// line, the test for a line that starts a tag it does not close, and the pieces.
[[gnu::always_inline]] inline void ConversionEngine::ConvertLineText(TextWriter& output,
                                                                     int& blankRun) {
    const size_t end = m_line.Size();
    size_t rest = 0;
    if (m_file.m_bTagOpen) {
        rest = ContinueOpenTag();
    } else if (end > 0 && m_line.Data()[0] == '<' && m_line.NextClose(0, end) == end) {
        m_file.m_bTagOpen = true;  // a tag that goes on in the next line
        return;
    }
    ConvertPieces(rest, output, blankRun, false);
}

// Pieces end at each <BR or <br, whose "<" becomes the piece's closing line feed. The tag walk
// finds them: every "<" it passes is tested, inside tags and comments too, and a piece goes on
// after the first ">" past the break tag's "<BR". Converts the pieces of m_line from `rest` on;
// with `continuesPiece`, the first of them is the piece of m_pieceOutput begun before `rest`.
[[gnu::always_inline]] inline void ConversionEngine::ConvertPieces(size_t rest, TextWriter& output,
                                                                   int& blankRun,
                                                                   bool continuesPiece) {
    const size_t end = m_line.Size();
    bool startsPiece = !continuesPiece;
    while (rest < end) {
        const size_t pieceEnd = ConvertPieceFrom(rest, end, true, startsPiece);
        startsPiece = true;
        ProcessPiece(output, blankRun);
        if (pieceEnd == end) return;
        const size_t gt = m_line.NextClose(pieceEnd + 1, end);
        rest = gt < end ? gt + 1 : end;
    }
}

void ConversionEngine::ConvertLineFrom(size_t rest, TextWriter& output, int& blankRun) {
    if (rest == 0)
        ConvertLineText(output, blankRun);
    else
        ConvertPieces(rest, output, blankRun, true);
}

// Skips the rest of a tag or comment left open by the previous line: a comment ends at the
// line's first "->" if it has one, else (and any other tag) at its first ">". Returns where
// the line's text goes on, its end when the tag goes on past it.
size_t ConversionEngine::ContinueOpenTag() {
    const size_t end = m_line.Size();
    if (m_file.m_bInComment) {
        const size_t close = m_line.NextCommentEnd(0, end);
        if (close < end) {
            m_file.m_bInComment = false;
            m_file.m_bTagOpen = false;
            return close + 2;
        }
    }
    const size_t gt = m_line.NextClose(0, end);
    if (gt == end) return end;
    m_file.m_bTagOpen = false;
    return gt + 1;
}

// The passes after the tags work on a string of the piece alone; their result replaces the
// piece (nothing at all when the blank-line compression drops it).
void ConversionEngine::PassesOnPiece(bool decode, int& blankRun) {
    // The decoder reads the piece where it stands: nothing is added to m_pieceOutput meanwhile.
    if (decode) {
        DecodeReferencesInto(m_pieceOutput.Piece(), m_outputBuffer);
    } else {
        m_outputBuffer.assign(m_pieceOutput.Piece());
    }
    m_pieceOutput.DropPiece();
    // With the HTML switch the layout's line ends do both, line by line (HtmlOutput::EndLine).
    if (m_options.m_bDelSpace && !m_options.m_bHtml) RemoveTrailingBlanks(m_outputBuffer);
    if (m_options.m_bSucceedingLF && !m_options.m_bHtml &&
        DropsBlankLine(m_outputBuffer, blankRun, m_options.m_nSucceedingLF))
        return;
    if (m_options.m_bEnglishWrap)
        WrapColumns(m_outputBuffer, m_options.m_nWrapColumns, m_codeStages.Utf8Working(),
                    m_file.m_nWrapCarry);
    m_pieceOutput.StartPiece(0);
    m_pieceOutput.Append(m_outputBuffer);
}

void ConversionEngine::ConvertPiece(std::string_view piece, std::string& output) {
    m_line.Assign(piece);
    m_pieceOutput.Clear();
    m_file.m_pump = m_screen->Pumps() ? m_screen : nullptr;
    ConvertPieceFrom(0, m_line.Size(), false);
    output.assign(m_pieceOutput.Piece());
    m_pieceOutput.Clear();
}

}  // namespace velmara
