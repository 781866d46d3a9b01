// EUC-JP and 7-bit JIS lines, converted in place in a buffer of exactly the line's size, so that
// a read or write past the line's end is caught. Besides the arbitrary line, the input's byte
// pairs are written both as EUC and as JIS: the two passes must give the same Shift-JIS.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzFiles.h"
#include "JapaneseCodes.h"

using namespace velmara;
using namespace velmara::fuzz;

namespace {

// Runs `pass` on a copy of `line` in a buffer of its exact size; the converted bytes.
template <typename Pass>
std::string Converted(const std::string& line, Pass pass) {
    std::unique_ptr<char[]> buffer(new char[line.size()]);
    std::memcpy(buffer.get(), line.data(), line.size());
    const size_t length = pass(buffer.get(), line.size());
    Check(length <= line.size(), "a line never grows");
    return std::string(buffer.get(), length);
}

bool IsJisByte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string euc = Converted(line, EucToSjis);
    const std::string jis = Converted(line, JisToSjis);
    Converted(euc, JisToSjis);  // both switches on: EUC first, then JIS

    bool ascii = true, escape = false;
    for (unsigned char c : line) {
        ascii = ascii && c < 0x80;
        escape = escape || c == 0x1B;
    }
    if (ascii) Check(euc == line, "EUC conversion keeps ASCII");
    if (!escape) Check(jis == line, "JIS conversion keeps a line without escapes");

    // The input's bytes folded into JIS X 0208 pairs, written both ways.
    std::string pairs, expected;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const auto j1 = static_cast<unsigned char>(0x21 + data[i] % 94);
        const auto j2 = static_cast<unsigned char>(0x21 + data[i + 1] % 94);
        pairs += static_cast<char>(j1);
        pairs += static_cast<char>(j2);
        const SjisPair sjis = JisPairToSjis(j1, j2);
        Check(IsJisByte(j1) && IsJisByte(j2), "folded bytes are JIS bytes");
        Check((sjis.first >= 0x81 && sjis.first <= 0x9F) ||
                  (sjis.first >= 0xE0 && sjis.first <= 0xEF),
              "a Shift-JIS first byte");
        Check(sjis.second >= 0x40 && sjis.second <= 0xFC && sjis.second != 0x7F,
              "a Shift-JIS second byte");
        expected += static_cast<char>(sjis.first);
        expected += static_cast<char>(sjis.second);
    }
    std::string asEuc;
    for (char c : pairs) asEuc += static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    const std::string asJis = pairs.empty() ? "" : "\x1B$B" + pairs + "\x1B(B";
    Check(Converted(asEuc, EucToSjis) == expected, "EUC pairs give their Shift-JIS");
    Check(Converted(asJis, JisToSjis) == expected, "JIS pairs give their Shift-JIS");
    return 0;
}
