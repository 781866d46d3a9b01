// The line loop of a conversion: reading, the code passes, the continuation of a tag left open
// by the previous line, the split at line-break tags, and the passes over each piece.

#include <cstring>

#include "ConversionEngine.h"
#include "JapaneseCodes.h"
#include "MessagePump.h"
#include "ScanText.h"

namespace velmara {

namespace {

// The blank-line count stops one past the largest limit, so that even that limit is honoured
// and a very long run never wraps round to be written again.
constexpr int kMaxBlankRun = 32768;

std::string_view AfterFirst(std::string_view text, std::string_view mark, bool& found) {
    const size_t at = text.find(mark);
    found = at != std::string_view::npos;
    return found ? text.substr(at + mark.size()) : std::string_view{};
}

}  // namespace

ConversionEngine::ConversionEngine(SettingsStore& settings) : m_settings(settings) {
    m_outputBuffer.reserve(7000);
    m_indentString.reserve(kMaxIndent);
}

void ConversionEngine::ReadCodeOptions() {
    m_bEuc2Sjis = m_settings.GetInt(setting::kEuc2Sjis);
    m_bCharCodeConv = m_settings.GetInt(setting::kCharCodeConv);
}

void ConversionEngine::ConvertFile(std::string inputPath, std::string outputPath) {
    ReadCodeOptions();
    auto input = TextReader::Open(inputPath);
    if (!input) return;
    auto output = TextWriter::Create(outputPath);
    if (!output) return;
    ConvertStream(*input, *output);
    output->Close();
}

void ConversionEngine::ConvertStream(TextReader& input, TextWriter& output) {
    m_nWrapCarry = 0;
    m_bInComment = 0;
    m_bTagOpen = 0;
    int blankRun = 0;
    for (;;) {
        const std::span<char> raw = input.ReadLine(kMaxLineBytes);
        if (raw.empty()) break;
        PumpOneMessage();
        if (m_bStop == 1) return;
        // A zero byte ends the text of its line.
        size_t length = raw.size();
        if (const void* nul = std::memchr(raw.data(), '\0', length))
            length = static_cast<size_t>(static_cast<const char*>(nul) - raw.data());
        if (length == 0) {
            if (input.AtEnd()) break;
            continue;  // an empty line converts to nothing
        }
        ConvertLine(raw.data(), length, output, blankRun);
        if (m_bStop == 1) return;
    }
}

void ConversionEngine::ConvertLine(char* line, size_t length, TextWriter& output, int& blankRun) {
    if (m_bEuc2Sjis == 1) length = EucToSjis(line, length);
    if (m_bCharCodeConv == 1) length = JisToSjis(line, length);
    // By default the source's own line breaks are dropped; the output's come from tags. A line
    // holds at most one line feed, its last byte, and the code passes never move it earlier.
    if (m_bInPre != 1 && m_bTimeMode != 1 && length > 0 && line[length - 1] == '\n') --length;

    // Continuation: skip the rest of a tag or comment left open by the previous line.
    std::string_view text(line, length);
    if (m_bTagOpen == 1) {
        bool found = false;
        std::string_view after;
        if (m_bInComment == 1) {
            after = AfterFirst(text, "->", found);
            if (found) m_bInComment = 0;
        }
        if (!found) after = AfterFirst(text, ">", found);
        if (found) m_bTagOpen = 0;
        text = after;
    } else if (!text.empty() && text.front() == '<' &&
               FindByte(text, '>') == std::string_view::npos) {
        text = {};  // a tag that goes on in the next line
        m_bTagOpen = 1;
    }
    if (text.empty()) return;

    // Pieces end at each <BR or <br, whose "<" becomes the piece's closing line feed.
    char* rest = line + (text.data() - line);
    char* const end = rest + text.size();
    for (;;) {
        const std::string_view restText(rest, static_cast<size_t>(end - rest));
        const size_t at = FindBreakTag(restText);
        if (at == std::string_view::npos) {
            if (!restText.empty()) ProcessPiece(restText, output, blankRun);
            return;
        }
        rest[at] = '\n';
        const std::string_view piece(rest, at + 1);
        char* const gt = static_cast<char*>(std::memchr(rest + at + 2, '>', end - (rest + at + 2)));
        ProcessPiece(piece, output, blankRun);
        rest = gt ? gt + 1 : end;
    }
}

void ConversionEngine::ProcessPiece(std::string_view piece, TextWriter& output, int& blankRun) {
    ConvertPiece(piece, m_outputBuffer);
    if (m_bConv2Norm == 1) DecodeEntities(m_outputBuffer);
    if (m_bDelSpace == 1) RemoveTrailingBlanks(m_outputBuffer);
    if (m_bSucceedingLF == 1) {
        if (m_outputBuffer == "\n") {
            if (blankRun < kMaxBlankRun) ++blankRun;
            if (blankRun > m_nSucceedingLF) return;
        } else {
            blankRun = 0;
        }
    }
    if (m_bEnglishWrap == 1) WrapColumns(m_outputBuffer);
    output.Write(m_outputBuffer);
}

size_t ConversionEngine::FindBreakTag(std::string_view text) {
    for (size_t at = FindByte(text, '<'); at != std::string_view::npos;
         at = FindByte(text, '<', at + 1)) {
        if (at + 2 >= text.size()) break;
        const char b = text[at + 1], r = text[at + 2];
        if ((b == 'B' && r == 'R') || (b == 'b' && r == 'r')) return at;
    }
    return std::string_view::npos;
}

}  // namespace velmara
