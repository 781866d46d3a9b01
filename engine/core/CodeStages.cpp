/*
 * Settles a file's input and working codes, then turns working bytes into the output code through
 * one converter at a time. Begin and Further both end in Take, which picks that converter and
 * records it in m_writing; Write and Finish branch on m_writing, so the two must change together.
 * A converter can hold a cut character between writes, so Finish has to run before a converter is
 * replaced and after the last Write. Lines made UTF-8 for the loop go through m_linesToUtf8, whose
 * held bytes are separate from the writer's.
 */
#include "core/CodeStages.h"

#include "Ascii.h"
#include "ByteBlock.h"

namespace velmara {

FileCode CodeStages::Begin(const CodeOptions& options, TextReader& input, TextWriter& output) {
    m_options = options;
    m_profileTexts.clear();
    m_decoder.reset();
    InputCode code = InputCode::Sjis;
    bool undecided = false;
    switch (options.input) {
        case InputChoice::kClassic:
        case InputChoice::kSjis:
            break;
        case InputChoice::kEuc:
            code = InputCode::Euc;
            break;
        case InputChoice::kJis:
            code = InputCode::Jis;
            break;
        case InputChoice::kUtf8:
        case InputChoice::kAuto: {
            const std::string_view prefix = input.Peek(kInputCodePrefixBytes);
            if (options.input == InputChoice::kAuto) {
                const InputCodeFinding finding = FindInputCode(prefix);
                code = finding.code;
                // A prefix that told nothing but ended before the input did.
                undecided = finding.basis == InputCodeFinding::Basis::Fallback &&
                            prefix.size() >= kInputCodePrefixBytes;
            } else {
                // A UTF-16 byte-order mark is taken at its word (the finding's first rule): such a
                // file cannot be read as UTF-8.
                code =
                    ByteOrderMarkLength(prefix) == 2 ? FindInputCode(prefix).code : InputCode::Utf8;
            }
            // The mark's length counts bytes as the file holds them, two for UTF-16, so it is
            // dropped before the decoder below is attached.
            if (code == InputCode::Utf8 || code == InputCode::Utf16Le || code == InputCode::Utf16Be)
                input.DropFirst(ByteOrderMarkLength(prefix));
            break;
        }
    }
    if (code == InputCode::Utf16Le || code == InputCode::Utf16Be) {
        m_decoder.emplace(code == InputCode::Utf16Be);
        input.Decode(*m_decoder);
    }
    FileCode file = Take(code, output);
    // An ASCII file shorter than the prefix was seen whole, so it is not undecided and its
    // fallback code is reported here; a longer one leaves `found` empty until Further tells.
    if (options.input == InputChoice::kAuto && !undecided) file.found = code;
    file.undecided = undecided;
    return file;
}

std::optional<FileCode> CodeStages::Further(std::string_view window, TextWriter& output) {
    const InputCodeFinding finding = FindInputCodeFurther(window);
    // Leaving before Finish and Take keeps the writer's converter and what it holds, so a later
    // window can be tried.
    if (finding.basis == InputCodeFinding::Basis::Fallback) return std::nullopt;
    // What the Shift-JIS reading wrote is whole: ASCII and the values it put in.
    Finish(output);
    FileCode file = Take(finding.code, output);
    file.found = finding.code;
    return file;
}

FileCode CodeStages::Take(InputCode code, TextWriter& output) {
    const CodeOptions& options = m_options;
    FileCode file;
    file.decidesPasses = options.input != InputChoice::kClassic;
    file.euc2Sjis = code == InputCode::Euc ? 1 : 0;
    file.charCodeConv = code == InputCode::Jis ? 1 : 0;
    file.utf8Working =
        code == InputCode::Utf8 || code == InputCode::Utf16Le || code == InputCode::Utf16Be;
    // The code passes stay on beside this: EUC-JP input with both options set has euc2Sjis 1 and
    // linesToUtf8 true, so a line goes from EUC-JP to Shift-JIS to UTF-8 and the writer only mends
    // it.
    file.linesToUtf8 = !file.utf8Working && options.utf8Out && options.utf8WorkingForUtf8Output;
    if (file.linesToUtf8) {
        file.utf8Working = true;
        m_linesToUtf8 = SjisToUtf8{};
    }
    m_utf8Working = file.utf8Working;
    m_utf8Output = options.utf8Out;

    if (options.lineFeeds) output.KeepLineFeeds();
    m_toUtf8.reset();
    m_toSjis.reset();
    m_mend.reset();
    // Stays kAsIs only when neither the working code nor the output is UTF-8.
    m_writing = Writing::kAsIs;
    if (!m_utf8Working && options.utf8Out) {
        m_writing = Writing::kToUtf8;
        m_toUtf8.emplace();
    } else if (m_utf8Working && !options.utf8Out) {
        m_writing = Writing::kToSjis;
        m_toSjis.emplace(options.unmappable);
    } else if (m_utf8Working) {
        m_writing = Writing::kMendUtf8;
        m_mend.emplace();
    }
    return file;
}

void CodeStages::Write(std::string_view text, TextWriter& output) {
    if (m_writing == Writing::kAsIs) {
        output.Write(text);
        return;
    }
    m_converted.clear();
    if (m_writing == Writing::kToUtf8)
        m_toUtf8->Convert(text, m_converted);
    else if (m_writing == Writing::kToSjis)
        m_toSjis->Convert(text, m_converted);
    else
        m_mend->Convert(text, m_converted);
    output.Write(m_converted);
}

void CodeStages::Finish(TextWriter& output) {
    if (m_writing == Writing::kAsIs) return;
    m_converted.clear();
    if (m_writing == Writing::kToUtf8)
        m_toUtf8->Finish(m_converted);
    else if (m_writing == Writing::kToSjis)
        m_toSjis->Finish(m_converted);
    else
        m_mend->Finish(m_converted);
    output.Write(m_converted);
}

std::span<char> CodeStages::LineInUtf8(std::string_view sjis, bool goesOn) {
    m_utf8Line.clear();
    m_linesToUtf8.Convert(sjis, m_utf8Line);
    if (!goesOn) m_linesToUtf8.Finish(m_utf8Line);
    // Taken before the padding is added, so the span covers the text alone: 5 bytes of UTF-8 give
    // a span of 5 over a string of 5 + ByteBlock::kSize.
    const size_t size = m_utf8Line.size();
    m_utf8Line.append(ByteBlock::kSize, '\0');
    return {m_utf8Line.data(), size};
}

std::span<char> CodeStages::EucLineInUtf8(std::string_view euc, bool goesOn) {
    m_utf8Line.clear();
    EucLineToUtf8(euc, m_linesToUtf8, m_utf8Line);
    if (!goesOn) m_linesToUtf8.Finish(m_utf8Line);
    const size_t size = m_utf8Line.size();
    m_utf8Line.append(ByteBlock::kSize, '\0');
    return {m_utf8Line.data(), size};
}

void CodeStages::TakeUtf8Lines(TextWriter& output) {
    if (m_utf8Working || !m_utf8Output) return;
    // Must come before m_writing changes: Finish picks the converter by it, and here that is still
    // m_toUtf8, which may hold a lead byte.
    Finish(output);
    m_utf8Working = true;
    m_linesToUtf8 = SjisToUtf8{};
    m_toUtf8.reset();
    m_writing = Writing::kMendUtf8;
    m_mend.emplace();
}

std::string_view CodeStages::FromProfile(std::string_view sjis) {
    // Text returned here is the caller's own view and lives only as long as the caller's bytes.
    if (!m_utf8Working || IsAsciiText(sjis)) return sjis;
    // Map elements stay in place when the table grows, so views handed out earlier remain valid as
    // values are added.
    auto [at, added] = m_profileTexts.try_emplace(std::string(sjis));
    if (added) {
        // A converter of its own, as m_linesToUtf8 may be holding the lead byte of a line piece
        // that goes on.
        SjisToUtf8 converter;
        converter.Convert(sjis, at->second);
        converter.Finish(at->second);
    }
    return at->second;
}

}  // namespace velmara
