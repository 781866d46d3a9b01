/*
 * Encodes single code points as UTF-8, either into a caller's buffer or, through a local one, onto
 * the end of a string.
 */
#include "codes/Utf8.h"

namespace velmara {

size_t EncodeUtf8(char32_t c, char* out) {
    // This must come before the length is chosen: 0xD800 would otherwise pass as a three-byte
    // form, and 0x110000 as a four-byte one, both invalid UTF-8.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void AppendUtf8(char32_t c, std::string& out) {
    char bytes[kMaxUtf8Bytes];
    out.append(bytes, EncodeUtf8(c, bytes));
}

}  // namespace velmara
