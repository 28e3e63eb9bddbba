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

// The colours of a few of a file's samples, channel-major (every sample's blue, then green, then
// red), so that one pass over them tests all samples at once.
inline constexpr std::size_t BOX_SAMPLES = 16;
using BoxColours = std::array<unsigned char, 3 * BOX_SAMPLES>;

// Widens the box from low to high so that it holds colours too.
inline void widenBox(BoxColours& low, BoxColours& high, const BoxColours& colours);

// Whether some colours within a box of them can pass against a file's: for each sample, the
// least colour distance from the file's colour to the box is below the threshold. A box of one
// file's colours tests that file's samples themselves.
class ColourBoxTest final {
public:
    explicit ColourBoxTest(int threshold);

    bool canPass(const BoxColours& low, const BoxColours& high, const BoxColours& colours) const;
    // Those of places[0] to places[count - 1] below end whose colours can pass against the box,
    // written to kept in order; how many.
    std::size_t keepPassing(const BoxColours& low, const BoxColours& high,
                            std::span<const BoxColours> colours, const std::uint32_t* places,
                            std::size_t count, std::uint32_t end, std::uint32_t* kept) const;

private:
    // A channel this far outside the box fails on its own, so nothing beyond it is counted and
    // the squares stay within 16 bits.
    unsigned char m_reach { 0 };
    int m_threshold { 0 };
};

// The job's thresholds are at most 96² · 3, so the reach is at most 167 and a sample's sum of
// three capped squares saturates 16 bits only beyond any threshold.
inline ColourBoxTest::ColourBoxTest(int threshold)
    : m_reach(static_cast<unsigned char>(
          std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(threshold, 0)))), 0, 255))),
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

// Sixteen samples side by side: the distance outside the box per channel from two saturating
// subtractions, capped at the reach, squared in 16 bits and summed with saturation.
inline bool ColourBoxTest::canPass(const BoxColours& low, const BoxColours& high,
                                   const BoxColours& colours) const {
    static_assert(BOX_SAMPLES == 16);
    if (m_threshold == 0)
        return false;
    const __m128i zero = _mm_setzero_si128();
    const __m128i reach = _mm_set1_epi8(static_cast<char>(m_reach));
    __m128i firstHalf = zero;
    __m128i secondHalf = zero;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const auto load = [channel](const BoxColours& values) {
            return _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(values.data() + channel * BOX_SAMPLES));
        };
        const __m128i value = load(colours);
        const __m128i outside = _mm_min_epu8(
            _mm_or_si128(_mm_subs_epu8(load(low), value), _mm_subs_epu8(value, load(high))), reach);
        const __m128i first = _mm_unpacklo_epi8(outside, zero);
        const __m128i second = _mm_unpackhi_epi8(outside, zero);
        firstHalf = _mm_adds_epu16(firstHalf, _mm_mullo_epi16(first, first));
        secondHalf = _mm_adds_epu16(secondHalf, _mm_mullo_epi16(second, second));
    }
    const __m128i below = _mm_set1_epi16(static_cast<short>(m_threshold - 1));
    const __m128i beyond =
        _mm_or_si128(_mm_subs_epu16(firstHalf, below), _mm_subs_epu16(secondHalf, below));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(beyond, zero)) == 0xFFFF;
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
            const std::size_t place = channel * BOX_SAMPLES + sample;
            const int outside =
                std::max({ low[place] - colours[place], colours[place] - high[place], 0 });
            distance += outside * outside;
        }
        if (distance >= m_threshold)
            return false;
    }
    return true;
}

#endif

} // namespace varnock
