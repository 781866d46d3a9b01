// The writer's expansion of LF into CR LF: the portable and avx512 kernels, and the table of
// every kernel.

#include "LineFeeds.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Avx512.h"
#include "ByteBlock.h"

namespace velmara {

namespace {

constexpr size_t kBlock = ByteBlock::kSize;
constexpr size_t kWideBlock = 4 * kBlock;

}  // namespace

// Text is copied 64 bytes at a time up to its next line feed, then 16 at a time near the end.
size_t ExpandLineFeedsBy64(const char* p, size_t size, char* out) {
    char* const first = out;
    const char* const end = p + size;
    while (end - p >= static_cast<ptrdiff_t>(kWideBlock)) {
        const uint64_t mask = WideMatches(p, '\n');
        std::memcpy(out, p, kWideBlock);
        if (mask == 0) {
            p += kWideBlock;
            out += kWideBlock;
            continue;
        }
        const size_t before = std::countr_zero(mask);
        out += before;
        *out++ = '\r';
        *out++ = '\n';
        p += before + 1;
    }
    while (end - p >= static_cast<ptrdiff_t>(kBlock)) {
        const uint32_t mask = ByteBlock(p).Matches('\n');
        std::memcpy(out, p, kBlock);
        const size_t before = mask == 0 ? kBlock : std::countr_zero(mask);
        out += before;
        p += before;
        if (mask == 0) continue;
        *out++ = '\r';
        *out++ = '\n';
        ++p;
    }
    for (; p < end; ++p) {
        if (*p == '\n') *out++ = '\r';
        *out++ = *p;
    }
    return static_cast<size_t>(out - first);
}

#if defined(VELMARA_HAS_X86_KERNELS)
namespace {

// Without a branch per line feed: the `n` bytes (at most 32) of a step are doubled into 64,
// each after a CR, and a compress keeps every byte and the CR before each line feed.
[[VELMARA_AVX512]] inline void ExpandStep(const char*& p, size_t n, char*& out) {
    constexpr uint64_t kEven = 0x5555555555555555, kOdd = ~kEven;
    alignas(64) static constexpr unsigned char kTwice[64] = {
        0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10,
        11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21,
        22, 22, 23, 23, 24, 24, 25, 25, 26, 26, 27, 27, 28, 28, 29, 29, 30, 30, 31, 31};
    const uint64_t inText = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(n));
    const __m512i bytes = _mm512_maskz_loadu_epi8(inText, p);
    const uint64_t lineFeeds = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
    const __m512i afterCrs = _mm512_mask_permutexvar_epi8(_mm512_set1_epi8('\r'), kOdd,
                                                          _mm512_load_si512(kTwice), bytes);
    const uint64_t keep = _pdep_u64(inText, kOdd) | _pdep_u64(lineFeeds, kEven);
    out += StoreKept(out, keep, afterCrs);
    p += n;
}

// A block of 64 bytes without a line feed is copied as it is; one with a line feed goes in two
// steps of 32.
[[VELMARA_AVX512]] size_t ExpandLineFeedsAvx512(const char* p, size_t size, char* out) {
    constexpr size_t kStep = 32, kBlock = 2 * kStep;
    char* const first = out;
    const char* const end = p + size;
    while (end - p >= static_cast<ptrdiff_t>(kBlock)) {
        const __m512i block = _mm512_loadu_si512(p);
        if (_mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\n')) == 0) {
            _mm512_storeu_si512(out, block);
            p += kBlock;
            out += kBlock;
            continue;
        }
        ExpandStep(p, kStep, out);
        ExpandStep(p, kStep, out);
    }
    while (p < end) ExpandStep(p, std::min(static_cast<size_t>(end - p), kStep), out);
    return static_cast<size_t>(out - first);
}

}  // namespace
#endif

namespace {

constexpr LineFeedKernel kKernels[] = {
#if defined(VELMARA_HAS_X86_KERNELS)
    {KernelFamily::Avx512, ExpandLineFeedsAvx512},
    {KernelFamily::Avx2, ExpandLineFeedsAvx2},
#endif
    {KernelFamily::Portable, ExpandLineFeedsBy64},
};

}  // namespace

std::span<const LineFeedKernel> LineFeedKernels() { return kKernels; }

const LineFeedKernel& ChosenLineFeedKernel() {
    static const LineFeedKernel& chosen = KernelOf(LineFeedKernels(), ChosenKernelFamily());
    return chosen;
}

}  // namespace velmara
