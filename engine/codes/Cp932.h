#pragma once
// Code page 932, the Shift-JIS of Japanese Windows: the character of a code and the code of a
// character. The tables are glibc iconv's (engine/Cp932Table.cpp, generated).

#include <cstdint>

#include "SjisText.h"

namespace velmara {

inline bool IsHalfWidthKatakana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

// The character of a two-byte code (a lead and a second byte as IsSjisLeadByte and IsSjisTrailByte
// accept), or 0 where the code holds none.
char32_t Cp932PairToUnicode(unsigned char lead, unsigned char trail);

// The code of each character of the Basic Multilingual Plane, indexed by its code point: a
// two-byte code as lead << 8 | second byte, a single byte as itself, 0 for a character code page
// 932 cannot hold (and for U+0000, which is the byte 0x00). A character with several codes gets
// the one Windows writes: the JIS X 0208 code, then the NEC row 13 code, then the IBM extension
// (0xFA to 0xFC), never the NEC-selected copy of the IBM extension (0xED, 0xEE). The same
// character read from EUC-JP or JIS by the program's own conversion gets the same code.
// Built on first use (thread-safe), 128 KB.
const uint16_t* Cp932CodesOfCharacters();

}  // namespace velmara
