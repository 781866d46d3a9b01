#pragma once
// The tag that ends a piece of a line: "<BR" or "<br", whatever follows ("<Br" and "<bR" are
// tags like any other). The line loop's searches and the walk over whole lines test every "<"
// they pass with the one predicate here.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BranchFree.h"

namespace velmara {

// Whether the "<" at `lt` begins a break tag; the two bytes after it are read. Most "<" begin no
// break tag, but which do is not foreseeable: one branch for the whole test.
inline bool BeginsBreakTag(const char* lt) {
    // Two bytes in one load, compared as a number.
    const auto twoBytes = [](const char* p) {
        uint16_t bytes;
        std::memcpy(&bytes, p, sizeof bytes);
        return bytes;
    };
    const uint16_t pair = twoBytes(lt + 1), upper = twoBytes("BR"), lower = twoBytes("br");
    return EitherOf(pair == upper, pair == lower);
}

// The same for the "<" at `at` in a text of `size` bytes: the tag's three bytes lie within it.
// The two bytes after the "<" are read whatever `size` is.
inline bool BeginsBreakTag(const char* text, size_t at, size_t size) {
    // Both tests made, one branch on the result (which of them fails is not foreseeable).
    const bool begins = BeginsBreakTag(text + at), within = at + 2 < size;
    return begins & within;
}

}  // namespace velmara
