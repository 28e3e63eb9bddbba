#include "search/fast/colour_box.h"

#include "platform/compiler.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace varnock {

namespace {

#if defined(__x86_64__)

// One box held in registers while many files are tested against it: the first two channels of
// all sixteen samples in one register, the third channel in another.
struct BoxRegisters {
    __m256i lowPairs;
    __m256i highPairs;
    __m128i lowThirds;
    __m128i highThirds;
};

// What every box of one test shares.
struct TestRegisters {
    __m256i cap;
    __m256i below;
};

VARNOCK_TARGET_AVX2 inline BoxRegisters boxRegisters(const BoxColours& low,
                                                         const BoxColours& high) {
    return { _mm256_loadu_si256(reinterpret_cast<const __m256i*>(low.data())),
             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(high.data())),
             _mm_loadu_si128(reinterpret_cast<const __m128i*>(low.data() + 2 * BOX_SAMPLES)),
             _mm_loadu_si128(reinterpret_cast<const __m128i*>(high.data() + 2 * BOX_SAMPLES)) };
}

VARNOCK_TARGET_AVX2 inline TestRegisters testRegisters(unsigned char cap, int threshold) {
    return { _mm256_set1_epi8(static_cast<char>(cap)),
             _mm256_set1_epi16(static_cast<short>(threshold - 1)) };
}

// Capped distances are at most 127, so one unsigned-by-signed multiply of neighbouring bytes
// squares and adds a sample's first two channels in 16 bits without saturating, and the third's
// square brings the sum to at most 3 · 127².
VARNOCK_TARGET_AVX2 inline bool canPassBox(const BoxRegisters& box, const TestRegisters& test,
                                               __m256i pairs, __m128i thirds) {
    const __m256i pairsOutside =
        _mm256_min_epu8(_mm256_or_si256(_mm256_subs_epu8(box.lowPairs, pairs),
                                        _mm256_subs_epu8(pairs, box.highPairs)),
                        test.cap);
    const __m128i thirdsOutside = _mm_min_epu8(
        _mm_or_si128(_mm_subs_epu8(box.lowThirds, thirds), _mm_subs_epu8(thirds, box.highThirds)),
        _mm256_castsi256_si128(test.cap));
    const __m256i thirdsWide = _mm256_cvtepu8_epi16(thirdsOutside);
    const __m256i sums = _mm256_adds_epu16(_mm256_maddubs_epi16(pairsOutside, pairsOutside),
                                           _mm256_mullo_epi16(thirdsWide, thirdsWide));
    const __m256i beyond = _mm256_subs_epu16(sums, test.below);
    return _mm256_testz_si256(beyond, beyond) != 0;
}

VARNOCK_TARGET_AVX2 inline __m256i pairsOf(const BoxColours& colours) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours.data()));
}

VARNOCK_TARGET_AVX2 inline __m128i thirdsOf(const BoxColours& colours) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours.data() + 2 * BOX_SAMPLES));
}

VARNOCK_TARGET_AVX2 std::size_t keepPassingAvx2(const BoxColours& low, const BoxColours& high,
                                                    unsigned char cap, int threshold,
                                                    std::span<const FileColours> colours,
                                                    const std::uint32_t* places, std::size_t count,
                                                    std::uint32_t* kept) {
    const BoxRegisters box = boxRegisters(low, high);
    const TestRegisters test = testRegisters(cap, threshold);
    std::size_t passing = 0;
    for (std::size_t at = 0; at < count; ++at) {
        const std::uint32_t place = places[at];
        kept[passing] = place;
        passing += canPassBox(box, test, pairsOf(colours[place]), thirdsOf(colours[place]));
    }
    return passing;
}

VARNOCK_TARGET_AVX2 std::array<std::size_t, 2>
keepPassingBothAvx2(const BoxColours& lowA, const BoxColours& highA, const BoxColours& lowB,
                    const BoxColours& highB, unsigned char cap, int threshold,
                    std::span<const FileColours> colours, const std::uint32_t* places,
                    std::size_t count, std::uint32_t* keptA, std::uint32_t* keptB) {
    const BoxRegisters boxA = boxRegisters(lowA, highA);
    const BoxRegisters boxB = boxRegisters(lowB, highB);
    const TestRegisters test = testRegisters(cap, threshold);
    // The counts are separate because a file may pass against both boxes, one or neither; each
    // output needs room for count entries.
    std::array<std::size_t, 2> passing {};
    for (std::size_t at = 0; at < count; ++at) {
        const std::uint32_t place = places[at];
        const __m256i pairs = pairsOf(colours[place]);
        const __m128i thirds = thirdsOf(colours[place]);
        keptA[passing[0]] = place;
        passing[0] += canPassBox(boxA, test, pairs, thirds);
        keptB[passing[1]] = place;
        passing[1] += canPassBox(boxB, test, pairs, thirds);
    }
    return passing;
}

