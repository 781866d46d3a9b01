#pragma once
// The marks of a text that a walk over whole lines goes by, found 64 bytes at a time: for each
// 64-byte block, bit masks of its "<", ">" and line feeds, of its "&", and of the bytes that
// text-mode reading would not give as they stand. A kernel of each family (Kernels.h) gives the
// same masks: portable in 16-byte steps (SSE2, or plain loops without it), avx2 in 32-byte steps
// (TextMarksAvx2.cpp), avx512 in 64-byte steps. The engine holds the kernel it uses, by default
// the chosen family's; the tests run every one.

#include <cstddef>
#include <cstdint>
#include <span>

#include "Kernels.h"

namespace velmara {

// The bytes of a block, one bit of each mask a byte.
constexpr size_t kBlockBytes = 64;

// Bit i of each mask stands for byte i of the block.
struct BlockMarks {
    uint64_t marks;       // "<", ">" or LF
    uint64_t lineFeeds;   // LF
    uint64_t ampersands;  // "&", where a character reference may begin
    // A zero byte, a Ctrl-Z, or a CR that no LF follows. A CR in the block's last byte counts
    // when the next block does not begin with LF; the next block is read for it.
    uint64_t unread;
};

// The CRs of a block that no LF follows, from the block's CRs and LFs and whether the next block
// begins with LF: what every kernel makes of its CRs.
inline uint64_t LoneCarriageReturns(uint64_t returns, uint64_t lineFeeds, bool nextBeginsWithLf) {
    const uint64_t followed = lineFeeds >> 1 | uint64_t{nextBeginsWithLf} << 63;
    return returns & ~followed;
}

struct TextMarkKernel {
    KernelFamily family;
    // Finds the marks of the `blocks` blocks of 64 bytes from `text`; 65 bytes from each
    // block's start must be readable.
    void (*find)(const char* text, size_t blocks, BlockMarks* marks);
};

// Every kernel this build holds, widest first, whether this processor runs it or not.
std::span<const TextMarkKernel> TextMarkKernels();
// The kernel of the chosen family (ChosenKernelFamily), found on first use.
const TextMarkKernel& ChosenTextMarkKernel();

#if defined(VELMARA_HAS_X86_KERNELS)
// The avx2 kernel's `find` (TextMarksAvx2.cpp); run it only where RunsHere(KernelFamily::Avx2).
void FindMarksAvx2(const char* text, size_t blocks, BlockMarks* marks);
#endif

}  // namespace velmara
