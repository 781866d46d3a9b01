#pragma once
// The EUC-JP pass of JapaneseCodes.h comes in two forms that give the same bytes: one that takes
// 16 bytes a step (SSE2, or plain loops without it) and runs everywhere, and one that takes 64
// (AVX-512) for processors that have it, which also converts many lines at once ahead of their
// reading. The engine holds the form it uses, by default the widest form the processor runs, which
// EucToSjisInto uses too; the tests and the fuzz targets run every one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "TextFile.h"

namespace velmara {

constexpr unsigned char kEucKatakana = 0x8E;
// The bytes of an EUC-JP pair: the lead byte and its second byte.
constexpr unsigned char kPairLow = 0xA1, kPairHigh = 0xFE;

// The lead bytes among the pair bytes `pairBytes` of a block that starts at a character: in a
// run of pair bytes, the first is a lead, the next its second byte, and so on. A run that starts
// at an even position has its leads at even positions, one that starts at an odd position at odd
// ones. Adding a run's first bit to the run carries through it and clears it, which takes the
// runs that start at even positions apart from the others.
template <typename Mask>
constexpr Mask EucLeads(Mask pairBytes) {
    constexpr auto kEven = static_cast<Mask>(0x5555555555555555);
    const Mask starts = pairBytes & ~(pairBytes << 1);
    return pairBytes & ((pairBytes + (starts & kEven)) ^ kEven);
}

// The 16-byte form, with EucToSjisInto's arguments and rules; the 64-byte form hands it the rest
// of a line that it does not take.
size_t EucToSjisBy16(const char* line, size_t length, char* converted);

struct EucForm {
    const char* name;
    size_t blockSize;
    bool needsAvx512;
    size_t (*convert)(const char* line, size_t length, char* converted);
    // The lines that it converts many at a time, for TextReader::ConvertAhead; nullptr when
    // the form converts each line on its own.
    TextReader::AheadConversion convertLinesAhead;
};

// Every form the program holds, the 16-byte one first, whether this processor runs it or not.
std::vector<EucForm> EucForms();
// The forms this processor runs, the 16-byte one first.
std::vector<EucForm> EucFormsHere();

}  // namespace velmara
