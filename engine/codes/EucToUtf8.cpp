/*
 * Converts EUC-JP lines to UTF-8 through Shift-JIS, but writes a three-byte code straight from the
 * JIS X 0212 table where Shift-JIS would lose its character. Converted units gather in a buffer
 * that is flushed before each such character and at the end. The scan and the conversion share one
 * test for these codes.
 */
#include "codes/EucToUtf8.h"

#include <cstring>

#include "codes/EucKernels.h"
#include "codes/JapaneseCodes.h"
#include "codes/JisX0212Table.h"

namespace velmara {

namespace {

constexpr uint16_t kGeta = 0x81AC;

// The character of the three-byte code at `code` (0x8F and two more bytes) where code page 932
// lacks it, else 0.
char32_t OutsideCp932(const unsigned char* code) {
    if (!IsEucPairByte(code[1]) || !IsEucPairByte(code[2])) return 0;
    const char32_t c = kJisX0212[(code[1] - kPairLow) * kJisX0212Cells + (code[2] - kPairLow)];
    // An empty table cell gives 0 as well, so such a code stays with the ordinary EUC pass.
    return c != 0 && JisX0212ToCp932(code[1], code[2]) == kGeta ? c : 0;
}

}  // namespace

bool HoldsJisX0212OutsideCp932(std::string_view euc) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(euc.data());
    const auto* const end = begin + euc.size();
    for (const unsigned char* at = begin;; ++at) {
        at = static_cast<const unsigned char*>(
            std::memchr(at, kEucJisX0212, static_cast<size_t>(end - at)));
        // With fewer than three bytes left, no later 0x8F can start a whole code either.
        if (at == nullptr || end - at < 3) return false;
        if (OutsideCp932(at) != 0) return true;
    }
}

void EucLineToUtf8(std::string_view euc, SjisToUtf8& sjis, std::string& out) {
    const auto* in = reinterpret_cast<const unsigned char*>(euc.data());
    const auto* const end = in + euc.size();
    std::string units(euc.size(), '\0');  // no unit grows in Shift-JIS
    auto* const unitsStart = reinterpret_cast<unsigned char*>(units.data());
    unsigned char* unitsEnd = unitsStart;
    const auto flush = [&] {
        sjis.Convert({units.data(), static_cast<size_t>(unitsEnd - unitsStart)}, out);
        unitsEnd = unitsStart;
    };
    while (in < end) {
        if (*in == kEucJisX0212 && end - in >= 3) {
            if (const char32_t c = OutsideCp932(in); c != 0) {
                // Order matters: the gathered units go out first, then any lead byte waiting in
                // the stream, then this character.
                flush();
                sjis.Finish(out);
                char utf8[4];
                out.append(utf8, WriteUtf8(c, utf8));
                in += 3;
                continue;
            }
        }
        if (!EucUnitToSjis(in, end, unitsEnd)) break;
    }
    // Units before a break are still written; without Finish, a waiting lead byte carries into the
    // next line.
    flush();
}

}  // namespace velmara
