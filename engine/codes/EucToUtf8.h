#pragma once
// EUC-JP lines in UTF-8 for UTF-8 output, where a three-byte code (JIS X 0212) may name a
// character that code page 932 lacks and the EUC pass can only write as 〓.

#include <string>
#include <string_view>

#include "codes/SjisToUtf8.h"

namespace velmara {

// Whether `euc` holds a three-byte code whose character code page 932 lacks: 0x8F and two pair
// bytes whose JIS X 0212 character JisX0212ToCp932 writes as 〓.
bool HoldsJisX0212OutsideCp932(std::string_view euc);

// Appends the UTF-8 of the EUC-JP line `euc` to `out`: each unit as the EUC pass reads it
// (EucToSjisInto), the line ending where the pass ends it, and its Shift-JIS through `sjis`
// (whose stream goes on from the line before); but a three-byte code whose character code page
// 932 lacks as that character. The line's Shift-JIS is whole before such a character: a lead
// byte left waiting is U+FFFD there.
void EucLineToUtf8(std::string_view euc, SjisToUtf8& sjis, std::string& out);

}  // namespace velmara
