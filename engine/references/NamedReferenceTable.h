#pragma once
// The named character references of HTML, as scripts/generate-named-references writes them into
// NamedReferenceTable.cpp: each name once, without its ";", sorted by its bytes. The script
// checks the constants below against the table it writes.

#include <cstddef>
#include <cstdint>

namespace velmara {

struct NamedReference {
    uint16_t nameOffset;       // into kNamedReferenceNames
    uint8_t nameLength;        // without the ";"
    uint8_t withoutSemicolon;  // 1: HTML also reads the name with no ";" after it
    uint32_t first;            // the character the name stands for
    uint32_t second;           // a second character (a combining mark, or "j" of "fj"), or 0
};

// 2,231 names in HTML's count: 2,125 with a ";" and 106 of them also without.
inline constexpr size_t kNamedReferenceCount = 2125;
inline constexpr size_t kNamesWithoutSemicolon = 106;
inline constexpr size_t kLongestNameWithoutSemicolon = 6;
inline constexpr size_t kLongestName = 31;

// The names one after another, with no separator.
extern const char kNamedReferenceNames[];
extern const NamedReference kNamedReferences[kNamedReferenceCount];

}  // namespace velmara
