#pragma once
// What the fuzz targets share in reading their inputs and checking their properties.

#include <string_view>

namespace velmara::fuzz {

// An input made of settings and a text: the settings are the lines before the first line "--",
// the text is what follows it. Without such a line the whole input is the text.
struct SettingsAndText {
    std::string_view settings;
    std::string_view text;
};
SettingsAndText SplitInput(std::string_view input);

// A flag as a hand-edited profile may hold it: the low bit of the byte, except 0xFE (2) and 0xFF
// (-1).
int FlagOf(unsigned char byte);
// A 16-bit number stored low byte first.
int NumberOf(const unsigned char* bytes);

// Aborts with the message when `condition` is false: a property of the code under test failed.
void Check(bool condition, const char* what);

}  // namespace velmara::fuzz
