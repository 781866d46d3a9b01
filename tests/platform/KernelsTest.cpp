// The choice of the kernel family: the widest the processor runs, or the one VELMARA_KERNELS
// names when it runs.

#include <gtest/gtest.h>

#include <string>

#include "Kernels.h"

namespace velmara {
namespace {

bool RunsAll(KernelFamily) { return true; }
bool RunsAvx2AndPortable(KernelFamily family) { return family != KernelFamily::Avx512; }
bool RunsPortableOnly(KernelFamily family) { return family == KernelFamily::Portable; }

TEST(ChooseKernelFamily, TheWidestThatRunsOrTheOneNamed) {
    struct Case {
        const char* forced;
        bool (*runs)(KernelFamily);
        KernelFamily family;
        bool warns;
    };
    const Case cases[] = {
        {nullptr, RunsAll, KernelFamily::Avx512, false},
        {nullptr, RunsAvx2AndPortable, KernelFamily::Avx2, false},
        {nullptr, RunsPortableOnly, KernelFamily::Portable, false},
        {"portable", RunsAll, KernelFamily::Portable, false},
        {"avx2", RunsAll, KernelFamily::Avx2, false},
        {"avx512", RunsAll, KernelFamily::Avx512, false},
        {"avx2", RunsAvx2AndPortable, KernelFamily::Avx2, false},
        // A family the processor lacks, or a name of none: the widest that runs, with a warning.
        {"avx512", RunsAvx2AndPortable, KernelFamily::Avx2, true},
        {"avx2", RunsPortableOnly, KernelFamily::Portable, true},
        {"sse2", RunsAvx2AndPortable, KernelFamily::Avx2, true},
        {"", RunsAll, KernelFamily::Avx512, true},
        {"AVX2", RunsAll, KernelFamily::Avx512, true},
    };
    for (const Case& c : cases) {
        const std::string forced = c.forced != nullptr ? c.forced : "(not set)";
        const KernelChoice choice = ChooseKernelFamily(c.forced, c.runs);
        EXPECT_EQ(choice.family, c.family) << forced;
        EXPECT_EQ(!choice.warning.empty(), c.warns) << forced << ": " << choice.warning;
        if (c.warns) {
            EXPECT_NE(choice.warning.find(std::string("VELMARA_KERNELS=") + c.forced),
                      std::string::npos);
            // The warning names the family that is used instead.
            EXPECT_NE(choice.warning.find(KernelFamilyOf(c.family).name), std::string::npos)
                << choice.warning;
        }
    }
}

TEST(KernelFamilies, WidestFirstAndThePortableOneRunsEverywhere) {
    ASSERT_EQ(KernelFamilies().size(), 3u);
    EXPECT_STREQ(KernelFamilies()[0].name, "avx512");
    EXPECT_STREQ(KernelFamilies()[1].name, "avx2");
    EXPECT_STREQ(KernelFamilies()[2].name, "portable");
    for (const KernelFamilyRow& row : KernelFamilies())
        EXPECT_EQ(&KernelFamilyOf(row.family), &row) << row.name;
    EXPECT_TRUE(RunsHere(KernelFamily::Portable));
    // A processor that runs the avx512 kernels runs the avx2 ones.
    EXPECT_TRUE(!RunsHere(KernelFamily::Avx512) || RunsHere(KernelFamily::Avx2));
}

}  // namespace
}  // namespace velmara
