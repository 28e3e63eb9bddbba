#include "search/fast/colour_box.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace varnock {

namespace {

#if defined(__x86_64__)

// Two files against one box at once, each in one half of the wider registers, as canPass tests
// one; bit 0 says whether the first can pass, bit 1 the second.
[[gnu::target("avx2")]] unsigned canPassTwo(const BoxColours& low, const BoxColours& high,
                                            const BoxColours& first, const BoxColours& second,
                                            unsigned char reach, int threshold) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i caps = _mm256_set1_epi8(static_cast<char>(reach));
    __m256i firstHalves = zero;
    __m256i secondHalves = zero;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const auto load = [channel](const BoxColours& values) {
            return _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(values.data() + channel * BOX_SAMPLES));
        };
        const __m256i lows = _mm256_broadcastsi128_si256(load(low));
        const __m256i highs = _mm256_broadcastsi128_si256(load(high));
        const __m256i values =
            _mm256_inserti128_si256(_mm256_castsi128_si256(load(first)), load(second), 1);
        const __m256i outside = _mm256_min_epu8(
            _mm256_or_si256(_mm256_subs_epu8(lows, values), _mm256_subs_epu8(values, highs)), caps);
        const __m256i lower = _mm256_unpacklo_epi8(outside, zero);
        const __m256i upper = _mm256_unpackhi_epi8(outside, zero);
        firstHalves = _mm256_adds_epu16(firstHalves, _mm256_mullo_epi16(lower, lower));
        secondHalves = _mm256_adds_epu16(secondHalves, _mm256_mullo_epi16(upper, upper));
    }
    const __m256i below = _mm256_set1_epi16(static_cast<short>(threshold - 1));
    const __m256i beyond = _mm256_or_si256(_mm256_subs_epu16(firstHalves, below),
                                           _mm256_subs_epu16(secondHalves, below));
    const auto within =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(beyond, zero)));
    return static_cast<unsigned>((within & 0xFFFF) == 0xFFFF) |
           static_cast<unsigned>((within >> 16) == 0xFFFF) << 1;
}

[[gnu::target("avx2")]] std::size_t
keepPassingTwoAtATime(const BoxColours& low, const BoxColours& high,
                      std::span<const BoxColours> colours, const std::uint32_t* places,
                      std::size_t count, std::uint32_t end, std::uint32_t* kept,
                      unsigned char reach, int threshold) {
    std::size_t passing = 0;
    std::size_t at = 0;
    for (; at + 1 < count; at += 2) {
        const std::uint32_t first = places[at];
        const std::uint32_t second = places[at + 1];
        const unsigned pass =
            canPassTwo(low, high, colours[first], colours[second], reach, threshold);
        kept[passing] = first;
        passing += first < end && (pass & 1) != 0;
        kept[passing] = second;
        passing += second < end && (pass & 2) != 0;
    }
    if (at < count && places[at] < end &&
        (canPassTwo(low, high, colours[places[at]], colours[places[at]], reach, threshold) & 1))
        kept[passing++] = places[at];
    return passing;
}

const bool HAS_AVX2 = __builtin_cpu_supports("avx2");

#endif

} // namespace

std::size_t ColourBoxTest::keepPassing(const BoxColours& low, const BoxColours& high,
                                       std::span<const BoxColours> colours,
                                       const std::uint32_t* places, std::size_t count,
                                       std::uint32_t end, std::uint32_t* kept) const {
    if (m_threshold == 0)
        return 0;
#if defined(__x86_64__)
    if (HAS_AVX2)
        return keepPassingTwoAtATime(low, high, colours, places, count, end, kept, m_reach,
                                     m_threshold);
#endif
    std::size_t passing = 0;
    for (std::size_t at = 0; at < count; ++at) {
        kept[passing] = places[at];
        passing += places[at] < end && canPass(low, high, colours[places[at]]);
    }
    return passing;
}

} // namespace varnock
