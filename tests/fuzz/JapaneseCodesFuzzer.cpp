// EUC-JP and 7-bit JIS lines converted to Shift-JIS, in buffers of exactly the size each pass may
// use, so that a read or write past them is caught. Each kernel of the block-wise EUC pass is
// compared with its rule taken one unit at a time, whatever the bytes past the line's end; and
// the input's byte pairs are written both as EUC and as JIS, which must give the same Shift-JIS.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "codes/EucKernels.h"
#include "codes/JapaneseCodes.h"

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

// The kernels this processor runs, the portable one first.
const std::vector<EucKernel> kEucKernels = [] {
    std::vector<EucKernel> kernels = KernelsHere(EucKernels());
    std::reverse(kernels.begin(), kernels.end());
    return kernels;
}();

// A kernel of EucToSjisInto with `padding` in the 16 readable bytes past the line's end, into a
// buffer of the size it may write.
std::string ConvertedInto(const EucKernel& kernel, const std::string& line, char padding) {
    std::unique_ptr<char[]> in(new char[line.size() + 16]);
    std::memcpy(in.get(), line.data(), line.size());
    std::memset(in.get() + line.size(), padding, 16);
    std::unique_ptr<char[]> out(new char[line.size() + 16]);
    const size_t length = kernel.convert(in.get(), line.size(), out.get());
    Check(length <= line.size(), "a line never grows");
    return std::string(out.get(), length);
}

// The EUC rule one unit at a time: ASCII and 0x80 copied, 0x8E and its katakana byte give the
// katakana, 0x8F and two pair bytes the code page 932 code of their character, another pair its
// Shift-JIS; a lead byte without the bytes after it, or no EUC pair, ends the line.
std::string EucOneByOne(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c <= 0x80) {
            out += line[i++];
            continue;
        }
        if (i + 1 == line.size()) break;
        if (c == 0x8F) {
            const auto isPairByte = [](char b) { return static_cast<unsigned char>(b) >= 0xA1; };
            if (i + 2 >= line.size() || !isPairByte(line[i + 1]) || !isPairByte(line[i + 2]) ||
                line[i + 1] == '\xFF' || line[i + 2] == '\xFF')
                break;
            const uint16_t code = JisX0212ToCp932(static_cast<unsigned char>(line[i + 1]),
                                                  static_cast<unsigned char>(line[i + 2]));
            if (code > 0xFF) out += static_cast<char>(code >> 8);
            out += static_cast<char>(code);
            i += 3;
            continue;
        }
        if (c == 0x8E) {
            out += line[i + 1];
            i += 2;
            continue;
        }
        const SjisPair pair = JisPairToSjis(static_cast<unsigned char>(c - 0x80),
                                            static_cast<unsigned char>(line[i + 1] - 0x80));
        if (pair.first == 0) break;
        out += static_cast<char>(pair.first);
        out += static_cast<char>(pair.second);
        i += 2;
    }
    return out;
}

bool IsJisByte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string euc = Converted(line, EucToSjis);
    const std::string jis = Converted(line, JisToSjis);
    Converted(euc, JisToSjis);  // both switches on: EUC first, then JIS

    const std::string oneByOne = EucOneByOne(line);
    Check(euc == oneByOne, "the EUC pass follows its rule");
    for (const EucKernel& kernel : kEucKernels) {
        for (const char padding : {'\xA4', '\x8E', 'a'})
            Check(ConvertedInto(kernel, line, padding) == oneByOne,
                  "every kernel follows the rule, whatever lies past the line");
    }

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
