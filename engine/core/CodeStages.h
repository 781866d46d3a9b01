#pragma once
// The codes around the line loop: the reader stage that decides each file's input code and
// gives the loop its working bytes, and the writer stage that turns them into the output code.
// The loop's tag, comment, reference and layout rules look only at ASCII bytes and pass every
// byte from 0x80 on through, so they work on UTF-8 as on Shift-JIS: the working bytes are
// Shift-JIS (from Shift-JIS as read, from EUC-JP and JIS through the loop's own passes) or UTF-8
// (from UTF-8 as read, from UTF-16 with a byte-order mark through a transcoder, and with
// utf8WorkingForUtf8Output from the Shift-JIS lines of the loop, LineInUtf8).
//
// With the "Extended" keys absent nothing changes: Shift-JIS working bytes written as they are,
// with CR LF. UTF-8 output is always valid UTF-8: UTF-8 working bytes are written with each
// broken sequence (a Shift-JIS part of a file read as UTF-8, say) as U+FFFD.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "TextFile.h"
#include "codes/EucToUtf8.h"
#include "codes/InputCode.h"
#include "codes/SjisToUtf8.h"
#include "codes/Utf16ToUtf8.h"
#include "codes/Utf8Mend.h"
#include "codes/Utf8ToSjis.h"

namespace velmara {

// "Extended"/"InputCode": kClassic leaves the code to "Euc2Sjis" and "CharCodeConv".
enum class InputChoice { kClassic, kAuto, kSjis, kEuc, kJis, kUtf8 };

struct CodeOptions {
    InputChoice input = InputChoice::kClassic;
    bool utf8Out = false;    // "OutputCode" "utf8"
    bool lineFeeds = false;  // "LineEnds" "lf"
    Unmappable unmappable = Unmappable::Geta;
    // With UTF-8 output, UTF-8 working bytes whatever the input code (the HTML switch, whose
    // references name any character): the loop's Shift-JIS lines, as the code passes leave
    // them, are made UTF-8 (LineInUtf8) and written as they are.
    bool utf8WorkingForUtf8Output = false;
};

// How one file is read, as the reader stage decided it.
struct FileCode {
    // Whether the input choice decides the EUC and JIS passes (else "Euc2Sjis" and
    // "CharCodeConv" do), and their switches then.
    bool decidesPasses = false;
    int euc2Sjis = 0;
    int charCodeConv = 0;
    bool utf8Working = false;
    // Whether the loop makes each of its Shift-JIS lines UTF-8 (LineInUtf8) after the code
    // passes: the input is Shift-JIS, EUC-JP or JIS and the working code UTF-8.
    bool linesToUtf8 = false;
    // With "auto": the code found, for the progress lines.
    std::optional<InputCode> found;
    // With "auto", when the file's first kInputCodePrefixBytes told nothing (ASCII, which every
    // code reads alike): its lines are read as Shift-JIS until one holds a byte above 0x7F or an
    // escape, where Further decides.
    bool undecided = false;
};

class CodeStages {
public:
    // Before the first line of a file: looks at its first bytes where the choice needs them,
    // sets the reader's decoder, drops a byte-order mark, and sets the writer's line ends and
    // the conversion of what Write is given.
    FileCode Begin(const CodeOptions& options, TextReader& input, TextWriter& output);
    // For a file Begin left undecided, after every Write of the lines before: the code that
    // `window` (the input from the start of a line on) tells, and the writer set for it; nothing
    // when it tells nothing, and the file stays as it is.
    std::optional<FileCode> Further(std::string_view window, TextWriter& output);
    // Writes working bytes in the output code.
    void Write(std::string_view text, TextWriter& output);
    // After the file's last Write: a character left unfinished is written as a broken one.
    void Finish(TextWriter& output);

    bool Utf8Working() const { return m_utf8Working; }
    bool Utf8Output() const { return m_utf8Output; }
    // Where the file's lines are made UTF-8: `sjis`, a piece of a line as the code passes leave
    // it, in UTF-8, followed by ByteBlock::kSize zero bytes that the loop's searches may read;
    // valid until the next call. A lead byte at the end of a piece that goes on (`goesOn`) waits
    // for the next piece, so a pair the piece's end cuts is one character; one at a line's end
    // is U+FFFD there, as the writer would make it.
    std::span<char> LineInUtf8(std::string_view sjis, bool goesOn);
    // The same for a piece of an EUC-JP line before the EUC pass (EucLineToUtf8): a three-byte
    // code whose character code page 932 lacks is that character, the rest as LineInUtf8 gives
    // the pass's Shift-JIS.
    std::span<char> EucLineInUtf8(std::string_view euc, bool goesOn);
    // For UTF-8 output of Shift-JIS working bytes, from the next Write on: the working code
    // becomes UTF-8, and the loop makes its lines UTF-8 (LineInUtf8, EucLineInUtf8). What was
    // written before is finished.
    void TakeUtf8Lines(TextWriter& output);
    // A Shift-JIS text of the profile (an entity table value) in the working code; valid until
    // the next Begin.
    std::string_view FromProfile(std::string_view sjis);

private:
    class Utf16Decoder : public InputDecoder {
    public:
        explicit Utf16Decoder(bool bigEndian) : m_transcoder(bigEndian) {}
        void Convert(std::string_view input, std::string& out) override {
            m_transcoder.Convert(input, out);
        }
        void Finish(std::string& out) override { m_transcoder.Finish(out); }

    private:
        Utf16ToUtf8 m_transcoder;
    };
    // kMendUtf8: UTF-8 working bytes to UTF-8, each broken sequence as U+FFFD.
    enum class Writing { kAsIs, kToUtf8, kToSjis, kMendUtf8 };
    // The file's reading and writing once its code is known.
    FileCode Take(InputCode code, TextWriter& output);

    CodeOptions m_options;

    bool m_utf8Working = false;
    bool m_utf8Output = false;
    Writing m_writing = Writing::kAsIs;
    std::optional<Utf16Decoder> m_decoder;
    std::optional<SjisToUtf8> m_toUtf8;
    SjisToUtf8 m_linesToUtf8;
    std::string m_utf8Line;
    std::optional<Utf8ToSjis> m_toSjis;
    std::optional<Utf8Mend> m_mend;
    std::string m_converted;
    std::unordered_map<std::string, std::string> m_profileTexts;
};

}  // namespace velmara
