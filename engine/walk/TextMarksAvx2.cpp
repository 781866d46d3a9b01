// The text marks with AVX2: each block of 64 bytes in two steps of 32.

#include "Avx2.h"
#include "walk/TextMarks.h"

#if defined(VELMARA_HAS_X86_KERNELS)
namespace velmara {

namespace {

constexpr char kCtrlZ = 0x1A;

// Bit i for byte i of the 64 bytes whose halves are `low` and `high`, where they equal `c`.
[[VELMARA_AVX2, gnu::always_inline]] inline uint64_t Matches(__m256i low, __m256i high, __m256i c) {
    const auto lowBits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, c)));
    const auto highBits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, c)));
    return uint64_t{highBits} << 32 | lowBits;
}

}  // namespace

[[VELMARA_AVX2]] void FindMarksAvx2(const char* text, size_t blocks, BlockMarks* marks) {
    const __m256i lt = _mm256_set1_epi8('<'), gt = _mm256_set1_epi8('>'),
                  lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'),
                  amp = _mm256_set1_epi8('&'), zero = _mm256_setzero_si256(),
                  ctrlZ = _mm256_set1_epi8(kCtrlZ);
    for (size_t b = 0; b < blocks; ++b) {
        const char* const p = text + b * kBlockBytes;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const uint64_t lineFeeds = Matches(low, high, lf);
        marks[b].marks = lineFeeds | Matches(low, high, lt) | Matches(low, high, gt);
        marks[b].lineFeeds = lineFeeds;
        marks[b].ampersands = Matches(low, high, amp);
        marks[b].unread =
            Matches(low, high, zero) | Matches(low, high, ctrlZ) |
            LoneCarriageReturns(Matches(low, high, cr), lineFeeds, p[kBlockBytes] == '\n');
    }
}

}  // namespace velmara
#endif
