#pragma once
// Sixteen bytes looked at in one step: SSE2 where the compiler offers it, plain loops
// elsewhere. The text streams and the engine scan in these steps; the caller makes sure that
// all 16 bytes can be read.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmara {

class ByteBlock {
public:
    static constexpr size_t kSize = 16;

    explicit ByteBlock(const char* p) {
#if defined(__SSE2__)
        m_v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
#else
        std::memcpy(m_b, p, kSize);
#endif
    }

    // Bit i is set when byte i is `c`.
    uint32_t Matches(char c) const {
#if defined(__SSE2__)
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(m_v, _mm_set1_epi8(c))));
#else
        uint32_t mask = 0;
        for (size_t i = 0; i < kSize; ++i) mask |= static_cast<uint32_t>(m_b[i] == c) << i;
        return mask;
#endif
    }

    // Bit i is set when byte i is `a` or `b`.
    uint32_t MatchesEither(char a, char b) const {
#if defined(__SSE2__)
        const __m128i either = _mm_or_si128(_mm_cmpeq_epi8(m_v, _mm_set1_epi8(a)),
                                            _mm_cmpeq_epi8(m_v, _mm_set1_epi8(b)));
        return static_cast<uint32_t>(_mm_movemask_epi8(either));
#else
        return Matches(a) | Matches(b);
#endif
    }

    // Bit i is set when byte i is 0x80 or above.
    uint32_t HighBits() const {
#if defined(__SSE2__)
        return static_cast<uint32_t>(_mm_movemask_epi8(m_v));
#else
        uint32_t mask = 0;
        for (size_t i = 0; i < kSize; ++i)
            mask |= static_cast<uint32_t>(static_cast<unsigned char>(m_b[i]) >= 0x80) << i;
        return mask;
#endif
    }

    // Bit i is set when byte i lies in [low, high], taken as unsigned.
    uint32_t InRange(unsigned char low, unsigned char high) const {
#if defined(__SSE2__)
        const __m128i shifted = _mm_sub_epi8(m_v, _mm_set1_epi8(static_cast<char>(low)));
        const __m128i limit = _mm_set1_epi8(static_cast<char>(high - low));
        return static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(shifted, limit), shifted)));
#else
        uint32_t mask = 0;
        for (size_t i = 0; i < kSize; ++i) {
            const auto c = static_cast<unsigned char>(m_b[i]);
            mask |= static_cast<uint32_t>(c >= low && c <= high) << i;
        }
        return mask;
#endif
    }

    // Bit i is set when byte i is at most `c`, taken as unsigned.
    uint32_t AtMost(unsigned char c) const {
#if defined(__SSE2__)
        const __m128i low =
            _mm_cmpeq_epi8(_mm_min_epu8(m_v, _mm_set1_epi8(static_cast<char>(c))), m_v);
        return static_cast<uint32_t>(_mm_movemask_epi8(low));
#else
        uint32_t mask = 0;
        for (size_t i = 0; i < kSize; ++i)
            mask |= static_cast<uint32_t>(static_cast<unsigned char>(m_b[i]) <= c) << i;
        return mask;
#endif
    }

    // The block with a to z turned into A to Z; bytes from 0x80 on are left alone.
    ByteBlock UpperAscii() const {
        ByteBlock upper = *this;
#if defined(__SSE2__)
        const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(m_v, _mm_set1_epi8('a' - 1)),
                                            _mm_cmplt_epi8(m_v, _mm_set1_epi8('z' + 1)));
        upper.m_v = _mm_sub_epi8(m_v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
#else
        for (char& c : upper.m_b) {
            c = AsciiUpper(c);
        }
#endif
        return upper;
    }

    // The block with the bytes from `n` on (n <= 16) set to zero.
    ByteBlock KeepFirst(size_t n) const {
        ByteBlock kept = *this;
#if defined(__SSE2__)
        kept.m_v = _mm_and_si128(m_v, FirstBytesMask(n));
#else
        for (size_t i = n; i < kSize; ++i) kept.m_b[i] = 0;
#endif
        return kept;
    }

    // The block without byte `at` (at < 16): the bytes after it move one down, and the last
    // byte becomes 0.
    ByteBlock DropByte(size_t at) const {
        ByteBlock dropped = *this;
#if defined(__SSE2__)
        const __m128i before = FirstBytesMask(at);
        dropped.m_v = _mm_or_si128(_mm_and_si128(before, m_v),
                                   _mm_andnot_si128(before, _mm_srli_si128(m_v, 1)));
#else
        std::memmove(dropped.m_b + at, m_b + at + 1, kSize - 1 - at);
        dropped.m_b[kSize - 1] = 0;
#endif
        return dropped;
    }

    void Store(char* p) const {
#if defined(__SSE2__)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), m_v);
#else
        std::memcpy(p, m_b, kSize);
#endif
    }

    // Bytes 0 to 7 and 8 to 15 as numbers, byte 0 lowest.
    uint64_t Low() const {
        uint64_t v;
        StoreHalf(0, v);
        return v;
    }
    uint64_t High() const {
        uint64_t v;
        StoreHalf(8, v);
        return v;
    }

private:
    void StoreHalf(size_t offset, uint64_t& v) const {
        char bytes[kSize];
        Store(bytes);
        std::memcpy(&v, bytes + offset, sizeof v);
    }

#if defined(__SSE2__)
    // 0xFF in the first `n` bytes (n <= 16), 0 in the others: 16 bytes of a row of sixteen
    // 0xFF and sixteen zeros, taken from 16 - n on.
    static __m128i FirstBytesMask(size_t n) {
        static constexpr unsigned char kOnesThenZeros[2 * kSize] = {
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kOnesThenZeros + kSize - n));
    }

    __m128i m_v;
#else
    char m_b[kSize];
#endif
};

// The bits of a block's mask below bit `n`: those of the bytes before the end of a text that
// ends `n` bytes after the block's start.
inline uint32_t BitsBelow(uint32_t mask, size_t n) {
    return n < ByteBlock::kSize ? mask & ((uint32_t{1} << n) - 1) : mask;
}

// Bit i is set when byte i of the 64 bytes at p is `c`.
inline uint64_t WideMatches(const char* p, char c) {
    return uint64_t{ByteBlock(p).Matches(c)} | uint64_t{ByteBlock(p + 16).Matches(c)} << 16 |
           uint64_t{ByteBlock(p + 32).Matches(c)} << 32 |
           uint64_t{ByteBlock(p + 48).Matches(c)} << 48;
}

// The first set bit of a non-zero mask.
inline size_t FirstBit(uint64_t mask) { return static_cast<size_t>(std::countr_zero(mask)); }

}  // namespace velmara
