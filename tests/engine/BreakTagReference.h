#pragma once
// The break-tag rule written out plainly, as the reference the engine's predicate is held to.

#include <string_view>

namespace velmara::test {

// Position of the first "<BR" or "<br" in `text`, or npos.
inline size_t FindBreakTag(std::string_view text) {
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (at + 2 >= text.size()) break;
        const char b = text[at + 1], r = text[at + 2];
        if ((b == 'B' && r == 'R') || (b == 'b' && r == 'r')) return at;
    }
    return std::string_view::npos;
}

}  // namespace velmara::test
