#pragma once
// UTF-8, the form of a character in the output when the output code is UTF-8.

#include <cstddef>
#include <string>

namespace velmara {

// The longest UTF-8 form of one character, in bytes.
inline constexpr size_t kMaxUtf8Bytes = 4;

// Write the UTF-8 form of `c` at `out` (room for kMaxUtf8Bytes) and return its length. A value
// that is no character (a surrogate, or past 0x10FFFF) is written as U+FFFD, so the output is
// always valid UTF-8.
size_t EncodeUtf8(char32_t c, char* out);

// The same, appended to `out`.
void AppendUtf8(char32_t c, std::string& out);

}  // namespace velmara
