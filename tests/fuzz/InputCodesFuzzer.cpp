// The input code and the transcoders on any bytes. The first byte picks two cuts; the rest is
// the text. The finding runs under the sanitizers; each transcoder must give the same bytes whole
// and in three buffers cut anywhere; what Utf8ToSjis writes must read back through SjisToUtf8
// without a replacement character (it writes only codes that hold one), and at most two bytes
// for each byte it reads (with "?" for what it cannot hold).

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "codes/InputCode.h"
#include "codes/SjisToUtf8.h"
#include "codes/Utf16ToUtf8.h"
#include "codes/Utf8ToSjis.h"

using namespace velmara;
using namespace velmara::fuzz;

namespace {

template <typename Converter>
std::string Whole(Converter converter, std::string_view text) {
    std::string out;
    converter.Convert(text, out);
    converter.Finish(out);
    return out;
}

template <typename Converter>
std::string InThree(Converter converter, std::string_view text, size_t a, size_t b) {
    std::string out;
    converter.Convert(text.substr(0, a), out);
    converter.Convert(text.substr(a, b - a), out);
    converter.Convert(text.substr(b), out);
    converter.Finish(out);
    return out;
}

template <typename Converter>
void CheckSplits(const Converter& fresh, std::string_view text, size_t a, size_t b) {
    Check(Whole(fresh, text) == InThree(fresh, text, a, b), "the same bytes in any buffers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t a = text.empty() ? 0 : (data[0] & 0x0F) * text.size() / 15;
    size_t b = text.empty() ? 0 : (data[0] >> 4) * text.size() / 15;
    if (a > b) std::swap(a, b);

    const InputCodeFinding found = FindInputCode(text);
    Check(static_cast<int>(found.code) <= static_cast<int>(InputCode::Utf16Be), "a known code");

    for (const Unmappable policy : {Unmappable::Geta, Unmappable::Question, Unmappable::Reference})
        CheckSplits(Utf8ToSjis(policy), text, a, b);
    CheckSplits(SjisToUtf8(), text, a, b);
    CheckSplits(Utf16ToUtf8(false), text, a, b);
    CheckSplits(Utf16ToUtf8(true), text, a, b);

    // Through Shift-JIS and back: the substitutes are the only replacements.
    const std::string sjis = Whole(Utf8ToSjis(Unmappable::Question), text);
    const std::string back = Whole(SjisToUtf8(), sjis);
    Check(back.find("\xEF\xBF\xBD") == std::string::npos, "Utf8ToSjis writes only valid codes");
    const std::string utf8 = Whole(Utf16ToUtf8(false), text);
    Check(Whole(Utf8ToSjis(Unmappable::Question), utf8).size() <= utf8.size() * 2,
          "at most two Shift-JIS bytes per UTF-8 byte");
    return 0;
}
