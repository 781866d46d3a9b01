#include "codes/JapaneseCodes.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "ByteBlock.h"
#include "codes/Cp932.h"
#include "codes/EucKernels.h"
#include "codes/JisX0212Table.h"

namespace velmara {

namespace {

constexpr unsigned char kEsc = 0x1B;

bool Matches(const unsigned char* p, const unsigned char* end, char a, char b) {
    return end - p >= 3 && p[0] == kEsc && p[1] == a && p[2] == b;
}

}  // namespace

SjisPair JisPairToSjis(unsigned char j1, unsigned char j2) {
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return {0, 0};
    unsigned char second;
    if (j1 & 1)
        second = static_cast<unsigned char>(j2 < 0x60 ? j2 + 0x1F : j2 + 0x20);
    else
        second = static_cast<unsigned char>(j2 + 0x7E);
    const unsigned char first =
        static_cast<unsigned char>((j1 - 1) / 2 + (j1 < 0x5F ? 0x71 : 0xB1));
    return {first, second};
}

size_t EucToSjisInto(const char* line, size_t length, char* converted) {
    return ChosenEucKernel().convert(line, length, converted);
}

size_t EucToSjis(char* line, size_t length) {
    const std::string padded = std::string(line, length) + std::string(ByteBlock::kSize, '\0');
    std::string converted(length + ByteBlock::kSize, '\0');
    length = EucToSjisInto(padded.data(), length, converted.data());
    std::memcpy(line, converted.data(), length);
    return length;
}

uint16_t JisX0212ToCp932(unsigned char second, unsigned char third) {
    constexpr uint16_t kGeta = 0x81AC;
    const char32_t character = kJisX0212[(second - kPairLow) * kJisX0212Cells + (third - kPairLow)];
    if (character == 0) return kGeta;
    const uint16_t code = Cp932CodesOfCharacters()[character];
    return code == 0 ? kGeta : code;
}

// A byte above 0x80 starts a character of two bytes, whatever the next byte is, 0x8F one of
// three. In a run of such bytes without 0x8F the characters start at the run's first byte and
// every second byte after it, so whole blocks go as in the EUC pass, until a block holds 0x8F;
// the rest byte by byte.
size_t EucCharacterCutAtEnd(const char* line, size_t length) {
    size_t i = 0;
    uint32_t cut = 0;  // 1 when line[i] is the second byte of a character
    for (; length - i >= ByteBlock::kSize; i += ByteBlock::kSize) {
        const ByteBlock block(line + i);
        if (block.Matches(static_cast<char>(kEucJisX0212)) != 0) break;
        const uint32_t leads =
            EucLeads(block.HighBits() & ~block.Matches(static_cast<char>(0x80)) & ~cut);
        cut = leads >> (ByteBlock::kSize - 1);
    }
    size_t start = i - cut;  // where the last character starts
    i += cut;
    while (i < length) {
        start = i;
        const auto c = static_cast<unsigned char>(line[i]);
        i += c == kEucJisX0212 ? 3 : c > 0x80 ? 2 : 1;
    }
    return i > length ? length - start : 0;
}

// Three modes: single bytes, copied; double-byte runs (ESC $ @, ESC $ B) of JIS X 0208 pairs; and
// half-width katakana (ESC ( I), whose bytes 0x21 to 0x5F are the Shift-JIS bytes 0xA1 to 0xDF.
// ESC ( B and ESC ( J go back to single bytes from a run or from katakana; in single-byte mode
// they are plain text. A run ends at the first sequence after a pair.
size_t JisToSjis(char* line, size_t length) {
    auto* const start = reinterpret_cast<unsigned char*>(line);
    const unsigned char* in = start;
    const unsigned char* const end = start + length;
    unsigned char* out = start;
    bool katakana = false;
    while (in < end) {
        if (Matches(in, end, '(', 'I')) {
            in += 3;
            katakana = true;
            continue;
        }
        if (katakana && (Matches(in, end, '(', 'J') || Matches(in, end, '(', 'B'))) {
            in += 3;
            katakana = false;
            continue;
        }
        if (!(Matches(in, end, '$', '@') || Matches(in, end, '$', 'B'))) {
            const unsigned char c = *in++;
            *out++ = katakana && c >= 0x21 && c <= 0x5F ? static_cast<unsigned char>(c + 0x80) : c;
            continue;
        }
        in += 3;
        katakana = false;
        // A double-byte run: pairs until the sequence back to single bytes or to katakana.
        for (;;) {
            if (end - in < 2) return static_cast<size_t>(out - start);
            const SjisPair pair = JisPairToSjis(in[0], in[1]);
            if (pair.first == 0) return static_cast<size_t>(out - start);
            *out++ = pair.first;
            *out++ = pair.second;
            in += 2;
            if (Matches(in, end, '(', 'J') || Matches(in, end, '(', 'B')) {
                in += 3;
                break;
            }
            if (Matches(in, end, '(', 'I')) {
                in += 3;
                katakana = true;
                break;
            }
        }
    }
    return static_cast<size_t>(out - start);
}

}  // namespace velmara
