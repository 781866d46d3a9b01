#pragma once
// The tag that ends a piece of a line: "<BR" or "<br", whatever follows ("<Br" and "<bR" are
// tags like any other). The line loop's searches and the walk over whole lines test every "<"
// they pass with the one predicate here.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BranchFree.h"

namespace velmara {

// Whether the "<" at `lt` begins a break tag whose three bytes lie within the `available` bytes
// from `lt` to the end of the text. The two bytes after the "<" are read whatever `available`
// is. Most "<" begin no break tag, but which do is not foreseeable: one branch for the whole
// test.
inline bool BeginsBreakTag(const char* lt, size_t available) {
    // Two bytes in one load, compared as a number.
    const auto twoBytes = [](const char* p) {
        uint16_t bytes;
        std::memcpy(&bytes, p, sizeof bytes);
        return bytes;
    };
    const uint16_t pair = twoBytes(lt + 1);
    return BothOf(EitherOf(pair == twoBytes("BR"), pair == twoBytes("br")), available > 2);
}

}  // namespace velmara
