#pragma once
// The kernels of the byte passes in the tests. Every kernel the build holds gets its tests, named
// for its family (Avx512, Avx2, Portable), and the tests of a kernel that this processor does not
// run are skipped with a word saying so. scripts/build-and-test fails a run on a processor with
// AVX-512 (or AVX2) that skips a test named Avx512 (or Avx2), so that no kernel goes untested
// where it could run.

#include <gtest/gtest.h>

#include <string>

#include "Kernels.h"

namespace velmara::test {

// The name of a family in test names.
inline std::string FamilyTestName(KernelFamily family) {
    switch (family) {
        case KernelFamily::Avx512:
            return "Avx512";
        case KernelFamily::Avx2:
            return "Avx2";
        case KernelFamily::Portable:
            break;
    }
    return "Portable";
}

// Skips the running test when this processor does not run the kernels of `family`.
#define VELMARA_SKIP_UNLESS_RUNS(family)                                                    \
    if (!RunsHere(family))                                                                  \
    GTEST_SKIP() << KernelFamilyOf(family).name << " kernels: this processor does not run " \
                 << KernelFamilyOf(family).needs

// A test fixture over the kernels of one pass: the tests of a kernel skip where it does not run.
template <typename Kernel>
class KernelTest : public testing::TestWithParam<Kernel> {
protected:
    void SetUp() override { VELMARA_SKIP_UNLESS_RUNS(this->GetParam().family); }
};

// The test names of INSTANTIATE_TEST_SUITE_P over the kernels of one pass.
template <typename Kernel>
std::string KernelParamName(const testing::TestParamInfo<Kernel>& info) {
    return FamilyTestName(info.param.family);
}

}  // namespace velmara::test
