#pragma once
// The characters of EUC-JP's three-byte codes (0x8F, then two bytes 0xA1 to 0xFE of JIS X 0212)
// as data, generated from glibc's iconv by scripts/generate-jisx0212-table
// (engine/codes/JisX0212Table.cpp).

#include <cstddef>
#include <cstdint>

namespace velmara {

// Row by the second byte, cell by the third, each from 0xA1: the character's code point, or 0
// where the code holds no character.
inline constexpr size_t kJisX0212Rows = 94;
inline constexpr size_t kJisX0212Cells = 94;
extern const uint16_t kJisX0212[kJisX0212Rows * kJisX0212Cells];

}  // namespace velmara
