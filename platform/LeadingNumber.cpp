/*
 * Scans the text once, gathering the magnitude first and applying sign and limits last.
 */
#include "LeadingNumber.h"

#include "Ascii.h"

namespace velmara {

int LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        // Past 32768 further digits are skipped unused, so value never exceeds 327689 and cannot
        // overflow.
        if (value <= 32768) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    return static_cast<int>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

}  // namespace velmara
