#pragma once
// The kernels of the byte passes (the EUC pass, the text marks of the whole-line walk, the
// writer's line feeds). Each pass has one kernel per family, and every kernel of a pass gives the
// same bytes. The families, widest first: "avx512" (AVX-512 BW, VBMI and VBMI2 with BMI1 and 2),
// "avx2" (AVX2 with BMI1 and 2) and "portable" (16-byte SSE2 steps, or plain loops without SSE2).
// Only the functions marked VELMARA_AVX512 or VELMARA_AVX2 are compiled for those instruction
// sets, so one program runs on any x86-64 processor. The family is chosen once, on first use:
// the widest this processor runs, or the one that VELMARA_KERNELS names.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#if defined(__x86_64__) && defined(__SSE2__)
// This build holds the AVX2 and AVX-512 kernels (a build without SSE2 holds the portable ones
// only).
#define VELMARA_HAS_X86_KERNELS 1
#endif

namespace velmara {

enum class KernelFamily { Avx512, Avx2, Portable };

struct KernelFamilyRow {
    KernelFamily family;
    const char* name;   // as VELMARA_KERNELS and velmara-cli --version spell it
    const char* needs;  // the instruction sets its kernels use
    // Whether this build holds the family's kernels and this processor runs them.
    bool (*runsHere)();
};

// Every family, widest first; the last, "portable", runs everywhere.
std::span<const KernelFamilyRow> KernelFamilies();
const KernelFamilyRow& KernelFamilyOf(KernelFamily family);
bool RunsHere(KernelFamily family);

// The family that a run with VELMARA_KERNELS set to `forced` (nullptr: not set) uses, given
// the families this processor runs, and what to warn about on the way: a value that names no
// family, or a family that the processor or the build lacks, gives the widest family that runs.
struct KernelChoice {
    KernelFamily family;
    std::string warning;  // empty when there is nothing to say
};
KernelChoice ChooseKernelFamily(const char* forced, bool (*runs)(KernelFamily));

// The family every pass uses, by default: chosen on first use from VELMARA_KERNELS and the
// processor, with the warning, if any, written once to stderr.
KernelFamily ChosenKernelFamily();

// The kernel of `family` among a pass's kernels (one per family, widest first), or of the
// widest family below it that the pass has.
template <typename Kernel>
const Kernel& KernelOf(std::span<const Kernel> kernels, KernelFamily family) {
    for (const Kernel& kernel : kernels)
        if (kernel.family >= family) return kernel;
    return kernels.back();
}

// The kernels among `kernels` that this processor runs, in their order.
template <typename Kernel>
std::vector<Kernel> KernelsHere(std::span<const Kernel> kernels) {
    std::vector<Kernel> here;
    for (const Kernel& kernel : kernels)
        if (RunsHere(kernel.family)) here.push_back(kernel);
    return here;
}

}  // namespace velmara
