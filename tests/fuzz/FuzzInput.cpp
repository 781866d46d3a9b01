/*
 * Cuts a fuzz input into views without copying, decodes small numbers from bytes and aborts on a
 * failed property.
 */
#include "FuzzInput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace velmara::fuzz {

SettingsAndText SplitInput(std::string_view input) {
    constexpr std::string_view kSeparator = "\n--\n";
    if (input.starts_with("--\n")) return {{}, input.substr(3)};
    const size_t at = input.find(kSeparator);
    if (at == std::string_view::npos) return {{}, input};
    // Keeps the line feed of the last settings line: "a=1\n--\nx" gives "a=1\n" and "x".
    return {input.substr(0, at + 1), input.substr(at + kSeparator.size())};
}

int FlagOf(unsigned char byte) { return byte == 0xFF ? -1 : byte == 0xFE ? 2 : byte & 1; }

int NumberOf(const unsigned char* bytes) {
    // The int16_t cast restores the sign: bytes FF FF give -1.
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

}  // namespace velmara::fuzz
