#pragma once
// The display columns of working text as a Japanese terminal counts them. In Shift-JIS (code page
// 932): ASCII and the half-width katakana take one column, every two-byte character two (the NEC
// and IBM extensions and the user-defined area among them). In UTF-8: East Asian Width W and F
// take two, A (ambiguous) two as well, as a Japanese terminal shows them and as the same
// character takes in Shift-JIS, combining marks and format characters (Mn, Me, Cf) none, every
// other character one. The widths come from the Unicode Character Database that Debian's
// unicode-data package holds, turned into a table at build time.

#include <cstddef>
#include <string_view>

namespace velmara {

// The code of the working text: the engine's Shift-JIS, or UTF-8 (a file read as UTF-8).
enum class TextCode { kShiftJis, kUtf8 };

// How a character stands among its neighbours, beside its width: Japanese text (East Asian
// Width W, F or H: a line may break before or after it), a character that belongs to the word
// it is in (Latin letters, digits, ambiguous-width symbols), or a mark that joins the character
// before it (no columns, never at a line's start).
enum class CharKind { kJapanese, kWord, kJoining };

// One character of working text.
struct TextChar {
    char32_t code;  // its code point; a byte that leads no character stands for itself
    size_t length;  // its bytes, at least one
    int columns;    // 0, 1 or 2
    CharKind kind;
};

// The character that starts at `at` (less than text.size()). A Shift-JIS lead byte without a
// second byte, and a UTF-8 byte that starts no character, are one character of one column.
TextChar CharAt(std::string_view text, size_t at, TextCode code);

// The columns of a whole text.
long DisplayColumns(std::string_view text, TextCode code);

}  // namespace velmara
