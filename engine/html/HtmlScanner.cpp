// The HTML scanner's states that call no sink, and its helpers that are not worth inlining: the
// tag state (called once a tag, its own loop), the comment state (its end may be cut by a
// piece's end), the end of a body (tested at a "</" in a body) and the bytes held back.

#include "html/HtmlScanner.h"

#include <algorithm>
#include <cstring>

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
        // ">": the tag ends; a script or style tag opens its body, an <SVG> or <MATH> that does
        // not close itself ("/>") foreign content.
        if (c == '>') {
            m_state.place =
                m_state.rawTextAfterTag != RawTextKind::kNone ? Place::kRawText : Place::kText;
            m_state.rawText = m_state.rawTextAfterTag;
            if (m_state.opensForeign && !(hit > 0 && text[hit - 1] == '/') &&
                m_state.foreignDepth < UINT16_MAX)
                ++m_state.foreignDepth;
            m_state.opensForeign = false;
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

// Comment state: up to the next "-->" or "--!>". The end begun at the last piece's end (or the
// comment's start, where ">" and "->" end it at once) is read on byte by byte, as HTML's comment
// states read it; at the end of a piece of a line that goes on, how far the end has come is kept
// for the next piece.
size_t HtmlScanner::CommentState(const char* text, size_t pos, size_t end, bool goesOn) {
    CommentMark& mark = m_state.commentMark;
    while (mark != CommentMark::kNone && pos < end) {
        const char c = text[pos];
        const bool ends = c == '>' && mark != CommentMark::kDash;
        if (ends) {
            mark = CommentMark::kNone;
            m_state.place = Place::kText;
            return pos + 1;
        }
        if (c == '-') {
            mark =
                mark == CommentMark::kStart || mark == CommentMark::kDashDashBang
                    ? (mark == CommentMark::kStart ? CommentMark::kStartDash : CommentMark::kDash)
                    : CommentMark::kDashDash;
        } else if (c == '!' && mark == CommentMark::kDashDash) {
            mark = CommentMark::kDashDashBang;
        } else {
            mark = CommentMark::kNone;  // the byte is the comment's text, read below
            break;
        }
        ++pos;
    }
    if (pos == end) {
        if (!goesOn) mark = CommentMark::kNone;
        return end;
    }
    const size_t gt = html_search::FindCommentEnd(text, pos, end);
    if (gt < end) {
        m_state.place = Place::kText;
        return gt + 1;
    }
    // A line break that follows is the comment's text; the next piece of a long line may end it.
    if (goesOn) {
        const auto endsWith = [&](std::string_view tail) {
            return end - pos >= tail.size() &&
                   std::memcmp(text + end - tail.size(), tail.data(), tail.size()) == 0;
        };
        mark = endsWith("--!")  ? CommentMark::kDashDashBang
               : endsWith("--") ? CommentMark::kDashDash
               : endsWith("-")  ? CommentMark::kDash
                                : CommentMark::kNone;
    }
    return end;
}

HtmlScanner::Mark HtmlScanner::Begins(const char* text, size_t at, size_t end,
                                      std::string_view mark, bool anyCase) {
    for (const char m : mark) {
        if (at == end) return Mark::kCut;
        const char c = anyCase && IsAsciiLetter(m) ? static_cast<char>(text[at] & ~0x20) : text[at];
        if (c != m) return Mark::kNo;
        ++at;
    }
    return Mark::kYes;
}

HtmlScanner::Mark HtmlScanner::EndsRawText(const char* text, size_t lt, size_t end,
                                           RawTextKind kind, bool goesOn) {
    std::string_view endTag;
    switch (kind) {
        case RawTextKind::kScript:
            endTag = "</SCRIPT";
            break;
        case RawTextKind::kStyle:
            endTag = "</STYLE";
            break;
        case RawTextKind::kTemplate:
            endTag = "</TEMPLATE";
            break;
        case RawTextKind::kXmp:
            endTag = "</XMP";
            break;
        case RawTextKind::kTextarea:
            endTag = "</TEXTAREA";
            break;
        case RawTextKind::kTitle:
            endTag = "</TITLE";
            break;
        case RawTextKind::kNone:
        case RawTextKind::kPlaintext:
            return Mark::kNo;
    }
    const Mark begins = Begins(text, lt, end, endTag, true);
    if (begins == Mark::kNo) return Mark::kNo;
    if (begins == Mark::kCut) return goesOn ? Mark::kCut : Mark::kNo;
    const size_t at = lt + endTag.size();
    if (at == end) return goesOn ? Mark::kCut : Mark::kYes;
    return IsHtmlBlank(text[at]) || text[at] == '/' || text[at] == '>' ? Mark::kYes : Mark::kNo;
}

RawTextKind HtmlScanner::RawTextOpenedByName(std::string_view name, bool foreign) {
    const auto is = [name](std::string_view upper) {
        if (name.size() != upper.size()) return false;
        for (size_t i = 0; i < upper.size(); ++i) {
            if ((name[i] & ~0x20) != upper[i]) return false;
        }
        return true;
    };
    if (is("SCRIPT")) return RawTextKind::kScript;
    if (is("STYLE")) return RawTextKind::kStyle;
    // In <SVG> and <MATH> these names are elements like any other.
    if (foreign) return RawTextKind::kNone;
    if (is("TEMPLATE")) return RawTextKind::kTemplate;
    if (is("XMP")) return RawTextKind::kXmp;
    if (is("TEXTAREA")) return RawTextKind::kTextarea;
    if (is("TITLE")) return RawTextKind::kTitle;
    if (is("PLAINTEXT")) return RawTextKind::kPlaintext;
    return RawTextKind::kNone;
}

size_t HtmlScanner::Hold(const char* text, size_t from, size_t end) {
    static_assert(HtmlScanState::kHeldPadding >= kReadAhead);
    const size_t n = std::min(end - from, HtmlScanState::kMaxHeld);
    std::memcpy(m_state.held, text + from, n);
    std::memset(m_state.held + n, 0, kReadAhead);
    m_state.heldLength = static_cast<uint16_t>(n);
    return end;
}

std::string_view HtmlScanner::JoinHeld(const char* text, size_t end) {
    const size_t taken = std::min<size_t>(end, TagHead::kMaxLength + ByteBlock::kSize);
    m_join.assign(m_state.held, m_state.heldLength);
    m_join.append(text, taken);
    m_join.append(kReadAhead, '\0');
    return {m_join.data(), m_state.heldLength + taken};
}

}  // namespace velmara
