// The EUC-JP pass 16 bytes a step.

#include <algorithm>
#include <cstdint>

#include "ByteBlock.h"
#include "codes/EucKernels.h"
#include "codes/JapaneseCodes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmara {

namespace {

// The steps of a block are inlined by force: the loop over whole blocks and the one for the
// rest of a line each get their own copy, the first with the block's size fixed.

#if defined(__SSE2__)
// 0xFF in byte i where bit i of `bits` is set, 0x00 elsewhere.
__m128i ByteMaskOf(uint32_t bits) {
    __m128i spread = _mm_cvtsi32_si128(static_cast<int>(bits));
    spread = _mm_unpacklo_epi8(spread, spread);  // bits 0-7 in bytes 0-7, 8-15 in 8-15
    spread = _mm_shufflelo_epi16(spread, 0x50);
    spread = _mm_shuffle_epi32(spread, 0x50);
    const __m128i bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    return _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
}
#endif

// A block of ASCII, EUC pairs and katakana into Shift-JIS: the bytes marked in `leads` are lead
// bytes, the other pair bytes (0xA1 to 0xFE) their second bytes, but for a katakana byte after
// 0x8E, which is copied like every other byte. A second byte at position 0 belongs to
// `previous`, the byte before the block. With c1 and c2 the EUC bytes of a pair (j = c - 0x80),
// JisPairToSjis becomes
//   first  = (c1 + 0x61) / 2 + (c1 >= 0xDF ? 0x40 : 0)
//   second = c2 - 2 - (c1 odd ? (c2 >= 0xE0 ? 0x5E : 0x5F) : 0)
// computed for every byte at once, each then taking the value of its kind.
[[gnu::always_inline]] inline void EucBlockToSjis(const char* in, uint32_t leads,
                                                  unsigned char previous, char* out) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i fromLow = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(kPairLow)));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(kPairHigh - kPairLow));
    const __m128i pairBytes = _mm_cmpeq_epi8(_mm_min_epu8(fromLow, limit), fromLow);
    const __m128i afterKana =
        _mm_slli_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kEucKatakana))), 1);
    const __m128i isLead = ByteMaskOf(leads);
    const __m128i converts = _mm_andnot_si128(afterKana, pairBytes);
    // (c + 0x61) / 2 without leaving the byte: the rounded-up mean of c and 0x60. For a pair
    // byte it is 0x81 to 0xAF, and 0xA0 or more, c >= 0xDF, exactly when it has bit 0x20.
    const __m128i mean = _mm_avg_epu8(bytes, _mm_set1_epi8(0x60));
    const __m128i upper = _mm_and_si128(mean, _mm_set1_epi8(0x20));
    const __m128i first = _mm_add_epi8(mean, _mm_add_epi8(upper, upper));
    // A pair byte is 0xE0 or more when it is above 0xDF taken as signed (-33). ASCII passes the
    // test too, but only second bytes use it.
    const __m128i atE0 = _mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xDF)));
    const __m128i oddBits = _mm_and_si128(
        _mm_or_si128(_mm_slli_si128(bytes, 1), _mm_cvtsi32_si128(previous)), _mm_set1_epi8(1));
    const __m128i afterOdd = _mm_cmpeq_epi8(oddBits, _mm_set1_epi8(1));
    const __m128i second =
        _mm_sub_epi8(_mm_sub_epi8(bytes, _mm_set1_epi8(2)),
                     _mm_and_si128(afterOdd, _mm_add_epi8(atE0, _mm_set1_epi8(0x5F))));
    const __m128i pair = _mm_xor_si128(second, _mm_and_si128(_mm_xor_si128(second, first), isLead));
    const __m128i converted =
        _mm_xor_si128(bytes, _mm_and_si128(_mm_xor_si128(bytes, pair), converts));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), converted);
#else
    constexpr unsigned char kAnySecond = 0x21;  // the first byte does not depend on it
    for (size_t i = 0; i < ByteBlock::kSize; ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        const auto before = i == 0 ? previous : static_cast<unsigned char>(in[i - 1]);
        if (leads >> i & 1) {
            out[i] = static_cast<char>(
                JisPairToSjis(static_cast<unsigned char>(c - 0x80), kAnySecond).first);
        } else if (c >= kPairLow && c <= kPairHigh && before != kEucKatakana) {
            out[i] = static_cast<char>(JisPairToSjis(static_cast<unsigned char>(before - 0x80),
                                                     static_cast<unsigned char>(c - 0x80))
                                           .second);
        } else {
            out[i] = in[i];
        }
    }
#endif
}

// The first `size` bytes of a block, bit i for byte i: the lead bytes of pairs and katakana (the
// katakana's 0x8E; bits past `size` may be set too), the 0x8E bytes, and the faults, bytes that
// break the rule of ASCII, pairs and katakana whose second bytes are pair bytes (a pair cut by
// the end is no fault). The block starts at a character, or at the second byte of a pair cut by
// the block before when `cut` is 1.
struct BlockUnits {
    uint32_t leads;
    uint32_t kana;
    uint32_t faults;
};

