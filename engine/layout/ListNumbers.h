#pragma once
// The number of an ordered list's item as its list counts: digits, letters (a, b, ... z, aa, ab,
// as a spreadsheet names its columns) or roman numerals, in lower or upper case. Letters stand
// for numbers from 1 and roman numerals for 1 to 3999; any other number is written in digits.

#include <cstddef>
#include <cstdint>

#include "layout/BlockFlowState.h"

namespace velmara {

// The longest number written: a sign and ten digits, or fifteen roman numerals (3888).
constexpr size_t kMaxListNumber = 16;

// Writes `number` in `style` to `out` (room for kMaxListNumber bytes); returns its length.
size_t WriteListNumber(int32_t number, NumberStyle style, char* out);

}  // namespace velmara
