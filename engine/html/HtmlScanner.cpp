// The HTML scanner's states that call no sink, and its helpers that are not worth inlining: the
// tag state (called once a tag, its own loop), the comment state (its end may be cut by a
// piece's end), the script data states (a script body and its escapes), the end of a body (tested
// at a "</" in a body) and the bytes held back.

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

// Script data state: a script body up to its end tag or a "<!--", which opens its escape; other
// marks are no text. A mark cut by the end of a piece of a line that goes on is held back.
size_t HtmlScanner::ScriptDataState(const char* text, size_t pos, size_t end, bool goesOn) {
    for (size_t lt = html_search::Find(text, '<', pos, end); lt < end;
         lt = html_search::Find(text, '<', lt + 1, end)) {
        if (lt + 1 < end && text[lt + 1] != '/' && text[lt + 1] != '!') continue;
        const ScriptMark mark = ScriptMarkAt(text, lt, end, ScriptEscape::kNone, goesOn);
        if (mark == ScriptMark::kNone) continue;
        if (mark == ScriptMark::kCut) return Hold(text, lt, end);
        return TakeScriptMark(mark, lt);
    }
    return end;
}

// Script data escaped and double escaped states: after a "<!--", up to the "-->" that returns to
// script data, its "--" perhaps those of the "<!--" ("<!-->") or at the last piece's end. In the
// escape, "</script" ends the body and "<script" (then a blank, "/" or ">") opens the double
// escape, where "</script" ends the double escape instead. The dashes at the end of a piece of
// a line that goes on are kept for the next piece.
size_t HtmlScanner::ScriptEscapedState(const char* text, size_t pos, size_t end, bool goesOn) {
    uint8_t& dashes = m_state.scriptDashes;
    while (dashes != 0 && pos < end) {
        if (text[pos] == '-') {
            dashes = 2;
            ++pos;
            continue;
        }
        if (text[pos] == '>' && dashes == 2) {
            m_state.scriptEscape = ScriptEscape::kNone;
            dashes = 0;
            return pos + 1;
        }
        dashes = 0;
    }
    const ScriptEscape escape = m_state.scriptEscape;
    const auto find = [text, end](size_t from) {
        return html_search::FindMarked(
            text, from, end, [](const ByteBlock& b) { return b.MatchesEither('<', '>'); });
    };
    for (size_t hit = find(pos); hit < end; hit = find(hit + 1)) {
        if (text[hit] == '>') {
            if (hit >= pos + 2 && text[hit - 1] == '-' && text[hit - 2] == '-') {
                m_state.scriptEscape = ScriptEscape::kNone;
                return hit + 1;
            }
            continue;
        }
        const ScriptMark mark = ScriptMarkAt(text, hit, end, escape, goesOn);
        if (mark == ScriptMark::kNone) continue;
        if (mark == ScriptMark::kCut) return Hold(text, hit, end);
        return TakeScriptMark(mark, hit);
    }
    while (goesOn && dashes < 2 && end - pos > dashes && text[end - 1 - dashes] == '-') ++dashes;
    return end;
}

HtmlScanner::ScriptMark HtmlScanner::ScriptMarkAt(const char* text, size_t lt, size_t end,
                                                  ScriptEscape escape, bool goesOn) {
    const auto as = [](Mark mark, ScriptMark yes) {
        return mark == Mark::kYes ? yes : mark == Mark::kCut ? ScriptMark::kCut : ScriptMark::kNone;
    };
    const bool doubled = escape == ScriptEscape::kDoubleEscaped;
    const ScriptMark endTag = as(BeginsName(text, lt, end, "</SCRIPT", goesOn),
                                 doubled ? ScriptMark::kDoubleEscapeEnd : ScriptMark::kEndTag);
    if (endTag != ScriptMark::kNone || doubled) return endTag;
    if (escape == ScriptEscape::kEscaped)
        return as(BeginsName(text, lt, end, "<SCRIPT", goesOn), ScriptMark::kDoubleEscapeStart);
    const Mark comment = Begins(text, lt, end, "<!--", false);
    return as(comment == Mark::kCut && !goesOn ? Mark::kNo : comment, ScriptMark::kEscapeStart);
}

size_t HtmlScanner::TakeScriptMark(ScriptMark mark, size_t lt) {
    m_state.scriptDashes = 0;
    switch (mark) {
        case ScriptMark::kEscapeStart:
            m_state.scriptEscape = ScriptEscape::kEscaped;
            m_state.scriptDashes = 2;  // "<!-->" ends the escape at once
            return lt + 4;
        case ScriptMark::kDoubleEscapeStart:
            m_state.scriptEscape = ScriptEscape::kDoubleEscaped;
            return lt + 7;
        case ScriptMark::kDoubleEscapeEnd:
            m_state.scriptEscape = ScriptEscape::kEscaped;
            return lt + 8;
        case ScriptMark::kEndTag:
        case ScriptMark::kNone:
        case ScriptMark::kCut:
            break;
    }
    m_state.scriptEscape = ScriptEscape::kNone;
    m_state.place = Place::kText;
    m_state.rawText = RawTextKind::kNone;
    return lt;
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
    return BeginsName(text, lt, end, endTag, goesOn);
}

HtmlScanner::Mark HtmlScanner::BeginsName(const char* text, size_t lt, size_t end,
                                          std::string_view mark, bool goesOn) {
    const Mark begins = Begins(text, lt, end, mark, true);
    if (begins == Mark::kNo) return Mark::kNo;
    if (begins == Mark::kCut) return goesOn ? Mark::kCut : Mark::kNo;
    const size_t at = lt + mark.size();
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
