#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Which of up to 64 bytes are digits, blanks, zeros or dots, as bit masks (bit i for byte i):
// a key builder checks every stored number of a key at once from them.
namespace xbase {

struct ByteClasses {
    uint64_t digit = 0;
    uint64_t blank = 0;
    uint64_t zero = 0;
    uint64_t dot = 0;
};

// Byte by byte, for any processor. REQUIRES: 16 * blocks bytes readable at p, blocks <= 4.
inline ByteClasses ClassifyBytesPortable(const char* p, int blocks) {
    ByteClasses c;
    for (int i = 0; i < 16 * blocks; ++i) {
        const uint64_t bit = uint64_t(1) << i;
        const char b = p[i];
        if (b >= '0' && b <= '9') c.digit |= bit;
        if (b == ' ') c.blank |= bit;
        if (b == '0') c.zero |= bit;
        if (b == '.') c.dot |= bit;
    }
    return c;
}

// As ClassifyBytesPortable, sixteen bytes at a time where the processor compares them at once.
inline ByteClasses ClassifyBytes(const char* p, int blocks) {
#if defined(__SSE2__)
    ByteClasses c;
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i dot = _mm_set1_epi8('.');
    auto bits = [](__m128i m, int block) {
        return uint64_t(uint32_t(_mm_movemask_epi8(m))) << (16 * block);
    };
    for (int b = 0; b < blocks; ++b) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * b));
        const __m128i d = _mm_sub_epi8(x, zero);  // digits become 0-9, all else above 9
        c.digit |= bits(_mm_cmpeq_epi8(_mm_min_epu8(d, nine), d), b);
        c.blank |= bits(_mm_cmpeq_epi8(x, blank), b);
        c.zero |= bits(_mm_cmpeq_epi8(x, zero), b);
        c.dot |= bits(_mm_cmpeq_epi8(x, dot), b);
    }
    return c;
#else
    return ClassifyBytesPortable(p, blocks);
#endif
}

}  // namespace xbase
