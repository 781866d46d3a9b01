#pragma once
// The EUC-JP pass of JapaneseCodes.h comes in a kernel of each family (Kernels.h) that gives the
// same bytes: portable takes 16 bytes a step (SSE2, or plain loops without it; EucBy16.cpp), avx2
// 32 (EucBy32.cpp), avx512 64 (EucBy64.cpp); the avx2 and avx512 kernels also convert many lines
// at once ahead of their reading. The engine holds the kernel it uses, by default the chosen
// family's, which EucToSjisInto uses too; the tests and the fuzz targets run every one.

#include <cstddef>
#include <cstdint>
#include <span>

#include "Kernels.h"
#include "TextFile.h"

namespace velmara {

constexpr unsigned char kEucKatakana = 0x8E;
// The bytes of an EUC-JP pair: the lead byte and its second byte.
constexpr unsigned char kPairLow = 0xA1, kPairHigh = 0xFE;
constexpr bool IsEucPairByte(unsigned char c) { return c >= kPairLow && c <= kPairHigh; }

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

// One unit of EUC-JP at `in` (before `end`) into Shift-JIS at `out`, both moved past it: an
// ASCII byte, 0x80, a half-width katakana, a three-byte code (as JisX0212ToCp932 gives it), or a
// pair. Returns false, moving nothing, where the line ends: a lead byte without the bytes that
// follow it, or no EUC pair or three-byte code.
bool EucUnitToSjis(const unsigned char*& in, const unsigned char* end, unsigned char*& out);

// The portable kernel, with EucToSjisInto's arguments and its reading of EUC-JP; the wider
// kernels hand it the rest of a line that they do not take.
size_t EucToSjisBy16(const char* line, size_t length, char* converted);

#if defined(VELMARA_HAS_X86_KERNELS)
// The avx2 kernel (EucBy32.cpp) and the avx512 kernel (EucBy64.cpp), each with its conversion
// of lines ahead; run them only where RunsHere gives true for their family.
size_t EucToSjisBy32(const char* line, size_t length, char* converted);
TextReader::AheadLines EucLinesToSjisBy32(const char* text, size_t size, size_t maxLine,
                                          char* converted);
size_t EucToSjisBy64(const char* line, size_t length, char* converted);
TextReader::AheadLines EucLinesToSjisBy64(const char* text, size_t size, size_t maxLine,
                                          char* converted);
#endif

struct EucKernel {
    KernelFamily family;
    size_t blockSize;
    size_t (*convert)(const char* line, size_t length, char* converted);
    // The lines that it converts many at a time, for TextReader::ConvertAhead; nullptr when
    // the kernel converts each line on its own.
    TextReader::AheadConversion convertLinesAhead;
};

// Every kernel this build holds, widest first, whether this processor runs it or not.
std::span<const EucKernel> EucKernels();
// The kernel of the chosen family (ChosenKernelFamily), found on first use.
const EucKernel& ChosenEucKernel();

}  // namespace velmara
