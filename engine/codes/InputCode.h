#pragma once
// The code a file is written in, found from its first bytes. Pure functions on bytes: the
// reader passes the file's first kInputCodePrefixBytes (or the whole file when it is shorter).

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmara {

enum class InputCode { Sjis, Euc, Jis, Utf8, Utf16Le, Utf16Be };

// How much of a file the finding looks at at once; a longer prefix is cut to this.
inline constexpr size_t kInputCodePrefixBytes = 64 * 1024;

struct InputCodeFinding {
    enum class Basis {
        ByteOrderMark,  // EF BB BF, FF FE or FE FF at the start
        Escapes,        // JIS escape sequences and no byte above 0x7F
        Bytes,          // the bytes read as each 8-bit code (a declaration may agree)
        Declaration,    // the head's META, where the bytes cannot decide
        Fallback,       // nothing tells: Shift-JIS
    };
    InputCode code;
    Basis basis;
};

// In this order: a byte-order mark; JIS escape sequences in text without 8-bit bytes; the bytes
// read as Shift-JIS (code page 932, half-width katakana and the Windows extensions included),
// EUC-JP and UTF-8, each scored by what the characters they give are (errors, hiragana, common
// kanji, rare rows, katakana marks after the letters that take them); the code the head's
// <meta charset> or http-equiv declaration names, taken only where its reading is free of errors
// and scores within a character of the best; otherwise the best reading. A prefix without any
// byte above 0x7F, escape sequence or declaration is Shift-JIS: the program's own code, and for
// ASCII every choice gives the same bytes. Ties go to UTF-8, then Shift-JIS, then EUC-JP.
InputCodeFinding FindInputCode(std::string_view prefix);
// The same for bytes further into a file whose first kInputCodePrefixBytes told nothing (the
// Fallback): from its first line that holds a byte above 0x7F or an escape, on. No byte-order
// mark and no head is looked for there; Fallback again when these bytes tell nothing either.
InputCodeFinding FindInputCodeFurther(std::string_view window);
inline InputCode DetectInputCode(std::string_view prefix) { return FindInputCode(prefix).code; }

// 3 for the UTF-8 byte-order mark, 2 for a UTF-16 one, else 0: the bytes the reader skips.
size_t ByteOrderMarkLength(std::string_view prefix);

// The code named by the first <meta> of the head that declares a charset ("Shift_JIS",
// "EUC-JP", "ISO-2022-JP", "UTF-8" and their aliases), if it is one of these. The head ends at
// "</head" or "<body".
std::optional<InputCode> DeclaredInputCode(std::string_view prefix);

// "Shift-JIS", "EUC-JP", "JIS", "UTF-8", "UTF-16LE", "UTF-16BE".
const char* InputCodeName(InputCode code);

}  // namespace velmara
