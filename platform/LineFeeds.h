#pragma once
// The writer's expansion of every LF into CR LF, in a kernel of each family (Kernels.h) that
// gives the same bytes: the portable one copies 64 bytes a step up to the next line feed (SSE2,
// or plain loops without it); the avx2 one puts a CR before each line feed of 8 bytes with one
// shuffle; the avx512 one goes without a branch per line feed. The writer uses the chosen
// family's kernel; the tests run every one.

#include <cstddef>
#include <span>

#include "Kernels.h"

namespace velmara {

// Copies `size` bytes to `out` with each LF written as CR LF; returns the bytes written. `out`
// needs room for twice the size and 64 bytes more.
size_t ExpandLineFeedsBy64(const char* text, size_t size, char* out);

#if defined(VELMARA_HAS_X86_KERNELS)
// The same, with AVX2 (LineFeedsAvx2.cpp); run it only where RunsHere(KernelFamily::Avx2).
size_t ExpandLineFeedsAvx2(const char* text, size_t size, char* out);
#endif

struct LineFeedKernel {
    KernelFamily family;
    size_t (*expand)(const char* text, size_t size, char* out);
};

// Every kernel this build holds, widest first, whether this processor runs it or not.
std::span<const LineFeedKernel> LineFeedKernels();
// The kernel of the chosen family (ChosenKernelFamily), found on first use.
const LineFeedKernel& ChosenLineFeedKernel();

}  // namespace velmara
