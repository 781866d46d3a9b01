// The EUC-JP pass 32 bytes a step, with AVX2: the avx2 kernel. Only the functions marked
// VELMARA_AVX2 are compiled for it.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "Avx2.h"
#include "codes/EucKernels.h"

#if defined(VELMARA_HAS_X86_KERNELS)
namespace velmara {

namespace {

constexpr size_t kStep = 32;

// The rest of a line that the steps of 32 bytes do not take, from a character on: the portable
// kernel handles it. Not inline, so that the usual path keeps its registers.
[[gnu::noinline]] size_t RestBy16(const char* in, const char* end, char* out, char* converted) {
    return static_cast<size_t>(out - converted) +
           EucToSjisBy16(in, static_cast<size_t>(end - in), out);
}

// 0xFF in byte i where bit i of `bits` is set, 0x00 elsewhere.
[[VELMARA_AVX2, gnu::always_inline]] inline __m256i ByteMaskOf(uint32_t bits) {
    // Each lane holds the four bytes of `bits`: byte i takes byte i / 8 of them.
    const __m256i spread =
        _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)),
                            _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                             2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// A step of ASCII and EUC pairs into Shift-JIS: the bytes marked in `leads` are lead bytes, the
// bytes of `converts` (0xFF) take their pair's value, the rest stay as they stand, and bit i of
// `afterOdd` says that byte i - 1 (for byte 0, the byte before the step) is odd. With c1 and c2
// the bytes of a pair, as in the portable kernel,
//   first  = (c1 + 0x61) / 2 + (c1 >= 0xDF ? 0x40 : 0)
//   second = c2 - 2 - (c1 odd ? (c2 >= 0xE0 ? 0x5E : 0x5F) : 0)
// computed for every byte at once, each then taking the value of its kind.
[[VELMARA_AVX2, gnu::always_inline]] inline __m256i PairsToSjis(__m256i bytes, __m256i converts,
                                                                uint32_t leads, uint32_t afterOdd) {
    const __m256i mean = _mm256_avg_epu8(bytes, _mm256_set1_epi8(0x60));
    const __m256i upper = _mm256_and_si256(mean, _mm256_set1_epi8(0x20));
    const __m256i first = _mm256_add_epi8(mean, _mm256_add_epi8(upper, upper));
    // 0xE0 or more is above 0xDF taken as signed; ASCII passes too, but only second bytes use it.
    const __m256i atE0 = _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0xDF)));
    const __m256i second = _mm256_sub_epi8(
        _mm256_sub_epi8(bytes, _mm256_set1_epi8(2)),
        _mm256_and_si256(ByteMaskOf(afterOdd), _mm256_add_epi8(atE0, _mm256_set1_epi8(0x5F))));
    const __m256i pair = _mm256_blendv_epi8(second, first, ByteMaskOf(leads));
    return _mm256_blendv_epi8(bytes, pair, converts);
}

// The pair bytes (0xA1 to 0xFE) of a step, as 0xFF.
[[VELMARA_AVX2, gnu::always_inline]] inline __m256i PairBytesOf(__m256i bytes) {
    const __m256i fromLow = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(kPairLow)));
    return _mm256_cmpeq_epi8(
        _mm256_min_epu8(fromLow, _mm256_set1_epi8(static_cast<char>(kPairHigh - kPairLow))),
        fromLow);
}

[[VELMARA_AVX2, gnu::always_inline]] inline uint32_t BitsOf(__m256i byteMask) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(byteMask));
}

[[VELMARA_AVX2, gnu::always_inline]] inline uint32_t BytesEqual(__m256i bytes, char c) {
    return BitsOf(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c)));
}

// For each mask of 8 bits, the positions of its set bits, lowest first: the shuffle that packs
// the bytes of an 8-byte group that the mask keeps to the group's start.
constexpr auto kPackShuffles = [] {
    std::array<std::array<unsigned char, 8>, 256> shuffles{};
    for (size_t mask = 0; mask < 256; ++mask) {
        size_t kept = 0;
        for (unsigned char i = 0; i < 8; ++i)
            if ((mask >> i & 1) != 0) shuffles[mask][kept++] = i;
    }
    return shuffles;
}();

