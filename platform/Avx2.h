#pragma once
// What the kernels of the avx2 family use (Kernels.h): 32-byte vectors (AVX2), BMI1 and 2, and
// POPCNT. Only functions marked VELMARA_AVX2 are compiled for them.

#include "Kernels.h"

#if defined(VELMARA_HAS_X86_KERNELS)
#include <immintrin.h>

#define VELMARA_AVX2 gnu::target("avx2,bmi,bmi2,popcnt")
#endif
