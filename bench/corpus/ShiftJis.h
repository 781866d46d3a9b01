#pragma once
// The word lists are written in UTF-8 for the reader; the corpus is Shift-JIS (code page 932).

#include <string>
#include <string_view>

namespace velmara {

// Converts UTF-8 text to code page 932 with the C library's iconv. Throws std::runtime_error
// when a character has no Shift-JIS form, so a bad word list fails loudly.
std::string ToShiftJis(std::string_view utf8);

}  // namespace velmara
