// The HTML scanner's states that call no sink, and its helpers that are not worth inlining: the
// tag state (called once a tag, its own loop), the end of a body (tested at a "</" in a body) and
// the text of the cut-after-"<" state.

#include "html/HtmlScanner.h"

#include <algorithm>

namespace velmara {

using html_search::IsHtmlBlank;

// Tag state: up to the tag's ">" or a quote that opens a value (one after an "=" and blanks, the
// "=" perhaps in an earlier piece), by searches of 16-byte blocks.
size_t HtmlScanner::TagState(const char* text, size_t pos, size_t end) {
    // Whether the last byte before `at` from `from` on that is no blank is an "=", or, when there
    // is none, what came before.
    const auto afterEquals = [text](size_t from, size_t at, bool before) {
        while (at > from && IsHtmlBlank(text[at - 1])) --at;
        return at > from ? text[at - 1] == '=' : before;
    };
    for (;;) {
        const size_t hit = html_search::FindMarked(text, pos, end, [](const ByteBlock& b) {
            return b.Matches('>') | b.MatchesEither('"', '\'');
        });
        // The piece's end: the tag goes on in the next one.
        if (hit == end) {
            m_state.valueNext = afterEquals(pos, end, m_state.valueNext);
            return end;
        }
        const char c = text[hit];
        // ">": the tag ends; a script or style tag opens its body.
        if (c == '>') {
            m_state.place =
                m_state.rawTextAfterTag != RawTextKind::kNone ? Place::kRawText : Place::kText;
            m_state.rawText = m_state.rawTextAfterTag;
            return hit + 1;
        }
        // '"' or "'" after an "=": a quoted value.
        if (afterEquals(pos, hit, m_state.valueNext)) {
            m_state.place = Place::kQuoted;
            m_state.quote = c;
            m_state.valueNext = false;
            return hit + 1;
        }
        // Any other quote: part of a name or of an unquoted value.
        m_state.valueNext = false;
        pos = hit + 1;
    }
}

// "</SCRIPT" or "</STYLE" in any case, then a blank, "/", ">" or the piece's end.
bool HtmlScanner::EndsRawText(const char* text, size_t lt, size_t end, RawTextKind kind) {
    const std::string_view name = kind == RawTextKind::kScript ? "SCRIPT" : "STYLE";
    size_t at = lt + 2;
    if (end - at < name.size()) return false;
    for (const char c : name) {
        if ((text[at++] & ~0x20) != c) return false;
    }
    return at == end || IsHtmlBlank(text[at]) || text[at] == '/' || text[at] == '>';
}

std::string_view HtmlScanner::JoinCut(const char* text, size_t end) {
    const size_t taken = std::min<size_t>(end, TagHead::kMaxLength + ByteBlock::kSize);
    m_cut.assign(1, '<');
    m_cut.append(text, taken);
    m_cut.append(kReadAhead, '\0');
    return {m_cut.data(), taken + 1};
}

}  // namespace velmara
