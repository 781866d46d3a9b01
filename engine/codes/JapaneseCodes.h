#pragma once
// Conversion of EUC-JP and 7-bit JIS lines into Shift-JIS, in place. Every unit written is at
// most as long as the unit read, so a line never grows. Invalid input ends the line where it
// stops making sense; nothing is read past the line's end.

#include <cstddef>

namespace velmara {

struct SjisPair {
    unsigned char first;
    unsigned char second;
};

// The Shift-JIS pair of a JIS X 0208 pair, or 0x00 0x00 when a byte is outside 0x21 to 0x7E.
SjisPair JisPairToSjis(unsigned char j1, unsigned char j2);

// Convert `length` bytes at `line` and return the new length. EucToSjis and EucToSjisInto are
// test entry points, with the chosen family's kernel: the engine converts through the kernel it
// holds (EucKernels.h).
size_t EucToSjis(char* line, size_t length);
// The same from `line` into `converted`, another buffer of length + 16 bytes. The pass reads
// and stores whole blocks of 16 bytes: `line` must be readable 16 bytes past its end, and the
// stores may reach past the result.
size_t EucToSjisInto(const char* line, size_t length, char* converted);
size_t JisToSjis(char* line, size_t length);

// Whether the last byte of `line` is the first byte of an EUC-JP character (a byte above 0x80
// whose second byte is missing), counting characters from the start of the line.
bool EndsInsideEucCharacter(const char* line, size_t length);

}  // namespace velmara
