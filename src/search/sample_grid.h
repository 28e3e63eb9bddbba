#pragma once

#include "search/size_key.h"

#include <cstdint>

namespace varnock {

// The centred grid of at most 32 positions per axis on which files of one size are sampled.
struct SampleGrid {
    std::uint16_t startX { 0 };
    std::uint16_t stepX { 1 };
    std::uint16_t endX { 0 };
    std::uint16_t startY { 0 };
    std::uint16_t stepY { 1 };
    std::uint16_t endY { 0 };
    std::uint16_t sampleCount { 0 };
};

inline constexpr int SAMPLES_PER_AXIS = 32;

SampleGrid computeSampleGrid(SizeKey key);

} // namespace varnock
