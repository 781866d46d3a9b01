#pragma once
// Whether a Shift-JIS text of the profile (an entity table value) is characters of code page 932
// throughout: a value such as 0x86 0x81 holds none and would be written as U+FFFD.

#include <string_view>

#include "SjisText.h"
#include "codes/Cp932.h"

namespace velmara {

inline bool IsCp932Text(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80 || IsHalfWidthKatakana(byte)) continue;
        if (!IsSjisLeadByte(byte) || i + 1 == text.size()) return false;
        const auto trail = static_cast<unsigned char>(text[++i]);
        if (!IsSjisTrailByte(trail) || Cp932PairToUnicode(byte, trail) == 0) return false;
    }
    return true;
}

}  // namespace velmara
