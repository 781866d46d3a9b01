#pragma once
// The Shift-JIS tables of code page 932 as data, generated from glibc's iconv by
// scripts/generate-cp932-table (engine/Cp932Table.cpp). Engine/Cp932.h reads them.

#include <cstddef>
#include <cstdint>

namespace velmara {

// The two-byte codes: lead bytes 0x81 to 0x9F and 0xE0 to 0xFC (60 rows), second bytes 0x40 to
// 0xFC (189 columns, 0x7F among them). Each cell holds the character's code point, or 0 where the
// code holds no character.
inline constexpr size_t kCp932Leads = 60;
inline constexpr size_t kCp932Trails = 189;
extern const uint16_t kCp932Pairs[kCp932Leads * kCp932Trails];

// Characters that encode to a code that decodes to another character, or to a single byte:
// U+301C WAVE DASH goes to 0x8160, which reads back as U+FF5E.
struct Cp932OneWay {
    uint16_t codePoint;
    uint16_t code;  // a single byte as 0x00XX
};
inline constexpr size_t kCp932OneWayCount = 9;
extern const Cp932OneWay kCp932OneWay[kCp932OneWayCount];

}  // namespace velmara
