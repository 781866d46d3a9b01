// The EUC-JP pass 64 bytes a step, with AVX-512: the avx512 kernel. Only the functions marked
// VELMARA_AVX512 are compiled for it.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "Avx512.h"
#include "codes/EucKernels.h"

namespace velmara {

#if defined(VELMARA_HAS_X86_KERNELS)
namespace {

// The rest of a line that a step of 64 bytes does not take (a fault, or a katakana cut by the
// line's end), from a character on: the portable kernel handles it unit by unit. Not inline, so
// that the usual path keeps its registers.
[[gnu::noinline]] size_t RestBy16(const char* in, const char* end, char* out, char* converted) {
    return static_cast<size_t>(out - converted) +
           EucToSjisBy16(in, static_cast<size_t>(end - in), out);
}

constexpr size_t kStep = 64;

// What a step of 64 bytes holds, bit i for byte i, as the portable kernel finds it for a block: the
// lead bytes of pairs and katakana, the 0x8E bytes, the pair bytes, the odd bytes, and the faults
// (bytes that break the rule of ASCII, pairs and katakana whose second bytes are pair bytes). A
// pair cut by the step's end is no fault; its lead's second byte starts the next step (`cut`).
struct Step {
    __m512i bytes;
    uint64_t pairs, kana, leads, odd, faults;
};

[[VELMARA_AVX512, gnu::always_inline]] inline Step StepAt(const char* in, uint64_t inLine,
                                                          uint64_t cut) {
    Step step;
    step.bytes = _mm512_maskz_loadu_epi8(inLine, in);  // zero past the text
    const uint64_t high = _mm512_movepi8_mask(step.bytes);
    step.pairs = _mm512_cmple_epu8_mask(
        _mm512_sub_epi8(step.bytes, _mm512_set1_epi8(static_cast<char>(kPairLow))),
        _mm512_set1_epi8(static_cast<char>(kPairHigh - kPairLow)));
    step.kana =
        _mm512_cmpeq_epi8_mask(step.bytes, _mm512_set1_epi8(static_cast<char>(kEucKatakana)));
    const uint64_t units = step.pairs | step.kana;
    step.leads = EucLeads(units ^ cut);
    step.odd = _mm512_test_epi8_mask(step.bytes, _mm512_set1_epi8(1));
    // Every unit that is no lead is a second byte, so a second byte that is no pair byte is
    // either missing or a 0x8E.
    step.faults = ((high ^ units) | (((step.leads << 1) | cut) & ~step.pairs)) & inLine;
    return step;
}

// Every byte of the step converted at once, each taking the value of its kind; the bytes of
// `drop` left out and the rest stored at `out`. With masks of 64 bits the kinds need no spreading
// back into bytes. Returns the number of bytes stored. With c1 and c2 the bytes of a pair,
//   first  = (c1 + 0x61) / 2 + (c1 >= 0xDF ? 0x40 : 0)
//   second = c2 - 2 - (c1 odd ? (c2 >= 0xE0 ? 0x5E : 0x5F) : 0)
[[VELMARA_AVX512, gnu::always_inline]] inline size_t StoreStep(const Step& step, uint64_t keep,
                                                               uint64_t previousOdd, char* out) {
    const __m512i bytes = step.bytes;
    const __m512i mean = _mm512_avg_epu8(bytes, _mm512_set1_epi8(0x60));
    const __m512i upper = _mm512_and_si512(mean, _mm512_set1_epi8(0x20));
    const __m512i first = _mm512_add_epi8(mean, _mm512_add_epi8(upper, upper));
    const uint64_t afterOdd = (step.odd << 1) | previousOdd;
    const uint64_t atE0 = _mm512_cmpgt_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xDF)));
    __m512i second = _mm512_sub_epi8(bytes, _mm512_set1_epi8(2));
    second = _mm512_mask_sub_epi8(second, afterOdd, second, _mm512_set1_epi8(0x5F));
    second = _mm512_mask_add_epi8(second, afterOdd & atE0, second, _mm512_set1_epi8(1));
    const __m512i pair = _mm512_mask_blend_epi8(step.leads, second, first);
    // A katakana byte after 0x8E is copied as it stands, like ASCII.
    const __m512i result = _mm512_mask_blend_epi8(step.pairs & ~(step.kana << 1), bytes, pair);
    return StoreKept(out, keep, result);
}

}  // namespace