[[gnu::always_inline]] inline BlockUnits UnitsOf(const ByteBlock& block, size_t size,
                                                 uint32_t cut) {
    const uint32_t inLine = (uint32_t{1} << size) - 1;
    // Bits past the line change neither the leads before them nor the faults, once masked.
    const uint32_t pairs = block.InRange(kPairLow, kPairHigh);
    const uint32_t kana = block.Matches(static_cast<char>(kEucKatakana)) & inLine;
    // The bytes of pairs and katakana come in twos, so their leads are found alike.
    const uint32_t units = pairs | kana;
    const uint32_t leads = EucLeads(units ^ cut);
    // Every unit that is no lead is a second byte, so a second byte that is no pair byte is
    // either missing or a 0x8E.
    const uint32_t seconds = (leads << 1) | cut;
    const uint32_t lastByte = uint32_t{1} << (size - 1);
    const uint32_t faults = (block.HighBits() ^ units)  // other high bytes
                            | (seconds & ~pairs)        // a missing second byte, or 0x8E
                            | (kana & lastByte);        // a katakana cut by the end
    return {leads, kana, faults & inLine};
}

// Converts `size` bytes of a block without faults and returns the number of bytes written: the
// katakana's 0x8E bytes are left out.
[[gnu::always_inline]] inline size_t UnitsToSjis(const char* in, size_t size,
                                                 const BlockUnits& units, unsigned char previous,
                                                 char* out) {
    EucBlockToSjis(in, units.leads & ~units.kana, previous, out);
    if (units.kana == 0) return size;
    ByteBlock converted(out);
    size_t dropped = 0;
    for (uint32_t kana = units.kana; kana != 0; kana &= kana - 1)
        converted = converted.DropByte(FirstBit(kana) - dropped++);
    converted.Store(out);
    return size - dropped;
}

}  // namespace

// Every kernel hands the unit at a fault to this one, which gives the reading of EUC-JP.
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
    if (c == kEucJisX0212) {
        if (end - in < 3 || !IsEucPairByte(in[1]) || !IsEucPairByte(in[2])) return false;
        const uint16_t code = JisX0212ToCp932(in[1], in[2]);
        if (code > 0xFF) *out++ = static_cast<unsigned char>(code >> 8);
        *out++ = static_cast<unsigned char>(code);
        in += 3;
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

// Most blocks of 16 bytes hold nothing but ASCII, pairs and katakana, a pair maybe cut by the
// block's end: such a block goes in one step, and the next starts 16 bytes on, with the second
// byte of the cut pair. In another block the units before the first fault go in one step, and
// the unit at the fault (0x80, a katakana with another byte, an invalid byte, a lead byte whose
// second byte is missing or no EUC byte) on its own.
size_t EucToSjisBy16(const char* line, size_t length, char* converted) {
    const auto* in = reinterpret_cast<const unsigned char*>(line);
    const auto* const end = in + length;
    char* out = converted;
    uint32_t cut = 0;            // 1 when in[-1] is a lead byte whose second byte is in[0]
    unsigned char previous = 0;  // in[-1] when cut is 1
    while (in < end) {
        // Whole blocks without faults, the usual case, with the block's size fixed.
        while (static_cast<size_t>(end - in) >= ByteBlock::kSize) {
            const ByteBlock block(reinterpret_cast<const char*>(in));
            if ((block.HighBits() | cut) == 0) {  // ASCII only (a quarter of the blocks)
                block.Store(out);
                out += ByteBlock::kSize;
                in += ByteBlock::kSize;
                continue;
            }
            const BlockUnits units = UnitsOf(block, ByteBlock::kSize, cut);
            if (units.faults != 0) break;
            out += UnitsToSjis(reinterpret_cast<const char*>(in), ByteBlock::kSize, units, previous,
                               out);
            cut = units.leads >> (ByteBlock::kSize - 1);
            previous = in[ByteBlock::kSize - 1];
            in += ByteBlock::kSize;
        }
        if (in == end) break;
        size_t size = std::min(static_cast<size_t>(end - in), ByteBlock::kSize);
        const ByteBlock block(reinterpret_cast<const char*>(in));
        if ((BitsBelow(block.HighBits(), size) | cut) == 0) {  // the line ends in ASCII
            block.Store(out);
            out += size;
            in += size;
            continue;
        }
        BlockUnits units = UnitsOf(block, size, cut);
        if (units.faults != 0) {
            if (cut != 0) {  // the block is taken again from the cut pair's lead byte
                --in;
                --out;
                cut = 0;
                continue;
            }
            // The units before the fault; a lead byte right before it starts the faulty unit.
            size = FirstBit(units.faults);
            if (size > 0 && (units.leads >> (size - 1) & 1)) --size;
            if (size == 0) {
                auto* unitOut = reinterpret_cast<unsigned char*>(out);
                if (!EucUnitToSjis(in, end, unitOut)) break;
                out = reinterpret_cast<char*>(unitOut);
                continue;
            }
            const uint32_t before = (uint32_t{1} << size) - 1;
            units = {units.leads & before, units.kana & before, 0};
        }
        out += UnitsToSjis(reinterpret_cast<const char*>(in), size, units, previous, out);
        cut = units.leads >> (size - 1) & 1;
        previous = in[size - 1];
        in += size;
    }
    // A lead byte that ends the line has no second byte: the line ends before it.
    if (cut != 0) --out;
    return static_cast<size_t>(out - converted);
}

}  // namespace velmara
