/*
 * Shrinks small bitmaps with known pixel values and compares the results with averages worked out
 * by hand. greyBitmap and bluesOf belong together: the first offsets the colour channels by 0, 1
 * and 2, the second checks that these offsets survive and hands back the blue values alone. The
 * fitted size is tested apart from the pixels, and a last test works through the rows in another
 * order.
 */
#include "platform/shrink_bitmap.h"

#include <gtest/gtest.h>
#include <vector>

namespace varnock {
namespace {

// A bitmap of grey levels, given row by row, each level in blue, green and red alike but for an
// offset per channel, so that a mixed-up channel shows.
Bitmap greyBitmap(int width, int height, const std::vector<int>& levels) {
    Bitmap bitmap = Bitmap::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* pixel = bitmap.row(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            const int level = levels[static_cast<std::size_t>(y * width + x)];
            pixel[0] = static_cast<unsigned char>(level);
            pixel[1] = static_cast<unsigned char>(level + 1);
            // Levels may go up to 253, since level + 2 must still fit in a byte.
            pixel[2] = static_cast<unsigned char>(level + 2);
            // Starts at 0, so the 255 that bluesOf expects has to come from the shrinking.
            pixel[3] = 0;
        }
    }
    return bitmap;
}

std::vector<int> bluesOf(const Bitmap& bitmap) {
    std::vector<int> blues;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const unsigned char* pixel = bitmap.pixel(x, y);
            // Adding 1 to each input adds exactly 1 to the average, so rounding cannot disturb the
            // offsets.
            EXPECT_EQ(pixel[1], pixel[0] + 1) << x << ", " << y;
            EXPECT_EQ(pixel[2], pixel[0] + 2) << x << ", " << y;
            EXPECT_EQ(pixel[3], 255) << x << ", " << y;
            blues.push_back(pixel[0]);
        }
    }
    return blues;
}

struct SizeCase {
    int width;
    int height;
    int maxSide;
    int fittedWidth;
    int fittedHeight;
};

class SizeShrunkToFit : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeShrunkToFit, KeepsTheAspectWithinTheBound) {
    const SizeCase& size = GetParam();
    const BitmapSize fitted = sizeShrunkToFit(size.width, size.height, size.maxSide, size.maxSide);
    EXPECT_EQ(fitted.width, size.fittedWidth);
    EXPECT_EQ(fitted.height, size.fittedHeight);
}

// The longer side is brought to the bound and the other is rounded down, but not below 1: 10 ×
// 2048 / 2049 is 9.995 and gives 9, while 65535 × 1 keeps a height of 1. 640 × 480 already fits
// and is not enlarged.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeShrunkToFit,
                         ::testing::Values(SizeCase { 12000, 12000, 2048, 2048, 2048 },
                                           SizeCase { 4032, 3024, 2048, 2048, 1536 },
                                           SizeCase { 3000, 4000, 2048, 1536, 2048 },
                                           SizeCase { 2049, 10, 2048, 2048, 9 },
                                           SizeCase { 65535, 1, 2048, 2048, 1 },
                                           SizeCase { 1, 65535, 2048, 1, 2048 },
                                           SizeCase { 2048, 2048, 2048, 2048, 2048 },
                                           SizeCase { 640, 480, 2048, 640, 480 }));

TEST(ShrinkToFit, AveragesEachCoveredBlock) {
    // Each 2 × 2 block to one pixel, halves rounded up.
    const Bitmap source = greyBitmap(4, 4,
                                     { 0, 10, 100, 101,  //
                                       20, 30, 102, 103, //
                                       7, 7, 250, 250,   //
                                       7, 8, 250, 250 });
    const auto shrunk = shrinkToFit(source, 2, 2);
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->width, 2);
    EXPECT_EQ(shrunk->height, 2);
    // (0 + 10 + 20 + 30) / 4 is 15, 406 / 4 is 101.5 and goes up to 102, 29 / 4 is 7.25 and goes
    // down to 7.
    EXPECT_EQ(bluesOf(*shrunk), (std::vector<int> { 15, 102, 7, 250 }));
}

TEST(ShrinkToFit, WeighsPixelsAPartOfWhichIsCovered) {
    // Three pixels to two: the middle one gives half of itself to each.
    const Bitmap source = greyBitmap(3, 1, { 0, 90, 180 });
    const auto shrunk = shrinkToFit(source, 2, 2);
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->width, 2);
    EXPECT_EQ(shrunk->height, 1);
    // Each output pixel covers 1.5 inputs: (0 + 45) / 1.5 is 30 and (45 + 180) / 1.5 is 150.
    EXPECT_EQ(bluesOf(*shrunk), (std::vector<int> { 30, 150 }));
}

TEST(ShrinkToFit, KeepsAFlatPictureFlatAndItsAspect) {
    const Bitmap source = greyBitmap(1000, 700, std::vector<int>(700'000, 77));
    const auto shrunk = shrinkToFit(source, 64, 64);
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->width, 64);
    // 700 × 64 / 1000 is 44.8, rounded down.
    EXPECT_EQ(shrunk->height, 44);
    EXPECT_EQ(bluesOf(*shrunk), std::vector<int>(64 * 44, 77));
}

TEST(ShrinkToFit, SharedOutRowsGiveTheSamePixels) {
    std::vector<int> levels(300 * 200);
    for (std::size_t at = 0; at < levels.size(); ++at)
        levels[at] = static_cast<int>(at * 7 % 250);
    const Bitmap source = greyBitmap(300, 200, levels);
    const auto inTurn = shrinkToFit(source, 70, 70);
    std::size_t calls = 0;
    // Runs the pieces last to first; equal pixels then show that no piece relies on one before it.
    const auto backwards =
        shrinkToFit(source, 70, 70, [&calls](std::size_t count, const auto& body) {
            for (std::size_t index = count; index-- > 0;)
                body(index);
            calls = count;
        });
    ASSERT_TRUE(inTurn && backwards);
    // With a single piece the order could not matter.
    EXPECT_GT(calls, 1u);
    EXPECT_EQ(bluesOf(*backwards), bluesOf(*inTurn));
}

} // namespace
} // namespace varnock
