// The line loop's step for today's HTML (the "Html" switch): a tolerant tag scanner whose state
// (HtmlState) goes on from line to line. "<" opens a tag only before an ASCII letter, "/", "!"
// or "?"; a quoted attribute value may hold ">" and line breaks; a comment runs from "<!--" to
// the next "-->"; script and style bodies are no text. Each tag is acted on where its "<" stands,
// as the rules' tag walk does (HtmlTags.cpp decides what it becomes), and the English line join
// puts a space where a dropped line break stood between two single-byte marks.

#include <algorithm>
#include <cstring>

#include "ByteBlock.h"
#include "core/ConversionEngine.h"
#include "core/PieceStep.h"

namespace velmara {

namespace {

using Place = HtmlState::Place;

// A piece has room for all of its line's text, which is copied in blocks (CopyText), and for
// the space of a line join and a "<" cut from the piece before.
constexpr size_t kPieceExtra = 2;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
// A single-byte letter, digit or punctuation mark: what the English line join stands between.
bool IsNarrowMark(char c) { return c > ' ' && c < 0x7F; }
bool IsLeadRange(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Whether the last character of `n` bytes of text that begin at a character's start is a
// single-byte mark: its last byte is one and is no second byte of a pair, which the bytes of the
// lead byte range before it tell (an odd run of them makes it a second byte).
bool EndsWithNarrowMark(const char* p, size_t n) {
    if (!IsNarrowMark(p[n - 1])) return false;
    size_t leads = 0;
    while (leads < n - 1 && IsLeadRange(static_cast<unsigned char>(p[n - 2 - leads]))) ++leads;
    return leads % 2 == 0;
}

// The first byte of [from, end) that `matches` finds in its 16-byte blocks, or `end`: the text
// can be read 16 bytes past `end` (the line's text, or the cut tag's buffer), and the next mark is
// mostly a block or two away, where a library call costs more than the search.
template <typename Matches>
size_t FindMarked(const char* text, size_t from, size_t end, Matches matches) {
    for (size_t at = from; at < end; at += ByteBlock::kSize) {
        if (const uint32_t hits = BitsBelow(matches(ByteBlock(text + at)), end - at))
            return at + FirstBit(hits);
    }
    return end;
}

size_t Find(const char* text, char c, size_t from, size_t end) {
    return FindMarked(text, from, end, [c](const ByteBlock& b) { return b.Matches(c); });
}

// The "-" of the first "-->" in [from, end), or `end`.
size_t FindCommentEnd(const char* text, size_t from, size_t end) {
    for (size_t gt = Find(text, '>', from, end); gt < end; gt = Find(text, '>', gt + 1, end)) {
        if (gt >= from + 2 && text[gt - 1] == '-' && text[gt - 2] == '-') return gt - 2;
    }
    return end;
}

// Whether the end tag of a body begins at `lt`: "</SCRIPT" or "</STYLE" in any case, then a
// blank, "/", ">" or the line's end.
bool EndsRawText(const char* text, size_t lt, size_t end, uint8_t rawText) {
    const std::string_view name = rawText == 1 ? "SCRIPT" : "STYLE";
    size_t at = lt + 2;
    if (end - at < name.size()) return false;
    for (const char c : name) {
        if ((text[at++] & ~0x20) != c) return false;
    }
    return at == end || IsHtmlBlank(text[at]) || text[at] == '/' || text[at] == '>';
}

}  // namespace

// Inside a tag from `pos`: up to its ">" or a quote that opens a value (one after an "=" and
// blanks, the "=" perhaps on an earlier line), by the marks of 16-byte blocks. Returns where the
// scan goes on.
size_t ConversionEngine::ReadInsideTag(const char* text, size_t pos, size_t end) {
    // Whether the last byte before `at` from `from` on that is no blank is an "=", or, when there
    // is none, what came before.
    const auto afterEquals = [text](size_t from, size_t at, bool before) {
        while (at > from && IsHtmlBlank(text[at - 1])) --at;
        return at > from ? text[at - 1] == '=' : before;
    };
    for (;;) {
        const size_t hit = FindMarked(text, pos, end, [](const ByteBlock& b) {
            return b.Matches('>') | b.MatchesEither('"', '\'');
        });
        if (hit == end) {
            m_file.m_html.valueNext = afterEquals(pos, end, m_file.m_html.valueNext);
            return end;
        }
        const char c = text[hit];
        if (c == '>') {
            m_file.m_html.place =
                m_file.m_html.rawTextAfterTag != 0 ? Place::kRawText : Place::kText;
            m_file.m_html.rawText = m_file.m_html.rawTextAfterTag;
            return hit + 1;
        }
        if (afterEquals(pos, hit, m_file.m_html.valueNext)) {
            m_file.m_html.place = Place::kQuoted;
            m_file.m_html.quote = c;
            m_file.m_html.valueNext = false;
            return hit + 1;
        }
        m_file.m_html.valueNext = false;  // a quote inside a name or an unquoted value
        pos = hit + 1;
    }
}

// Inline in the scanner, which calls it for every stretch of text.
[[gnu::always_inline]] inline void ConversionEngine::WriteHtmlText(const char* text, size_t n) {
    if (n == 0) return;
    if (m_file.m_html.joinPending) {
        if (m_file.m_html.lastWasNarrowMark && IsNarrowMark(text[0])) m_pieceOutput.Append(' ');
        m_file.m_html.joinPending = false;
    }
    m_pieceOutput.CopyText(text, n);
    m_file.m_html.lastWasNarrowMark = EndsWithNarrowMark(text, n);
}

// The tag whose "<" is at `lt` (an ASCII letter or "/" and a letter after it): acted on, then
// read up to its ">" from the byte after its "<". Returns where the scan goes on.
size_t ConversionEngine::StartHtmlTag(const char* text, size_t lt, size_t end, TextWriter& output,
                                      int& blankRun) {
    const bool closing = text[lt + 1] == '/';
    const size_t at = lt + 1;  // the name holds no quote that opens a value, nor a ">"
    m_file.m_html.place = Place::kTag;
    m_file.m_html.valueNext = false;
    m_file.m_html.rawTextAfterTag = 0;
    const size_t before = m_pieceOutput.Piece().size();
    if (BeginsBreakTag(text, lt, end)) {
        // A break tag ends the piece with its line feed, as it does in the rules' walk.
        m_pieceOutput.Append('\n');
        m_file.m_html.lastWasNarrowMark = false;
        m_file.m_html.joinPending = false;
        ProcessPiece(output, blankRun);
        m_pieceOutput.StartPiece(m_line.Size() + kPieceExtra);
        return at;
    }
    const TagHead head = TagHead::InPaddedText(text + lt, text + end);
    // The name, from the head: up to its delimiter or a "/" ("<br/>").
    const std::string_view rest = head.Text().substr(closing ? 2 : 1);
    size_t length = 0;
    while (length < rest.size() && rest[length] != '/' && !IsHeadDelimiter(rest[length])) ++length;
    const std::string_view name = rest.substr(0, length);
    Pump();
    ActOnHtmlTag(head, name, closing);
    Pump();
    if (m_pieceOutput.Piece().size() != before) {
        m_file.m_html.lastWasNarrowMark = false;
        m_file.m_html.joinPending = false;
    }
    return at;
}

// A "<" that ended the last piece of a long line: with the first bytes of this piece after it,
// in a text of its own, it opens what it opens there. Returns where this piece goes on.
size_t ConversionEngine::ContinueCutTag(TextWriter& output, int& blankRun) {
    const size_t end = m_line.Size();
    const size_t taken = std::min<size_t>(end, TagHead::kMaxLength + 16);
    m_htmlCut.assign(1, '<');
    m_htmlCut.append(m_line.Data(), taken);
    m_htmlCut.append(LineText::kReadAhead, '\0');
    const char* const text = m_htmlCut.data();
    const char next = text[1];
    if (next == '!' && end >= 2 && text[2] == '-' && text[3] == '-') {
        m_file.m_html.place = Place::kComment;
        return 1;  // the comment's end may follow its "--" at once ("<!-->")
    }
    if ((next == '/' && !(end >= 2 && IsAsciiLetter(text[2]))) || next == '!' || next == '?') {
        m_file.m_html.place = Place::kDeclaration;
        return 1;
    }
    if (!IsAsciiLetter(next) && next != '/') {
        m_file.m_html.place = Place::kText;
        WriteHtmlText(text, 1);  // the "<", from a buffer that can be read past it
        return 0;
    }
    return StartHtmlTag(text, 0, taken + 1, output, blankRun) - 1;
}

// A "<" that ended the file's last piece has nothing after it to open: it is text.
void ConversionEngine::EndHtmlFile(TextWriter& output, int& blankRun) {
    if (m_file.m_html.place != Place::kCutAfterLt) return;
    m_file.m_html.place = Place::kText;
    m_htmlCut.assign(1, '<');
    m_htmlCut.append(LineText::kReadAhead, '\0');  // the copy may read past the "<"
    m_pieceOutput.StartPiece(1 + kPieceExtra);
    WriteHtmlText(m_htmlCut.data(), 1);
    ProcessPiece(output, blankRun);
}

void ConversionEngine::ConvertHtmlLine(TextWriter& output, int& blankRun, bool dropsLineFeed,
                                       bool goesOn) {
    const char* const text = m_line.Data();
    const size_t end = m_line.Size();
    m_pieceOutput.StartPiece(end + kPieceExtra);
    size_t pos = 0;
    while (pos < end) {
        switch (m_file.m_html.place) {
            case Place::kCutAfterLt:  // only ever at a piece's start
                pos = ContinueCutTag(output, blankRun);
                break;
            case Place::kText: {
                const size_t lt = Find(text, '<', pos, end);
                if (lt + 1 == end && goesOn) {
                    // What the "<" opens is in the next piece.
                    WriteHtmlText(text + pos, lt - pos);
                    m_file.m_html.place = Place::kCutAfterLt;
                    pos = end;
                    break;
                }
                const char next = lt + 1 < end ? text[lt + 1] : '\0';
                const bool opens = IsAsciiLetter(next) || next == '/' || next == '!' || next == '?';
                if (lt == end || !opens) {
                    // A "<" that opens nothing is text.
                    const size_t stop = lt == end ? end : lt + 1;
                    WriteHtmlText(text + pos, stop - pos);
                    pos = stop;
                    break;
                }
                WriteHtmlText(text + pos, lt - pos);
                if (next == '!' && lt + 3 < end && text[lt + 2] == '-' && text[lt + 3] == '-') {
                    // "<!-->" and "<!--->" close at once, as HTML reads them.
                    const size_t close = FindCommentEnd(text, lt + 2, end);
                    m_file.m_html.place = close == end ? Place::kComment : Place::kText;
                    pos = close == end ? end : close + 3;
                } else if (next == '/' && !(lt + 2 < end && IsAsciiLetter(text[lt + 2]))) {
                    m_file.m_html.place = Place::kDeclaration;  // "</ x>", "</>": no tag, no text
                    pos = lt + 2;
                } else if (next == '!' || next == '?') {
                    m_file.m_html.place = Place::kDeclaration;  // <!DOCTYPE ...>, <?xml ...?>
                    pos = lt + 2;
                } else {
                    pos = StartHtmlTag(text, lt, end, output, blankRun);
                }
                break;
            }
            case Place::kTag:
                pos = ReadInsideTag(text, pos, end);
                break;
            case Place::kQuoted: {
                const size_t close = Find(text, m_file.m_html.quote, pos, end);
                if (close < end) m_file.m_html.place = Place::kTag;
                pos = close == end ? end : close + 1;
                break;
            }
            case Place::kComment: {
                const size_t close = FindCommentEnd(text, pos, end);
                if (close < end) m_file.m_html.place = Place::kText;
                pos = close == end ? end : close + 3;
                break;
            }
            case Place::kDeclaration: {
                const size_t gt = Find(text, '>', pos, end);
                if (gt < end) m_file.m_html.place = Place::kText;
                pos = gt == end ? end : gt + 1;
                break;
            }
            case Place::kRawText: {
                size_t lt = Find(text, '<', pos, end);
                while (lt < end && !(lt + 1 < end && text[lt + 1] == '/' &&
                                     EndsRawText(text, lt, end, m_file.m_html.rawText)))
                    lt = Find(text, '<', lt + 1, end);
                if (lt < end) {
                    m_file.m_html.place = Place::kText;
                    m_file.m_html.rawText = 0;
                }
                pos = lt;
                break;
            }
        }
    }
    ProcessPiece(output, blankRun);
    // Only a line break between two stretches of text joins them; one inside a tag, a comment or
    // a body does not.
    if (dropsLineFeed && m_file.m_html.place == Place::kText) m_file.m_html.joinPending = true;
}

}  // namespace velmara
