#pragma once
// The decimal number at the start of a text, as the C library's atoi reads it: leading blanks
// and a sign are accepted, reading stops at the first non-digit, no digits read as 0. The
// program's numbers are 16 bits wide, so the result is held to -32768..32767.

#include <string_view>

namespace velmara {

int LeadingNumber(std::string_view text);

}  // namespace velmara
