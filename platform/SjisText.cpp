#include "SjisText.h"

namespace velmara {

std::string AnsiUpper(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(out[i])))
            ++i;  // keep the second byte as it is
        else
            out[i] = AsciiUpper(out[i]);
    }
    return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    bool secondByte = false;  // the two texts agree up to here, so they are in step
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(secondByte ? a[i] : AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(secondByte ? b[i] : AsciiLower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
        secondByte = !secondByte && IsSjisLeadByte(ca);
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace velmara
