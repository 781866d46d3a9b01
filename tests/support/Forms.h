#pragma once
// The forms of the byte passes in the tests. Every form the program holds gets its tests, named
// for it (Portable, or Avx512 for a form that needs AVX-512), and the tests of a form that this
// processor does not run are skipped with a word saying so. scripts/build-and-test fails a run
// on a processor with AVX-512 that skips a test named Avx512, so that no form goes untested
// where it could run.

#include <gtest/gtest.h>

#include <string>

#include "Avx512.h"

namespace velmara::test {

// The name of a form in test names.
inline std::string FormTestName(bool needsAvx512) { return needsAvx512 ? "Avx512" : "Portable"; }

// A test fixture over the forms of one pass: the tests of a form skip where it does not run.
template <typename Form>
class FormTest : public testing::TestWithParam<Form> {
protected:
    void SetUp() override {
        if (!RunsHere(this->GetParam().needsAvx512))
            GTEST_SKIP() << this->GetParam().name << ": this processor does not run it";
    }
};

// The test names of INSTANTIATE_TEST_SUITE_P over the forms of one pass.
template <typename Form>
std::string FormParamName(const testing::TestParamInfo<Form>& info) {
    return FormTestName(info.param.needsAvx512);
}

}  // namespace velmara::test
