/*
 * Converts a whole UTF-8 string to CP932 in one iconv call, with a descriptor opened and closed
 * for each conversion.
 */
#include "ShiftJis.h"

#include <iconv.h>

#include <stdexcept>

namespace velmara {

std::string ToShiftJis(std::string_view utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert to CP932");
    std::string in(utf8);
    // Two bytes out for each byte in leave room to spare, as CP932 takes at most two per
    // character.
    std::string out(in.size() * 2 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        throw std::runtime_error("no Shift-JIS form for: " + in);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace velmara
