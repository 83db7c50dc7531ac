// Search for the single-byte separators of the text files (TAB, CR, LF). A scan reads sixteen
// bytes a step (SSE2, which every x86-64 processor has) and hands out the matches of a block one
// by one, so a line of many fields, or a text of many lines, is read once however many separators
// it holds; only the last few bytes are looked at one at a time.
#pragma once

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace byte_scan {

// The bytes in [from, end) that equal `a` or `b`, from left to right.
class Scan {
public:
    Scan(const char* from, const char* end, char a, char b)
        : next_(from), end_(end), a_(a), b_(b) {}

    // The next matching byte, or `end` when there is none left.
    const char* next() {
#if defined(__SSE2__)
        for (;;) {
            if (hits_ != 0) {
                const char* hit = next_ - 16 + std::countr_zero(hits_);
                hits_ &= hits_ - 1;
                return hit;
            }
            if (end_ - next_ < 16) break;
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next_));
            const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(a_)),
                                              _mm_cmpeq_epi8(block, _mm_set1_epi8(b_)));
            hits_ = static_cast<unsigned>(_mm_movemask_epi8(hits));
            next_ += 16;
        }
#endif
        while (next_ != end_) {
            const char* at = next_++;
            if (*at == a_ || *at == b_) return at;
        }
        return end_;
    }

private:
    const char* next_;  // the first byte not yet read
    const char* end_;
    unsigned hits_ = 0;  // matches in the sixteen bytes before next_, not yet handed out
    char a_;
    char b_;
};

}  // namespace byte_scan
