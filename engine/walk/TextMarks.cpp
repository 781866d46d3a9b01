/*
 * Turns text into bit masks, one BlockMarks per 64-byte block, and lists the kernels that can do
 * it. A caller takes a kernel from the list, or the one chosen for the process, and calls its
 * `find`. Blocks are worked out independently, except that each looks one byte past its end to
 * judge a CR in its last byte.
 */
#include "walk/TextMarks.h"

#include "Avx512.h"
#include "ByteBlock.h"

namespace velmara {

namespace {

constexpr char kCtrlZ = 0x1A;

void FindMarksBy16(const char* text, size_t blocks, BlockMarks* marks) {
    for (size_t b = 0; b < blocks; ++b) {
        const char* const p = text + b * kBlockBytes;
        uint64_t tagMarks = 0, lineFeeds = 0, ampersands = 0, returns = 0, stops = 0;
        for (size_t i = 0; i < kBlockBytes; i += ByteBlock::kSize) {
            const ByteBlock block(p + i);
            // Widened to 64 bits before the shift, since `i` reaches 48: a "<" at byte 5 of the
            // step at 32 becomes bit 37.
            tagMarks |= uint64_t{block.MatchesEither('<', '>')} << i;
            lineFeeds |= uint64_t{block.Matches('\n')} << i;
            ampersands |= uint64_t{block.Matches('&')} << i;
            returns |= uint64_t{block.Matches('\r')} << i;
            stops |= uint64_t{block.MatchesEither('\0', kCtrlZ)} << i;
        }
        marks[b].marks = tagMarks | lineFeeds;
        marks[b].lineFeeds = lineFeeds;
        marks[b].ampersands = ampersands;
        // Needs the whole block's masks, so it follows the inner loop: a CR at byte 15 is paired
        // with an LF at byte 16, from another step.
        marks[b].unread = stops | LoneCarriageReturns(returns, lineFeeds, p[kBlockBytes] == '\n');
    }
}

#if defined(VELMARA_HAS_X86_KERNELS)
[[VELMARA_AVX512]] void FindMarksAvx512(const char* text, size_t blocks, BlockMarks* marks) {
    const __m512i lt = _mm512_set1_epi8('<'), gt = _mm512_set1_epi8('>'),
                  lf = _mm512_set1_epi8('\n'), cr = _mm512_set1_epi8('\r'),
                  amp = _mm512_set1_epi8('&'), zero = _mm512_setzero_si512(),
                  ctrlZ = _mm512_set1_epi8(kCtrlZ);
    for (size_t b = 0; b < blocks; ++b) {
        const char* const p = text + b * kBlockBytes;
        // An unaligned load, so `text` may start at any address.
        const __m512i v = _mm512_loadu_si512(p);
        const uint64_t lineFeeds = _mm512_cmpeq_epi8_mask(v, lf);
        marks[b].marks = lineFeeds | _mm512_cmpeq_epi8_mask(v, lt) | _mm512_cmpeq_epi8_mask(v, gt);
        marks[b].lineFeeds = lineFeeds;
        marks[b].ampersands = _mm512_cmpeq_epi8_mask(v, amp);
        marks[b].unread =
            _mm512_cmpeq_epi8_mask(v, zero) | _mm512_cmpeq_epi8_mask(v, ctrlZ) |
            LoneCarriageReturns(_mm512_cmpeq_epi8_mask(v, cr), lineFeeds, p[kBlockBytes] == '\n');
    }
}
#endif

}  // namespace

namespace {

// The portable row stands outside the condition, so the list is never empty.
constexpr TextMarkKernel kKernels[] = {
#if defined(VELMARA_HAS_X86_KERNELS)
    {KernelFamily::Avx512, FindMarksAvx512},
    {KernelFamily::Avx2, FindMarksAvx2},
#endif
    {KernelFamily::Portable, FindMarksBy16},
};

}  // namespace

std::span<const TextMarkKernel> TextMarkKernels() { return kKernels; }

const TextMarkKernel& ChosenTextMarkKernel() {
    // Bound once, on the first call; later calls do not ask for the family again.
    static const TextMarkKernel& chosen = KernelOf(TextMarkKernels(), ChosenKernelFamily());
    return chosen;
}

}  // namespace velmara
