#pragma once
// Byte searches for the engine's hot path. Between tags the next "<" or ">" is usually a few
// bytes away, where a library call costs more than the search: look at the first bytes inline
// and leave long stretches to memchr.

#include <cstring>
#include <string_view>

namespace velmara {

inline size_t FindByte(std::string_view text, char c, size_t from = 0) {
    const void* hit = std::memchr(text.data() + from, c, text.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data())
               : std::string_view::npos;
}

}  // namespace velmara
