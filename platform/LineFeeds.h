#pragma once
// The writer's expansion of every LF into CR LF, in two forms that give the same bytes: one that
// copies 64 bytes a step up to the next line feed (SSE2, or plain loops without it) and runs
// everywhere, and one without a branch per line feed (AVX-512) for processors that have it. The
// writer uses the widest form the processor runs; the tests run every one.

#include <cstddef>
#include <vector>

namespace velmara {

// Copies `size` bytes to `out` with each LF written as CR LF; returns the bytes written. `out`
// needs room for twice the size and 64 bytes more.
size_t ExpandLineFeedsBy64(const char* text, size_t size, char* out);

struct LineFeedForm {
    const char* name;
    bool needsAvx512;
    size_t (*expand)(const char* text, size_t size, char* out);
};

// Every form the program holds, the 64-byte one first, whether this processor runs it or not.
std::vector<LineFeedForm> LineFeedForms();
// The forms this processor runs, the 64-byte one first.
std::vector<LineFeedForm> LineFeedFormsHere();

}  // namespace velmara
