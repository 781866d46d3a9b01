// The table of the EUC pass's kernels, and the one the engine uses by default.

#include "codes/EucKernels.h"

namespace velmara {

namespace {

constexpr EucKernel kKernels[] = {
#if defined(VELMARA_HAS_X86_KERNELS)
    {KernelFamily::Avx512, 64, EucToSjisBy64, EucLinesToSjisBy64},
    {KernelFamily::Avx2, 32, EucToSjisBy32, EucLinesToSjisBy32},
#endif
    {KernelFamily::Portable, 16, EucToSjisBy16, nullptr},
};

}  // namespace

std::span<const EucKernel> EucKernels() { return kKernels; }

const EucKernel& ChosenEucKernel() {
    static const EucKernel& chosen = KernelOf(EucKernels(), ChosenKernelFamily());
    return chosen;
}

}  // namespace velmara