// The distance from a file to a box of one file's colours is the same either way round, so each
// of the places is the box while its partners are tested.
VARNOCK_TARGET_AVX2 std::size_t
keepPassingPairsAvx2(unsigned char cap, int threshold, std::span<const FileColours> colours,
                     const std::uint32_t* places, std::size_t count, std::uint32_t begin,
                     std::uint32_t end, std::uint32_t* keptPlaces, std::uint32_t* keptPartners) {
    const TestRegisters test = testRegisters(cap, threshold);
    std::size_t passing = 0;
    for (std::size_t at = 0; at < count; ++at) {
        const std::uint32_t place = places[at];
        const BoxRegisters box = boxRegisters(colours[place], colours[place]);
        // Starting after place keeps a file from meeting itself and, with distinct places, tests
        // each pair once. Places 2 and 5 with begin 4 and end 8 give 2 with 4 to 7 and 5 with 6
        // and 7: six pairs, so both outputs need room for six.
        for (std::uint32_t partner = std::max(begin, place + 1); partner < end; ++partner) {
            keptPlaces[passing] = place;
            keptPartners[passing] = partner;
            passing += canPassBox(box, test, pairsOf(colours[partner]), thirdsOf(colours[partner]));
        }
    }
    return passing;
}

const bool HAS_AVX2 = processorHasAvx2();

#endif

std::size_t keepPassingPortable(const ColourBoxTest& test, const BoxColours& low,
                                const BoxColours& high, std::span<const FileColours> colours,
                                const std::uint32_t* places, std::size_t count,
                                std::uint32_t* kept) {
    std::size_t passing = 0;
    for (std::size_t at = 0; at < count; ++at) {
        const std::uint32_t place = places[at];
        kept[passing] = place;
        passing += test.canPass(low, high, colours[place]);
    }
    return passing;
}

} // namespace

std::array<std::size_t, 2> ColourBoxTest::keepPassingBoth(
    const BoxColours& lowA, const BoxColours& highA, const BoxColours& lowB,
    const BoxColours& highB, std::span<const FileColours> colours, const std::uint32_t* places,
    std::size_t count, std::uint32_t* keptA, std::uint32_t* keptB) const {
    // No sum of squares is below zero, so nothing can pass.
    if (m_threshold == 0)
        return {};
#if defined(__x86_64__)
    if (HAS_AVX2)
        return keepPassingBothAvx2(lowA, highA, lowB, highB, m_cap, m_threshold, colours, places,
                                   count, keptA, keptB);
#endif
    // Here places is read through twice, once per box, so keptA must not overlap it: the first
    // pass would overwrite what the second still has to read.
    return { keepPassingPortable(*this, lowA, highA, colours, places, count, keptA),
             keepPassingPortable(*this, lowB, highB, colours, places, count, keptB) };
}

std::size_t ColourBoxTest::keepPassing(const BoxColours& low, const BoxColours& high,
                                       std::span<const FileColours> colours,
                                       const std::uint32_t* places, std::size_t count,
                                       std::uint32_t* kept) const {
    if (m_threshold == 0)
        return 0;
#if defined(__x86_64__)
    if (HAS_AVX2)
        return keepPassingAvx2(low, high, m_cap, m_threshold, colours, places, count, kept);
#endif
    return keepPassingPortable(*this, low, high, colours, places, count, kept);
}

std::size_t ColourBoxTest::keepPassingPairs(std::span<const FileColours> colours,
                                            const std::uint32_t* places, std::size_t count,
                                            std::uint32_t begin, std::uint32_t end,
                                            std::uint32_t* keptPlaces,
                                            std::uint32_t* keptPartners) const {
    if (m_threshold == 0)
        return 0;
#if defined(__x86_64__)
    if (HAS_AVX2)
        return keepPassingPairsAvx2(m_cap, m_threshold, colours, places, count, begin, end,
                                    keptPlaces, keptPartners);
#endif
    std::size_t passing = 0;
    for (std::size_t at = 0; at < count; ++at) {
        const std::uint32_t place = places[at];
        // Walks the same pairs in the same order as the AVX2 loop, so the lists do not depend on
        // the processor.
        for (std::uint32_t partner = std::max(begin, place + 1); partner < end; ++partner) {
            keptPlaces[passing] = place;
            keptPartners[passing] = partner;
            passing += canPass(colours[place], colours[place], colours[partner]);
        }
    }
    return passing;
}

} // namespace varnock
