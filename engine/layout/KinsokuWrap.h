#pragma once
// A wrap of one line at a width in display columns with 禁則処理, for Shift-JIS and UTF-8 working
// text alike. A line may break
//   - at a run of spaces, which the break drops (Latin text breaks only there, so a word or a
//     number is never cut), and
//   - between two characters either of which is Japanese text (East Asian Width W, F or H),
// except that no line starts with a closing bracket, a small kana, a prolonged sound mark, an
// iteration mark, a voiced sound mark (゛゜ﾞﾟ, which belong to the kana before them) or a
// punctuation mark (、。，．・：；？！ and the half-width ｡｣､･ｰｧ-ｯ and ASCII ,.:;?!)]} among
// them), and none ends with an opening bracket (「『（［｛〔〈《【, ｢ and ASCII
// ([{). Where the next character would cross the width, the line ends at the last break before
// it, which pushes a character that may not end or start a line onto the next line with its
// neighbour. A unit no break divides that is wider than the width (a long word, a URL, a run
// of marks that may not start a line) is never cut: it stands whole on a line of its own.
// Memory is fixed: the wrap keeps offsets into the line, not copies of it.

#include <string>
#include <string_view>

#include "DisplayColumns.h"

namespace velmara {

// Whether a line may not start with `c`, or may not end with it.
bool MayNotStartLine(char32_t c);
bool MayNotEndLine(char32_t c);

class KinsokuWrap {
public:
    // Lines of at most `columns` display columns (none: 0 or less, the line as it is), the lines
    // after a line's first indented by `continuationIndent` spaces (at most half the width).
    KinsokuWrap(int columns, int continuationIndent, TextCode code);

    // Appends `line` (one line, without its line feed) to `out` as the lines of the wrap, each
    // ended by a line feed. Spaces the line starts or ends with stay as they are.
    void AppendWrapped(std::string_view line, std::string& out) const;

private:
    int m_columns;
    int m_indent;
    TextCode m_code;
};

}  // namespace velmara
