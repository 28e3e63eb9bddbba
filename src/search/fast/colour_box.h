#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varnock {

// The colours of a few of a file's samples: the first two channels of every sample side by side,
// then every sample's third channel, so that one pass over them tests all samples at once and a
// multiply that adds neighbouring products squares and sums two channels of a sample in one.
inline constexpr std::size_t BOX_SAMPLES = 16;
using BoxColours = std::array<unsigned char, 3 * BOX_SAMPLES>;

// A file's colours on a cache line of their own, so that reading them never straddles two.
struct alignas(64) FileColours : BoxColours {};

// Where the channel of a sample sits in BoxColours.
constexpr std::size_t boxPlace(std::size_t sample, std::size_t channel) {
    return channel < 2 ? 2 * sample + channel : 2 * BOX_SAMPLES + sample;
}

// Widens the box from low to high so that it holds colours too.
inline void widenBox(BoxColours& low, BoxColours& high, const BoxColours& colours);

// Whether some colours within a box of them can pass against a file's: for each sample, the
// least colour distance from the file's colour to the box is below the threshold. A box of one
// file's colours tests that file's samples themselves. Every channel's distance is counted up to
// the reach or 127, whichever is less: beyond the reach a channel fails on its own, and counting
// less than the whole distance can only let more pass.
class ColourBoxTest final {
public:
    explicit ColourBoxTest(int threshold);

    bool canPass(const BoxColours& low, const BoxColours& high, const BoxColours& colours) const;
    // Those of places[0] to places[count - 1] whose colours can pass against the box, written to
    // kept in order; how many.
    std::size_t keepPassing(const BoxColours& low, const BoxColours& high,
                            std::span<const FileColours> colours, const std::uint32_t* places,
                            std::size_t count, std::uint32_t* kept) const;
    // As keepPassing against two boxes at once, each file read once.
    std::array<std::size_t, 2> keepPassingBoth(const BoxColours& lowA, const BoxColours& highA,
                                               const BoxColours& lowB, const BoxColours& highB,
                                               std::span<const FileColours> colours,
                                               const std::uint32_t* places, std::size_t count,
                                               std::uint32_t* keptA, std::uint32_t* keptB) const;
    // The pairs of each of places[0] to places[count - 1] (ascending) with each of begin to
    // end - 1 after it whose colours can pass against each other, written to keptPlaces and
    // keptPartners in that order; how many.
    std::size_t keepPassingPairs(std::span<const FileColours> colours, const std::uint32_t* places,
                                 std::size_t count, std::uint32_t begin, std::uint32_t end,
                                 std::uint32_t* keptPlaces, std::uint32_t* keptPartners) const;

private:
    // Squares of counted distances stay within 15 bits for two channels and 16 bits for three.
    unsigned char m_cap { 0 };
    int m_threshold { 0 };
};

// The job's thresholds are at most 96² · 3, below 16 bits.
inline ColourBoxTest::ColourBoxTest(int threshold)
    : m_cap(static_cast<unsigned char>(
          std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(threshold, 0)))), 0, 127))),
      m_threshold(std::clamp(threshold, 0, 65535)) {}

#if defined(__SSE2__)

inline void widenBox(BoxColours& low, BoxColours& high, const BoxColours& colours) {
    for (std::size_t offset = 0; offset < colours.size(); offset += 16) {
        const auto at = [offset](BoxColours& values) {
            return reinterpret_cast<__m128i*>(values.data() + offset);
        };
        const __m128i value =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours.data() + offset));
        _mm_storeu_si128(at(low), _mm_min_epu8(_mm_loadu_si128(at(low)), value));
        _mm_storeu_si128(at(high), _mm_max_epu8(_mm_loadu_si128(at(high)), value));
    }
}

// The distance outside the box per channel from two saturating subtractions, capped; each
// sample's squares summed in 32 bits, four samples a register.
inline bool ColourBoxTest::canPass(const BoxColours& low, const BoxColours& high,
                                   const BoxColours& colours) const {
    static_assert(BOX_SAMPLES == 16);
    if (m_threshold == 0)
        return false;
    const __m128i zero = _mm_setzero_si128();
    const __m128i cap = _mm_set1_epi8(static_cast<char>(m_cap));
    const auto outside = [&](std::size_t offset) {
        const auto load = [offset](const BoxColours& values) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values.data() + offset));
        };
        const __m128i value = load(colours);
        return _mm_min_epu8(
            _mm_or_si128(_mm_subs_epu8(load(low), value), _mm_subs_epu8(value, load(high))), cap);
    };
    const __m128i below = _mm_set1_epi32(m_threshold - 1);
    const __m128i third = outside(2 * BOX_SAMPLES);
    __m128i beyond = zero;
    for (std::size_t half = 0; half < 2; ++half) {
        // Samples 8 · half to 8 · half + 7.
        const __m128i pairs = outside(16 * half);
        const __m128i thirds =
            half == 0 ? _mm_unpacklo_epi8(third, zero) : _mm_unpackhi_epi8(third, zero);
        const __m128i thirdSquares = _mm_mullo_epi16(thirds, thirds);
        const __m128i lowPairs = _mm_unpacklo_epi8(pairs, zero);
        const __m128i highPairs = _mm_unpackhi_epi8(pairs, zero);
        const __m128i lowSums = _mm_add_epi32(_mm_madd_epi16(lowPairs, lowPairs),
                                              _mm_unpacklo_epi16(thirdSquares, zero));
        const __m128i highSums = _mm_add_epi32(_mm_madd_epi16(highPairs, highPairs),
                                               _mm_unpackhi_epi16(thirdSquares, zero));
        beyond = _mm_or_si128(beyond, _mm_or_si128(_mm_cmpgt_epi32(lowSums, below),
                                                   _mm_cmpgt_epi32(highSums, below)));
    }
    return _mm_movemask_epi8(beyond) == 0;
}

#else

inline void widenBox(BoxColours& low, BoxColours& high, const BoxColours& colours) {
    for (std::size_t place = 0; place < colours.size(); ++place) {
        low[place] = std::min(low[place], colours[place]);
        high[place] = std::max(high[place], colours[place]);
    }
}

inline bool ColourBoxTest::canPass(const BoxColours& low, const BoxColours& high,
                                   const BoxColours& colours) const {
    for (std::size_t sample = 0; sample < BOX_SAMPLES; ++sample) {
        int distance = 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const std::size_t place = boxPlace(sample, channel);
            const int outside = std::min<int>(
                std::max({ low[place] - colours[place], colours[place] - high[place], 0 }), m_cap);
            distance += outside * outside;
        }
        if (distance >= m_threshold)
            return false;
    }
    return true;
}

#endif

} // namespace varnock
