#include "desktop/shared/fitted_font.h"
#include "desktop/shared/main_layout.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace varnock {
namespace {

struct Scaling {
    int pixels;
    int dpi;
    int scaled;
};

class ScaledPixels : public testing::TestWithParam<Scaling> {};

// Halves round away from zero, as MulDiv does, so 125 % gives 26 pixels 33, not 32.
TEST_P(ScaledPixels, RoundToTheNearestPixel) {
    EXPECT_EQ(scaledPixels(GetParam().pixels, GetParam().dpi), GetParam().scaled);
}

INSTANTIATE_TEST_SUITE_P(Dpis, ScaledPixels,
                         testing::Values(Scaling { 26, 96, 26 }, Scaling { 26, 120, 33 },
                                         Scaling { 26, 144, 39 }, Scaling { 65, 120, 81 },
                                         Scaling { 26, 168, 46 }, Scaling { 9, 192, 18 },
                                         Scaling { -26, 120, -33 }, Scaling { 0, 288, 0 }));

struct ScaledLayout {
    const char* name;
    int dpi;
    int clientHeight;
    int statusHeight;
    int listHeight;
    int rowHeight;
    int minimumHeight;
};

class LayoutAtDpi : public testing::TestWithParam<ScaledLayout> {};

// The rows keep their height in points: at a higher DPI the band takes more of the client and
// the lists share what is left.
TEST_P(LayoutAtDpi, RowsScaleAndListsShareTheRest) {
    const ScaledLayout& expected = GetParam();
    const MainLayout layout =
        computeMainLayout(1350, expected.clientHeight, expected.statusHeight, expected.dpi);
    EXPECT_EQ(layout.listHeight, expected.listHeight);
    EXPECT_EQ(layout.listB, (PixelRect { 0, expected.listHeight, 1350, 2 * expected.listHeight }));
    for (int row = 0; row < CONTROL_ROW_COUNT; ++row) {
        const RowBand band = layout.rows[static_cast<std::size_t>(row)];
        EXPECT_EQ(band.top, 2 * expected.listHeight + row * expected.rowHeight) << row;
        EXPECT_EQ(band.bottom - band.top, expected.rowHeight) << row;
    }
    EXPECT_EQ(layout.statusBar, (PixelRect { 0, expected.clientHeight - expected.statusHeight, 1350,
                                             expected.clientHeight }));
    EXPECT_EQ(minimumClientHeight(expected.statusHeight, expected.dpi), expected.minimumHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Dpis, LayoutAtDpi,
    testing::Values(ScaledLayout { "Dpi96", 96, 362, 20, 106, 26, 280 },
                    ScaledLayout { "Dpi120", 120, 452, 25, 131, 33, 352 },
                    ScaledLayout { "Dpi144", 144, 543, 30, 159, 39, 421 },
                    // The band alone is taller than the client: the lists vanish, nothing
                    // goes negative.
                    ScaledLayout { "Dpi192TooSmall", 192, 200, 40, 0, 52, 560 }),
    [](const testing::TestParamInfo<ScaledLayout>& info) { return info.param.name; });

struct FontFit {
    const char* name;
    int naturalSize;
    int room;
    int fitted;
};

class FittedFontSize : public testing::TestWithParam<FontFit> {};

// A caption 10 pixels wide a font pixel, as a toolkit would measure it.
TEST_P(FittedFontSize, TakesTheLargestSizeThatFitsAndStopsAtTheMinimum) {
    const FontFit& fit = GetParam();
    std::vector<int> measured;
    const int size =
        fittedFontSize(fit.naturalSize, MINIMUM_FITTED_PIXEL_SIZE, fit.room, [&](int candidate) {
            measured.push_back(candidate);
            return 10 * candidate;
        });
    EXPECT_EQ(size, fit.fitted);
    // Each size is measured once, from the largest down, and none below the minimum.
    for (std::size_t index = 0; index < measured.size(); ++index)
        EXPECT_EQ(measured[index], fit.naturalSize - static_cast<int>(index));
    for (const int candidate : measured)
        EXPECT_GE(candidate, MINIMUM_FITTED_PIXEL_SIZE);
}

INSTANTIATE_TEST_SUITE_P(Rooms, FittedFontSize,
                         testing::Values(FontFit { "FitsAsIs", 12, 120, 12 },
                                         FontFit { "OnePixelSmaller", 12, 119, 11 },
                                         FontFit { "DownToTheMinimum", 12, 90, 9 },
                                         FontFit { "NeverBelowTheMinimum", 12, 10, 9 },
                                         FontFit { "NaturalBelowTheMinimumStays", 8, 10, 8 }),
                         [](const testing::TestParamInfo<FontFit>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace varnock
