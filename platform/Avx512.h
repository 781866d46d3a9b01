#pragma once
// What the kernels of the avx512 family use (Kernels.h): byte masks and compresses (AVX-512 BW,
// VBMI, VBMI2), BMI1 and 2, and POPCNT. Only functions marked VELMARA_AVX512 are compiled for
// them.

#include "Kernels.h"

#if defined(VELMARA_HAS_X86_KERNELS)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#define VELMARA_AVX512 gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")

namespace velmara {

// Stores the bytes of `bytes` marked in `keep` one after another at `out`, and nothing past
// them; returns how many.
[[VELMARA_AVX512, gnu::always_inline]] inline size_t StoreKept(char* out, uint64_t keep,
                                                               __m512i bytes) {
    const auto kept = static_cast<unsigned>(__builtin_popcountll(keep));
    _mm512_mask_storeu_epi8(out, _bzhi_u64(~uint64_t{0}, kept),
                            _mm512_maskz_compress_epi8(keep, bytes));
    return kept;
}

}  // namespace velmara
#endif
