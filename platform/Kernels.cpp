#include "Kernels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmara {

namespace {

#if defined(VELMARA_HAS_X86_KERNELS)
bool RunsAvx512() {
    __builtin_cpu_init();  // may run before the constructors that would do it
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
}

bool RunsAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}
#else
bool RunsAvx512() { return false; }
bool RunsAvx2() { return false; }
#endif

bool RunsPortable() { return true; }

constexpr KernelFamilyRow kFamilies[] = {
    {KernelFamily::Avx512, "avx512", "AVX-512 F, BW, VBMI and VBMI2, BMI1 and 2, POPCNT",
     RunsAvx512},
    {KernelFamily::Avx2, "avx2", "AVX2, BMI1 and 2, POPCNT", RunsAvx2},
    {KernelFamily::Portable, "portable", "SSE2 where the build has it", RunsPortable},
};

}  // namespace

std::span<const KernelFamilyRow> KernelFamilies() { return kFamilies; }

const KernelFamilyRow& KernelFamilyOf(KernelFamily family) {
    return kFamilies[static_cast<size_t>(family)];
}

bool RunsHere(KernelFamily family) { return KernelFamilyOf(family).runsHere(); }

KernelChoice ChooseKernelFamily(const char* forced, bool (*runs)(KernelFamily)) {
    KernelFamily widest = KernelFamily::Portable;
    for (const KernelFamilyRow& row : kFamilies) {
        if (runs(row.family)) {
            widest = row.family;
            break;
        }
    }
    if (forced == nullptr) return {widest, {}};
    const std::string fallback =
        std::string(", the ") + KernelFamilyOf(widest).name + " kernels are used";
    for (const KernelFamilyRow& row : kFamilies) {
        if (std::strcmp(forced, row.name) != 0) continue;
        if (runs(row.family)) return {row.family, {}};
        return {widest, std::string("VELMARA_KERNELS=") + forced + ": this processor or build " +
                            "does not run them (" + row.needs + ")" + fallback};
    }
    return {widest, std::string("VELMARA_KERNELS=") + forced +
                        ": not one of avx512, avx2, portable" + fallback};
}

// Decided in a function-local static, not in an initialiser at namespace scope: the passes in
// other translation units that ask for it may run during their own static initialisation, whose
// order across files is not defined, and a program that never converts does not pay for the
// processor check.
KernelFamily ChosenKernelFamily() {
    static const KernelFamily chosen = [] {
        const KernelChoice choice = ChooseKernelFamily(std::getenv("VELMARA_KERNELS"), RunsHere);
        if (!choice.warning.empty()) std::fprintf(stderr, "velmara: %s\n", choice.warning.c_str());
        return choice.family;
    }();
    return chosen;
}

}  // namespace velmara
