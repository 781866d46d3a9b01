// The EUC-JP pass 64 bytes a step, with AVX-512, and the list of the forms this processor runs.
// Only the function below is compiled for AVX-512, so that nothing else of the program needs it.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "EucForms.h"

#if defined(__x86_64__) && defined(__SSE2__)
#define VELMARA_EUC_BY_64 1
#include <immintrin.h>
#endif

namespace velmara {

#if defined(VELMARA_EUC_BY_64)
namespace {

// The rest of a line that a step of 64 bytes does not take (a fault, or a katakana cut by the
// line's end), from a character on: the 16-byte form handles it unit by unit. Not inline, so that
// the usual path keeps its registers.
[[gnu::noinline]] size_t RestBy16(const char* in, const char* end, char* out, char* converted) {
    return static_cast<size_t>(out - converted) +
           EucToSjisBy16(in, static_cast<size_t>(end - in), out);
}

// As the 16-byte form, a step takes ASCII, pairs and katakana, a pair maybe cut by its end, and
// converts every byte at once, each taking the value of its kind; with masks of 64 bits the
// byte kinds need no spreading back into bytes. The line's last step reads and writes only the
// line's bytes; a katakana is dropped from its 0x8E by compressing the step's bytes.
[[gnu::target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt")]] size_t EucToSjisBy64(
    const char* line, size_t length, char* converted) {
    constexpr size_t kStep = 64;
    const char* in = line;
    const char* const end = line + length;
    char* out = converted;
    uint64_t cut = 0;            // 1 when in[-1] is a lead byte whose second byte is in[0]
    unsigned char previous = 0;  // in[-1] when cut is 1
    while (in < end) {
        size_t size = std::min(static_cast<size_t>(end - in), kStep);
        const uint64_t inLine = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(size));
        const __m512i bytes = _mm512_maskz_loadu_epi8(inLine, in);  // zero past the line
        const uint64_t high = _mm512_movepi8_mask(bytes);
        const uint64_t pairs = _mm512_cmple_epu8_mask(
            _mm512_sub_epi8(bytes, _mm512_set1_epi8(static_cast<char>(kPairLow))),
            _mm512_set1_epi8(static_cast<char>(kPairHigh - kPairLow)));
        const uint64_t kana =
            _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(kEucKatakana)));
        const uint64_t units = pairs | kana;
        const uint64_t leads = EucLeads(units ^ cut);
        // Every unit that is no lead is a second byte, so a second byte that is no pair byte is
        // either missing or a 0x8E.
        const uint64_t faults = ((high ^ units) | (((leads << 1) | cut) & ~pairs)) & inLine;
        const uint64_t cutKana = kana & (uint64_t{1} << (size - 1));
        if (cutKana != 0 && faults == 0 && size == kStep) {
            // A katakana cut by the step's end goes whole with the next step: its 0x8E is left
            // out of what this step keeps anyway, and no lead byte stands before it.
            --size;
        } else if ((faults | cutKana) != 0) {
            return RestBy16(in - cut, end, out - cut, converted);
        }
        // With c1 and c2 the bytes of a pair,
        //   first  = (c1 + 0x61) / 2 + (c1 >= 0xDF ? 0x40 : 0)
        //   second = c2 - 2 - (c1 odd ? (c2 >= 0xE0 ? 0x5E : 0x5F) : 0)
        const __m512i mean = _mm512_avg_epu8(bytes, _mm512_set1_epi8(0x60));
        const __m512i upper = _mm512_and_si512(mean, _mm512_set1_epi8(0x20));
        const __m512i first = _mm512_add_epi8(mean, _mm512_add_epi8(upper, upper));
        const uint64_t afterOdd =
            (_mm512_test_epi8_mask(bytes, _mm512_set1_epi8(1)) << 1) | (previous & 1);
        const uint64_t atE0 =
            _mm512_cmpgt_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xDF)));
        __m512i second = _mm512_sub_epi8(bytes, _mm512_set1_epi8(2));
        second = _mm512_mask_sub_epi8(second, afterOdd, second, _mm512_set1_epi8(0x5F));
        second = _mm512_mask_add_epi8(second, afterOdd & atE0, second, _mm512_set1_epi8(1));
        const __m512i pair = _mm512_mask_blend_epi8(leads, second, first);
        // A katakana byte after 0x8E is copied as it stands, like ASCII.
        const __m512i result = _mm512_mask_blend_epi8(pairs & ~(kana << 1), bytes, pair);
        const uint64_t keep = inLine & ~kana;
        const auto kept = static_cast<unsigned>(std::popcount(keep));
        _mm512_mask_storeu_epi8(out, _bzhi_u64(~uint64_t{0}, kept),
                                _mm512_maskz_compress_epi8(keep, result));
        out += kept;
        cut = leads >> (size - 1) & 1;
        previous = static_cast<unsigned char>(in[size - 1]);
        in += size;
    }
    // A lead byte that ends the line has no second byte: the line ends before it.
    return static_cast<size_t>(out - converted) - cut;
}

bool RunsEucBy64() {
    __builtin_cpu_init();  // may run before the constructors that would do it
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}

}  // namespace
#endif

std::vector<EucForm> EucFormsHere() {
    std::vector<EucForm> forms{{"16 bytes a step", 16, EucToSjisBy16}};
#if defined(VELMARA_EUC_BY_64)
    if (RunsEucBy64()) forms.push_back({"64 bytes a step", 64, EucToSjisBy64});
#endif
    return forms;
}

}  // namespace velmara
