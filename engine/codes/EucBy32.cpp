// The EUC-JP pass 32 bytes a step, with AVX2: the avx2 kernel. Only the functions marked
// VELMARA_AVX2 are compiled for it.

#include <cstdint>

#include "Avx2.h"
#include "codes/EucKernels.h"

#if defined(VELMARA_HAS_X86_KERNELS)
namespace velmara {

namespace {

constexpr size_t kStep = 32;

// The rest of a line that the steps of 32 bytes do not take, from a character on: the portable
// kernel handles it. Not inline, so that the usual path keeps its registers.
[[gnu::noinline]] size_t RestBy16(const char* in, const char* end, char* out, char* converted) {
    return static_cast<size_t>(out - converted) +
           EucToSjisBy16(in, static_cast<size_t>(end - in), out);
}

// 0xFF in byte i where bit i of `bits` is set, 0x00 elsewhere.
[[VELMARA_AVX2, gnu::always_inline]] inline __m256i ByteMaskOf(uint32_t bits) {
    // Each lane holds the four bytes of `bits`: byte i takes byte i / 8 of them.
    const __m256i spread =
        _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)),
                            _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                             2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// A step of ASCII and EUC pairs into Shift-JIS: the bytes marked in `leads` are lead bytes, the
// other pair bytes their second bytes, and bit i of `afterOdd` says that byte i - 1 (for byte 0,
// the byte before the step) is odd. With c1 and c2 the bytes of a pair, as in the portable kernel,
//   first  = (c1 + 0x61) / 2 + (c1 >= 0xDF ? 0x40 : 0)
//   second = c2 - 2 - (c1 odd ? (c2 >= 0xE0 ? 0x5E : 0x5F) : 0)
// computed for every byte at once, each then taking the value of its kind.
[[VELMARA_AVX2, gnu::always_inline]] inline void PairsToSjis(__m256i bytes, __m256i pairBytes,
                                                             uint32_t leads, uint32_t afterOdd,
                                                             char* out) {
    const __m256i mean = _mm256_avg_epu8(bytes, _mm256_set1_epi8(0x60));
    const __m256i upper = _mm256_and_si256(mean, _mm256_set1_epi8(0x20));
    const __m256i first = _mm256_add_epi8(mean, _mm256_add_epi8(upper, upper));
    // 0xE0 or more is above 0xDF taken as signed; ASCII passes too, but only second bytes use it.
    const __m256i atE0 = _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0xDF)));
    const __m256i second = _mm256_sub_epi8(
        _mm256_sub_epi8(bytes, _mm256_set1_epi8(2)),
        _mm256_and_si256(ByteMaskOf(afterOdd), _mm256_add_epi8(atE0, _mm256_set1_epi8(0x5F))));
    const __m256i pair = _mm256_blendv_epi8(second, first, ByteMaskOf(leads));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_blendv_epi8(bytes, pair, pairBytes));
}

}  // namespace

// A step of 32 bytes that holds nothing but ASCII and pairs, a pair maybe cut by its end, goes
// in one go, and the next starts 32 bytes on, with the second byte of the cut pair. The rest of
// the line from the first other step (a katakana, a fault, or fewer than 32 bytes left) goes to
// the portable kernel, from the cut pair's lead byte if there is one.
[[VELMARA_AVX2]] size_t EucToSjisBy32(const char* line, size_t length, char* converted) {
    const char* in = line;
    const char* const end = line + length;
    char* out = converted;
    uint32_t cut = 0;          // 1 when in[-1] is a lead byte whose second byte is in[0]
    uint32_t previousOdd = 0;  // the low bit of in[-1]
    const __m256i pairLow = _mm256_set1_epi8(static_cast<char>(kPairLow));
    const __m256i pairRange = _mm256_set1_epi8(static_cast<char>(kPairHigh - kPairLow));
    while (static_cast<size_t>(end - in) >= kStep) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const auto high = static_cast<uint32_t>(_mm256_movemask_epi8(bytes));
        // The low bit of each byte, moved to its top bit.
        const auto odd = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(bytes, 7)));
        if ((high | cut) == 0) {  // ASCII only
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
        } else {
            const __m256i fromLow = _mm256_sub_epi8(bytes, pairLow);
            const __m256i pairBytes =
                _mm256_cmpeq_epi8(_mm256_min_epu8(fromLow, pairRange), fromLow);
            const auto pairs = static_cast<uint32_t>(_mm256_movemask_epi8(pairBytes));
            const uint32_t leads = EucLeads(pairs ^ cut);
            // Other high bytes (0x8E among them), or a second byte that is no pair byte.
            if (((high ^ pairs) | (((leads << 1) | cut) & ~pairs)) != 0) break;
            PairsToSjis(bytes, pairBytes, leads, (odd << 1) | previousOdd, out);
            cut = leads >> (kStep - 1);
        }
        previousOdd = odd >> (kStep - 1);
        in += kStep;
        out += kStep;
    }
    return RestBy16(in - cut, end, out - cut, converted);
}

}  // namespace velmara
#endif