// Stores the bytes of `bytes` marked in `keep` one after another at `out`, 8-byte group by
// group: every write falls within the 32 bytes from `out` (those past the kept bytes hold nothing
// said). Returns how many were kept.
[[VELMARA_AVX2, gnu::always_inline]] inline size_t StoreKept(char* out, uint32_t keep,
                                                             __m256i bytes) {
    if (keep == ~uint32_t{0}) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
        return kStep;
    }
    alignas(32) unsigned char step[kStep];
    _mm256_store_si256(reinterpret_cast<__m256i*>(step), bytes);
    size_t kept = 0;
    for (size_t group = 0; group < kStep; group += 8) {
        const unsigned mask = keep >> group & 0xFF;
        const __m128i packed = _mm_shuffle_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(step + group)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackShuffles[mask].data())));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + kept), packed);
        kept += static_cast<size_t>(__builtin_popcount(mask));
    }
    return kept;
}

}  // namespace

// A step of 32 bytes that holds nothing but ASCII and pairs, a pair maybe cut by its end, goes
// in one go, and the next starts 32 bytes on, with the second byte of the cut pair. The rest of
// the line from the first other step (a katakana, a fault, or fewer than 32 bytes left) goes to
// the portable kernel, from the cut pair's lead byte if there is one.
[[VELMARA_AVX2]] size_t EucToSjisBy32(const char* line, size_t length, char* converted) {
    const char* in = line;
    const char* const end = line + length;
    char* out = converted;
    uint32_t cut = 0;          // 1 when in[-1] is a lead byte whose second byte is in[0]
    uint32_t previousOdd = 0;  // the low bit of in[-1]
    while (static_cast<size_t>(end - in) >= kStep) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const auto high = static_cast<uint32_t>(_mm256_movemask_epi8(bytes));
        // The low bit of each byte, moved to its top bit.
        const auto odd = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(bytes, 7)));
        if ((high | cut) == 0) {  // ASCII only
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
        } else {
            const __m256i pairBytes = PairBytesOf(bytes);
            const uint32_t pairs = BitsOf(pairBytes);
            const uint32_t leads = EucLeads(pairs ^ cut);
            // Other high bytes (0x8E among them), or a second byte that is no pair byte.
            if (((high ^ pairs) | (((leads << 1) | cut) & ~pairs)) != 0) break;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                                PairsToSjis(bytes, pairBytes, leads, (odd << 1) | previousOdd));
            cut = leads >> (kStep - 1);
        }
        previousOdd = odd >> (kStep - 1);
        in += kStep;
        out += kStep;
    }
    return RestBy16(in - cut, end, out - cut, converted);
}

