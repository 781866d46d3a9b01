#pragma once
// Conversion of EUC-JP and 7-bit JIS lines into Shift-JIS, in place. Every unit written is at
// most as long as the unit read, so a line never grows. Invalid input ends the line where it
// stops making sense; nothing is read past the line's end.

#include <cstddef>
#include <cstdint>

namespace velmara {

struct SjisPair {
    unsigned char first;
    unsigned char second;
};

// The Shift-JIS pair of a JIS X 0208 pair, or 0x00 0x00 when a byte is outside 0x21 to 0x7E.
SjisPair JisPairToSjis(unsigned char j1, unsigned char j2);

// EUC-JP's three-byte codes: 0x8F, then two bytes 0xA1 to 0xFE of JIS X 0212.
inline constexpr unsigned char kEucJisX0212 = 0x8F;
// The code page 932 code (lead << 8 | second byte, or a single byte) of the character of the
// three-byte code 0x8F `second` `third` (both 0xA1 to 0xFE) as glibc's EUC-JP reads it, or 〓
// (0x81 0xAC) where code page 932 has no such character or the code holds none.
uint16_t JisX0212ToCp932(unsigned char second, unsigned char third);

// Convert `length` bytes at `line` and return the new length. EucToSjis and EucToSjisInto are
// test entry points, with the chosen family's kernel: the engine converts through the kernel it
// holds (EucKernels.h).
size_t EucToSjis(char* line, size_t length);
// The same from `line` into `converted`, another buffer of length + 16 bytes. The pass reads
// and stores whole blocks of 16 bytes: `line` must be readable 16 bytes past its end, and the
// stores may reach past the result.
size_t EucToSjisInto(const char* line, size_t length, char* converted);
size_t JisToSjis(char* line, size_t length);

// How many bytes at the end of `line` begin an EUC-JP character whose other bytes are missing
// (0, or 1 or 2 of a three-byte code, 1 of any other byte above 0x80), counting characters from
// the start of the line: a byte above 0x80 starts a character of two bytes, 0x8F one of three.
size_t EucCharacterCutAtEnd(const char* line, size_t length);

}  // namespace velmara
