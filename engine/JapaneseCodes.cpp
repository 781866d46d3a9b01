#include "JapaneseCodes.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "ByteBlock.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmara {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kEucKatakana = 0x8E;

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

namespace {

// Eight EUC pairs (16 bytes, each 0xA1 to 0xFE) into their Shift-JIS pairs: JisPairToSjis for
// all of them at once, with c1 and c2 the EUC bytes (j = c - 0x80):
//   first  = (c1 - 0x81) / 2 + (c1 < 0xDF ? 0x71 : 0xB1)
//   second = c1 odd ? c2 - 0x61 + (c2 >= 0xE0 ? 1 : 0) : c2 - 2
void EightEucPairsToSjis(const char* in, char* out) {
#if defined(__SSE2__)
    const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i c1 = _mm_and_si128(pairs, _mm_set1_epi16(0xFF));
    const __m128i c2 = _mm_srli_epi16(pairs, 8);
    const __m128i upper =
        _mm_and_si128(_mm_cmpgt_epi16(c1, _mm_set1_epi16(0xDE)), _mm_set1_epi16(0x40));
    const __m128i first = _mm_add_epi16(
        _mm_add_epi16(_mm_srli_epi16(_mm_sub_epi16(c1, _mm_set1_epi16(0x81)), 1), upper),
        _mm_set1_epi16(0x71));
    const __m128i odd = _mm_cmpeq_epi16(_mm_and_si128(c1, _mm_set1_epi16(1)), _mm_set1_epi16(1));
    const __m128i secondOdd = _mm_sub_epi16(_mm_sub_epi16(c2, _mm_set1_epi16(0x61)),
                                            _mm_cmpgt_epi16(c2, _mm_set1_epi16(0xDF)));
    const __m128i secondEven = _mm_sub_epi16(c2, _mm_set1_epi16(2));
    const __m128i second =
        _mm_or_si128(_mm_and_si128(odd, secondOdd), _mm_andnot_si128(odd, secondEven));
    const __m128i sjis =
        _mm_or_si128(first, _mm_slli_epi16(_mm_and_si128(second, _mm_set1_epi16(0xFF)), 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sjis);
#else
    for (size_t i = 0; i < ByteBlock::kSize; i += 2) {
        const SjisPair pair = JisPairToSjis(static_cast<unsigned char>(in[i] - 0x80),
                                            static_cast<unsigned char>(in[i + 1] - 0x80));
        out[i] = static_cast<char>(pair.first);
        out[i + 1] = static_cast<char>(pair.second);
    }
#endif
}

// One unit of EUC-JP at `in`: an ASCII byte, 0x80, a half-width katakana, or a pair. Returns
// false where the line ends: a lead byte without its second byte, or no EUC pair.
bool EucUnitToSjis(const unsigned char*& in, const unsigned char* end, unsigned char*& out) {
    const unsigned char c = *in;
    if (c <= 0x80) {
        *out++ = *in++;
        return true;
    }
    if (in + 1 == end) return false;
    if (c == kEucKatakana) {
        *out++ = in[1];
        in += 2;
        return true;
    }
    const SjisPair pair = JisPairToSjis(static_cast<unsigned char>(c - 0x80),
                                        static_cast<unsigned char>(in[1] - 0x80));
    if (pair.first == 0) return false;
    *out++ = pair.first;
    *out++ = pair.second;
    in += 2;
    return true;
}

}  // namespace

// Blocks of 16 bytes go in one step while they are all ASCII or all pairs; otherwise the ASCII
// or the pairs at the block's start are taken, and a unit of another kind byte by byte. The
// bytes past the line's end, which the last block may hold, end both kinds of run.
size_t EucToSjisInto(const char* line, size_t length, char* converted) {
    const auto* in = reinterpret_cast<const unsigned char*>(line);
    const auto* const end = in + length;
    auto* out = reinterpret_cast<unsigned char*>(converted);
    while (in < end) {
        const size_t left = static_cast<size_t>(end - in);
        const uint32_t beyond = left < ByteBlock::kSize ? ~uint32_t{0} << left : 0;
        const ByteBlock block(reinterpret_cast<const char*>(in));
        const uint32_t notAscii = block.HighBits() | beyond | ~uint32_t{0xFFFF};
        if (const size_t ascii = FirstBit(notAscii); ascii > 0) {
            block.Store(reinterpret_cast<char*>(out));
            in += ascii;
            out += ascii;
            continue;
        }
        const uint32_t notPair = ~block.InRange(0xA1, 0xFE) | beyond;
        if (const size_t pairs = FirstBit(notPair) / 2; pairs > 0) {
            EightEucPairsToSjis(reinterpret_cast<const char*>(in), reinterpret_cast<char*>(out));
            in += 2 * pairs;
            out += 2 * pairs;
            continue;
        }
        if (!EucUnitToSjis(in, end, out)) break;
    }
    return static_cast<size_t>(out - reinterpret_cast<unsigned char*>(converted));
}

size_t EucToSjis(char* line, size_t length) {
    const std::string padded = std::string(line, length) + std::string(ByteBlock::kSize, '\0');
    std::string converted(length + ByteBlock::kSize, '\0');
    length = EucToSjisInto(padded.data(), length, converted.data());
    std::memcpy(line, converted.data(), length);
    return length;
}

bool EndsInsideEucCharacter(const char* line, size_t length) {
    size_t i = 0;
    while (i < length) i += static_cast<unsigned char>(line[i]) > 0x80 ? 2 : 1;
    return i > length;
}

size_t JisToSjis(char* line, size_t length) {
    auto* const start = reinterpret_cast<unsigned char*>(line);
    const unsigned char* in = start;
    const unsigned char* const end = start + length;
    unsigned char* out = start;
    while (in < end) {
        if (!(Matches(in, end, '$', '@') || Matches(in, end, '$', 'B'))) {
            *out++ = *in++;
            continue;
        }
        in += 3;
        // A double-byte run: pairs until the sequence back to single bytes.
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
        }
    }
    return static_cast<size_t>(out - start);
}

}  // namespace velmara
