// The input code of a file whose first bytes told nothing, decided at its first line that holds
// a byte above 0x7F or an escape, however far into the file: the lines before are ASCII, which
// every code reads alike, and were read as Shift-JIS.

#include <algorithm>
#include <cstring>

#include "codes/InputCode.h"
#include "core/ConversionEngine.h"

namespace velmara {

namespace {

// Whether the line holds a byte above 0x7F or an ESC, which may tell a code.
bool MayTell(std::span<const char> line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) >= 0x80 || c == 0x1B) return true;
    return false;
}

}  // namespace

char* ConversionEngine::LookAtCode(std::span<char> line, TextReader& input, TextWriter& output) {
    // Lines that an earlier look covered tell nothing.
    if (m_file.m_codeQuietBytes >= line.size()) {
        m_file.m_codeQuietBytes -= line.size();
        return line.data();
    }
    m_file.m_codeQuietBytes = 0;
    if (!MayTell(line)) return line.data();

    // The line and the input after it, as much as a look at a file's start takes. The look
    // moves the reader's bytes, so the line goes on from a copy.
    std::string& look = m_file.m_codeLine;
    look.assign(line.data(), line.size());
    const std::string_view ahead = input.Ahead(kInputCodePrefixBytes);
    look.append(
        ahead.substr(0, kInputCodePrefixBytes - std::min(line.size(), kInputCodePrefixBytes)));
    const size_t looked = look.size();
    // What the lines before wrote goes out in the code they were written in.
    WriteWaiting(output);
    const std::optional<FileCode> code = m_codeStages.Further(look, output);
    look.resize(line.size());
    look.append(TextReader::kBufferedReadAhead, '\0');  // the passes read past the line
    if (!code) {
        m_file.m_codeQuietBytes = looked - line.size();
        return look.data();
    }
    m_file.m_codeUndecided = false;
    if (code->decidesPasses) {
        m_file.m_bEuc2Sjis = code->euc2Sjis;
        m_file.m_bCharCodeConv = code->charCodeConv;
    }
    if (code->found && m_inputCodeNamer) m_inputCodeNamer(InputCodeName(*code->found));
    // The references' values were kept in the code of the lines before.
    m_referenceCache.End();
    m_referenceCache.Begin();
    if (code->utf8Working && m_options.m_tagTable.ValuesHoldEightBitBytes()) {
        TakeUtf8TagTable();
        m_swappedTable = true;
    }
    // Lines are converted ahead from a line start only; within a line the EUC pass takes them
    // one by one to the file's end.
    const bool atLineStart = line.back() == '\n';
    const bool convertsAhead =
        m_file.m_bEuc2Sjis && m_options.m_eucKernel.convertLinesAhead != nullptr;
    if (convertsAhead && atLineStart) input.ConvertAhead(m_options.m_eucKernel.convertLinesAhead);
    m_loop.plain = TakesPlainLines() && (!convertsAhead || atLineStart);
    return look.data();
}

}  // namespace velmara