// The whole lines at the start of the text that give, converted here at once, what each gives
// read and converted on its own, as EucLinesToSjisBy64 takes them: lines that end in LF or CR LF,
// hold no other CR, no 0x00 and no Ctrl-Z, nothing a step of 64 bytes would not take (ASCII,
// pairs and katakana, no fault) and at most `maxLine` bytes with their end. Their CR LF become LF,
// and the katakana's 0x8E bytes are left out. Stops before the first other line. Reads and
// writes only the text's bytes (a last step of fewer than 32 goes through a copy).
[[VELMARA_AVX2]] TextReader::AheadLines EucLinesToSjisBy32(const char* text, size_t size,
                                                           size_t maxLine, char* converted) {
    TextReader::AheadLines taken{0, 0};
    if (maxLine < kStep) return taken;  // a step holds at most one line end of a long line
    const char* in = text;
    const char* const end = text + size;
    const char* lineStart = text;
    char* out = converted;
    uint32_t cut = 0;          // 1 when in[-1] is a lead byte whose second byte is in[0]
    uint32_t previousOdd = 0;  // the low bit of in[-1] when cut is 1
    while (in < end) {
        size_t stepSize = std::min(static_cast<size_t>(end - in), kStep);
        const bool whole = stepSize == kStep;
        uint32_t inText = _bzhi_u32(~uint32_t{0}, static_cast<unsigned>(stepSize));
        alignas(32) char last[kStep];  // the last step's bytes, zero past the text
        if (!whole) {
            std::memset(last, 0, kStep);
            std::memcpy(last, in, stepSize);
        }
        const __m256i bytes =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(whole ? in : last));
        const uint32_t high = BitsOf(bytes);
        const __m256i pairBytes = PairBytesOf(bytes);
        const uint32_t pairs = BitsOf(pairBytes);
        const uint32_t kana = BytesEqual(bytes, static_cast<char>(kEucKatakana));
        const uint32_t units = pairs | kana;
        const uint32_t leads = EucLeads(units ^ cut);
        // The low bit of each byte, moved to its top bit.
        const uint32_t odd = BitsOf(_mm256_slli_epi16(bytes, 7));
        // Every unit that is no lead is a second byte, so a second byte that is no pair byte is
        // either missing or a 0x8E.
        const uint32_t faults = (high ^ units) | (((leads << 1) | cut) & ~pairs);
        const uint32_t lf = BytesEqual(bytes, '\n');
        const uint32_t cr = BytesEqual(bytes, '\r');
        const uint32_t stops = (BytesEqual(bytes, '\0') | BytesEqual(bytes, 0x1A)) & inText;
        if (whole && ((cr | kana) >> (kStep - 1)) != 0) {
            // A CR or a katakana's 0x8E cut by the step's end goes whole with the next step.
            --stepSize;
            inText >>= 1;
        }
        const uint32_t crLf = cr & (lf >> 1);
        const uint32_t bad = (faults | (cr & ~crLf) | stops) & inText;
        const uint32_t lineEnds = lf & inText;
        // A line longer than maxLine ends in this step or later: it is the line in this step
        // that started before it (lines that start in it are shorter than a step).
        const bool longLine =
            static_cast<size_t>(in + stepSize - lineStart) > maxLine &&
            (lineEnds == 0 ||
             static_cast<size_t>(in + std::countr_zero(lineEnds) + 1 - lineStart) > maxLine);
        if (longLine) break;
        bool stopsHere = false;
        if (bad != 0) {  // the lines that end before the first bad byte, if any, and no more
            const uint32_t before =
                lineEnds & _bzhi_u32(~uint32_t{0}, static_cast<unsigned>(std::countr_zero(bad)));
            if (before == 0) break;
            stepSize = static_cast<size_t>(kStep - std::countl_zero(before));
            inText = _bzhi_u32(~uint32_t{0}, static_cast<unsigned>(stepSize));
            stopsHere = true;
        }
        // A katakana byte after 0x8E is copied as it stands, like ASCII.
        const __m256i result =
            PairsToSjis(bytes, ByteMaskOf(pairs & ~(kana << 1)), leads, (odd << 1) | previousOdd);
        const uint32_t keep = inText & ~kana & ~crLf;
        char* const stepOut = out;
        if (whole) {
            out += StoreKept(out, keep, result);
        } else {
            alignas(32) char packed[kStep];
            const size_t kept = StoreKept(packed, keep, result);
            std::memcpy(out, packed, kept);
            out += kept;
        }
        if (lineEnds & inText) {
            const auto lastEnd = static_cast<unsigned>(kStep - std::countl_zero(lineEnds & inText));
            lineStart = in + lastEnd;
            taken = {
                static_cast<size_t>(lineStart - text),
                static_cast<size_t>(stepOut - converted) +
                    static_cast<size_t>(std::popcount(keep & _bzhi_u32(~uint32_t{0}, lastEnd)))};
        }
        if (stopsHere) break;
        cut = leads >> (stepSize - 1) & 1;
        previousOdd = odd >> (stepSize - 1) & 1;
        in += stepSize;
    }
    return taken;
}

}  // namespace velmara
#endif
