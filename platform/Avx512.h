#pragma once
// The wider forms of the byte passes (the EUC pass, the writer's line feeds) use AVX-512 on
// processors that have it. Only functions marked VELMARA_AVX512 are compiled for it, so the same
// program runs on any x86-64 processor and picks its forms when it starts.

#if defined(__x86_64__) && defined(__SSE2__)
#define VELMARA_HAS_AVX512_FORMS 1
#include <immintrin.h>

// What the wide forms use: byte masks and compresses (AVX-512 BW, VBMI, VBMI2), and BMI1 and 2.
#define VELMARA_AVX512 gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")

namespace velmara {

// Whether this processor runs the VELMARA_AVX512 functions.
bool RunsAvx512Forms();

}  // namespace velmara
#endif
