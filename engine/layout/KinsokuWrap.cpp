#include "KinsokuWrap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace velmara {

namespace {

// The characters no line starts with.
constexpr char32_t kNoLineStart[] = {
    U'!',  U')',  U',',  U'.',  U':',  U';',  U'?',  U']',  U'}',  U'、', U'。', U'〉',
    U'》', U'」', U'』', U'】', U'〕', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ',
    U'ゅ', U'ょ', U'ゎ', U'゛', U'゜', U'ゝ', U'ゞ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ',
    U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'・', U'ー', U'！', U'）', U'，',
    U'．', U'：', U'；', U'？', U'］', U'｝', U'｡',  U'｣',  U'､',  U'･',  U'ｧ',  U'ｨ',
    U'ｩ',  U'ｪ',  U'ｫ',  U'ｬ',  U'ｭ',  U'ｮ',  U'ｯ',  U'ｰ',  U'ﾞ',  U'ﾟ'};

// The characters no line ends with.
constexpr char32_t kNoLineEnd[] = {U'(',  U'[',  U'{',  U'〈', U'《', U'「', U'『',
                                   U'【', U'〔', U'（', U'［', U'｛', U'｢'};

// Every character of both lists is ASCII, or lies in U+3000 to U+30FF or U+FF00 to U+FFFF: one
// bit for each code point of those three blocks of 128 and 256 tells whether a list holds it.
constexpr bool MayBeListed(char32_t c) {
    return c < 0x80 || (c >= 0x3000 && c < 0x3100) || c >= 0xFF00;
}
static_assert(std::all_of(std::begin(kNoLineStart), std::end(kNoLineStart), MayBeListed));
static_assert(std::all_of(std::begin(kNoLineEnd), std::end(kNoLineEnd), MayBeListed));

// The bit of `c` among the 640 code points MayBeListed lets through (c must be one of them).
constexpr size_t BitOf(char32_t c) {
    if (c < 0x80) return c;
    if (c < 0x3100) return 0x80 + (c - 0x3000);
    return 0x180 + (c - 0xFF00);
}

using Bits = std::array<uint64_t, 10>;

template <size_t N>
constexpr Bits BitsOf(const char32_t (&list)[N]) {
    Bits bits{};
    for (char32_t c : list) bits[BitOf(c) / 64] |= uint64_t{1} << (BitOf(c) % 64);
    return bits;
}

constexpr Bits kNoLineStartBits = BitsOf(kNoLineStart);
constexpr Bits kNoLineEndBits = BitsOf(kNoLineEnd);

bool Listed(const Bits& bits, char32_t c) {
    if (!MayBeListed(c) || c > 0xFFFF) return false;
    return (bits[BitOf(c) / 64] >> (BitOf(c) % 64)) & 1;
}

// A place the current line may end: its text ends at `keepEnd` and the next line's starts at
// `nextBegin` (past the spaces the break drops); `columnsAt` is the line's columns up to
// nextBegin.
struct BreakPlace {
    size_t keepEnd = 0;
    size_t nextBegin = 0;
    long columnsAt = 0;
    bool found = false;
};

void AppendLine(std::string_view text, int indent, std::string& out) {
    out.append(static_cast<size_t>(indent), ' ');
    out.append(text);
    out.push_back('\n');
}

}  // namespace

bool MayNotStartLine(char32_t c) { return Listed(kNoLineStartBits, c); }

bool MayNotEndLine(char32_t c) { return Listed(kNoLineEndBits, c); }

KinsokuWrap::KinsokuWrap(int columns, int continuationIndent, TextCode code)
    : m_columns(columns),
      m_indent(std::clamp(continuationIndent, 0, std::max(columns, 0) / 2)),
      m_code(code) {}

void KinsokuWrap::AppendWrapped(std::string_view line, std::string& out) const {
    if (m_columns <= 0) {
        AppendLine(line, 0, out);
        return;
    }
    size_t lineBegin = 0;
    int indent = 0;        // the indent of the current line: none on the first
    long lineColumns = 0;  // the current line's columns up to `at`, its indent included
    BreakPlace place;
    // The character before `at` that is not a space or a joining mark, if any.
    bool havePrevious = false;
    CharKind previousKind = CharKind::kWord;
    bool previousMayNotEnd = false;
    // The run of spaces that ends at `at`, if any: where it starts, and the state before it.
    bool inSpaces = false;
    size_t spacesBegin = 0;

    for (size_t at = 0; at < line.size();) {
        if (line[at] == ' ') {
            if (!inSpaces) {
                inSpaces = true;
                spacesBegin = at;
            }
            // Spaces never push a line past the width: a break there drops them.
            ++lineColumns;
            ++at;
            continue;
        }
        const auto byte = static_cast<unsigned char>(line[at]);
        // ASCII, the most of Latin text, reads the same in both codes.
        const TextChar c =
            byte < 0x80 ? TextChar{byte, 1, 1, CharKind::kWord} : CharAt(line, at, m_code);
        if (c.kind != CharKind::kJoining && !MayNotStartLine(c.code)) {
            // A break before `c`: after the spaces, or between two characters one of which is
            // Japanese text; the line before it must hold something and may not end badly.
            const size_t keepEnd = inSpaces ? spacesBegin : at;
            const bool allowed =
                havePrevious && keepEnd > lineBegin && !previousMayNotEnd &&
                (inSpaces || previousKind == CharKind::kJapanese || c.kind == CharKind::kJapanese);
            if (allowed) place = {keepEnd, at, lineColumns, true};
        }
        inSpaces = false;
        if (lineColumns + c.columns > m_columns && place.found) {
            AppendLine(line.substr(lineBegin, place.keepEnd - lineBegin), indent, out);
            lineColumns = m_indent + (lineColumns - place.columnsAt);
            lineBegin = place.nextBegin;
            indent = m_indent;
            place.found = false;
        }
        lineColumns += c.columns;
        if (c.kind != CharKind::kJoining) {
            havePrevious = true;
            previousKind = c.kind;
            previousMayNotEnd = MayNotEndLine(c.code);
        }
        at += c.length;
    }
    AppendLine(line.substr(lineBegin), indent, out);
}

}  // namespace velmara
