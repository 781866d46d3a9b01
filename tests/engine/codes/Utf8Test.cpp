// The UTF-8 form of a character: each length at its bounds, values that are no character, and
// every character read back by a strict decoder.

#include <gtest/gtest.h>

#include <string>

#include "codes/Utf8.h"

namespace velmara::test {
namespace {

struct Case {
    char32_t c;
    std::string_view bytes;
};

TEST(Utf8Test, EncodesEachLength) {
    const Case cases[] = {
        {0, std::string_view("\0", 1)},
        {'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x3042, "\xE3\x81\x82"},
        {0xFF71, "\xEF\xBD\xB1"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // No character: written as U+FFFD, so the output stays valid.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        AppendUtf8(c.c, out);
        EXPECT_EQ(out, "x" + std::string(c.bytes)) << std::hex << static_cast<uint32_t>(c.c);
    }
}

// The character of a UTF-8 form that is the shortest for its value, or -1.
long StrictDecode(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto follows = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    if (s.size() == 1 && b(0) < 0x80) return b(0);
    if (s.size() == 2 && b(0) >= 0xC2 && b(0) <= 0xDF && follows(1)) {
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    }
    if (s.size() == 3 && (b(0) & 0xF0) == 0xE0 && follows(1) && follows(2)) {
        const long c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? c : -1;
    }
    if (s.size() == 4 && (b(0) & 0xF8) == 0xF0 && follows(1) && follows(2) && follows(3)) {
        const long c =
            ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        return c >= 0x10000 && c <= 0x10FFFF ? c : -1;
    }
    return -1;
}

TEST(Utf8Test, EveryCharacterReadsBack) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        char bytes[kMaxUtf8Bytes + 1];
        const size_t length = EncodeUtf8(c, bytes);
        ASSERT_EQ(StrictDecode({bytes, length}), static_cast<long>(c))
            << std::hex << static_cast<uint32_t>(c);
    }
}

}  // namespace
}  // namespace velmara::test