// As in the portable kernel, a step takes ASCII, pairs and katakana, a pair maybe cut by its end.
// The line's last step reads and writes only the line's bytes; the katakana's 0x8E bytes are left
// out.
[[VELMARA_AVX512]] size_t EucToSjisBy64(const char* line, size_t length, char* converted) {
    const char* in = line;
    const char* const end = line + length;
    char* out = converted;
    uint64_t cut = 0;          // 1 when in[-1] is a lead byte whose second byte is in[0]
    uint64_t previousOdd = 0;  // the low bit of in[-1] when cut is 1
    while (in < end) {
        size_t size = std::min(static_cast<size_t>(end - in), kStep);
        const uint64_t inLine = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(size));
        const Step step = StepAt(in, inLine, cut);
        const uint64_t cutKana = step.kana & (uint64_t{1} << (size - 1));
        if (cutKana != 0 && step.faults == 0 && size == kStep) {
            // A katakana cut by the step's end goes whole with the next step: its 0x8E is left
            // out of what this step keeps anyway, and no lead byte stands before it.
            --size;
        } else if ((step.faults | cutKana) != 0) {
            return RestBy16(in - cut, end, out - cut, converted);
        }
        out += StoreStep(step, inLine & ~step.kana, previousOdd, out);
        cut = step.leads >> (size - 1) & 1;
        previousOdd = step.odd >> (size - 1) & 1;
        in += size;
    }
    // A lead byte that ends the line has no second byte: the line ends before it.
    return static_cast<size_t>(out - converted) - cut;
}

// The whole lines at the start of the text that give, converted here at once, what each gives
// read and converted on its own: lines that end in LF or CR LF, hold no other CR, no 0x00 and no
// Ctrl-Z, nothing the steps do not take (no fault) and at most `maxLine` bytes with their end.
// Their CR LF become LF, as reading makes them. Stops before the first other line.
[[VELMARA_AVX512]] TextReader::AheadLines EucLinesToSjisBy64(const char* text, size_t size,
                                                             size_t maxLine, char* converted) {
    TextReader::AheadLines taken{0, 0};
    if (maxLine < kStep) return taken;  // a step holds at most one line end of a long line
    const char* in = text;
    const char* const end = text + size;
    const char* lineStart = text;
    char* out = converted;
    uint64_t cut = 0, previousOdd = 0;
    while (in < end) {
        size_t stepSize = std::min(static_cast<size_t>(end - in), kStep);
        uint64_t inText = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(stepSize));
        const Step step = StepAt(in, inText, cut);
        const uint64_t lf = _mm512_cmpeq_epi8_mask(step.bytes, _mm512_set1_epi8('\n'));
        const uint64_t cr = _mm512_cmpeq_epi8_mask(step.bytes, _mm512_set1_epi8('\r'));
        const uint64_t stops = (_mm512_cmpeq_epi8_mask(step.bytes, _mm512_setzero_si512()) |
                                _mm512_cmpeq_epi8_mask(step.bytes, _mm512_set1_epi8(0x1A))) &
                               inText;
        if (stepSize == kStep && ((cr | step.kana) >> (kStep - 1)) != 0) {
            // A CR or a katakana's 0x8E cut by the step's end goes whole with the next step.
            --stepSize;
            inText >>= 1;
        }
        const uint64_t crLf = cr & (lf >> 1);
        const uint64_t bad = (step.faults | (cr & ~crLf) | stops) & inText;
        const uint64_t lineEnds = lf & inText;
        // A line longer than maxLine ends in this step or later: it is the line in this step
        // that started before it (lines that start in it are shorter than a step).
        const bool longLine =
            static_cast<size_t>(in + stepSize - lineStart) > maxLine &&
            (lineEnds == 0 ||
             static_cast<size_t>(in + std::countr_zero(lineEnds) + 1 - lineStart) > maxLine);
        if (longLine) break;
        bool last = false;
        if (bad != 0) {  // the lines that end before the first bad byte, if any, and no more
            const uint64_t before = lineEnds & _bzhi_u64(~uint64_t{0}, std::countr_zero(bad));
            if (before == 0) break;
            stepSize = static_cast<size_t>(kStep - std::countl_zero(before));
            inText = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(stepSize));
            last = true;
        }
        const uint64_t keep = inText & ~step.kana & ~crLf;
        char* const stepOut = out;
        out += StoreStep(step, keep, previousOdd, out);
        if ((lineEnds & inText) != 0) {
            const auto lastEnd = static_cast<unsigned>(kStep - std::countl_zero(lineEnds & inText));
            lineStart = in + lastEnd;
            taken = {
                static_cast<size_t>(lineStart - text),
                static_cast<size_t>(stepOut - converted) +
                    static_cast<size_t>(std::popcount(keep & _bzhi_u64(~uint64_t{0}, lastEnd)))};
        }
        if (last) break;
        cut = step.leads >> (stepSize - 1) & 1;
        previousOdd = step.odd >> (stepSize - 1) & 1;
        in += stepSize;
    }
    return taken;
}

#endif

}  // namespace velmara
