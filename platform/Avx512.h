#pragma once
// The wider forms of the byte passes (the EUC pass, the writer's line feeds) use AVX-512 on
// processors that have it. Only functions marked VELMARA_AVX512 are compiled for it, so the same
// program runs on any x86-64 processor and picks its forms when it starts.

#if defined(__x86_64__) && defined(__SSE2__)
#define VELMARA_HAS_AVX512_FORMS 1
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

// What the wide forms use: byte masks and compresses (AVX-512 BW, VBMI, VBMI2), and BMI1 and 2.
#define VELMARA_AVX512 gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")

namespace velmara {

// Whether this processor runs the VELMARA_AVX512 functions.
bool RunsAvx512Forms();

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

namespace velmara {

// Whether this processor runs a form of a byte pass: every form does that needs no AVX-512.
inline bool RunsHere(bool needsAvx512) {
#if defined(VELMARA_HAS_AVX512_FORMS)
    return !needsAvx512 || RunsAvx512Forms();
#else
    return !needsAvx512;
#endif
}

}  // namespace velmara
