// The writer's expansion of LF into CR LF with AVX2: a block of 32 bytes without a line feed is
// copied as it is; in one with a line feed, each 8 bytes take one shuffle that puts a CR before
// every line feed among them, whatever their number.

#include "Avx2.h"
#include "LineFeeds.h"

#if defined(VELMARA_HAS_X86_KERNELS)
#include <array>
#include <cstdint>

namespace velmara {

namespace {

constexpr size_t kGroup = 8, kBlock = 32;
// The byte of a group's shuffle source that holds a CR: the group is bytes 0 to 7, CRs follow.
constexpr unsigned char kCrByte = 8;

// For each set of line feeds among 8 bytes (bit i for byte i), the shuffle that writes them with
// a CR before each line feed: 8 bytes and one more per line feed, at most 16.
constexpr auto kShuffles = [] {
    std::array<std::array<unsigned char, 16>, 256> shuffles{};
    for (unsigned lineFeeds = 0; lineFeeds < 256; ++lineFeeds) {
        size_t at = 0;
        for (unsigned char i = 0; i < kGroup; ++i) {
            if (lineFeeds >> i & 1) shuffles[lineFeeds][at++] = kCrByte;
            shuffles[lineFeeds][at++] = i;
        }
    }
    return shuffles;
}();

// Writes the 8 bytes at `p`, whose line feeds are `lineFeeds`, with their CRs; stores 16 bytes.
[[VELMARA_AVX2, gnu::always_inline]] inline void ExpandGroup(const char* p, unsigned lineFeeds,
                                                             char*& out) {
    const __m128i source = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                              _mm_set1_epi8('\r'));
    const __m128i shuffle =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffles[lineFeeds].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(source, shuffle));
    out += kGroup + static_cast<size_t>(__builtin_popcount(lineFeeds));
}

}  // namespace

[[VELMARA_AVX2]] size_t ExpandLineFeedsAvx2(const char* p, size_t size, char* out) {
    char* const first = out;
    const char* const end = p + size;
    const __m256i lf = _mm256_set1_epi8('\n');
    while (end - p >= static_cast<ptrdiff_t>(kBlock)) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const auto lineFeeds =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, lf)));
        if (lineFeeds == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), block);
            out += kBlock;
        } else {
            for (size_t g = 0; g < kBlock; g += kGroup)
                ExpandGroup(p + g, lineFeeds >> g & 0xFF, out);
        }
        p += kBlock;
    }
    for (; end - p >= static_cast<ptrdiff_t>(kGroup); p += kGroup) {
        unsigned lineFeeds = 0;
        for (size_t i = 0; i < kGroup; ++i) lineFeeds |= unsigned{p[i] == '\n'} << i;
        ExpandGroup(p, lineFeeds, out);
    }
    for (; p < end; ++p) {
        if (*p == '\n') *out++ = '\r';
        *out++ = *p;
    }
    return static_cast<size_t>(out - first);
}

}  // namespace velmara
#endif
