#include "fake_decoder.h"
#include "jpeg_writer.h"
#include "recording_window.h"
#include "search/compare_images.h"
#include "search/fast/worker_pool.h"
#include "search/group_full_test.h"
#include "search/policies.h"
#include "search/sample_buffer.h"
#include "search/sample_grid.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace varnock {
namespace {

using testing::Colour;
using testing::flatPicture;

struct GridCase {
    int width;
    int height;
    SampleGrid grid;
};

class ComputeSampleGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(ComputeSampleGrid, CentresAtMost32PositionsPerAxis) {
    const GridCase& gridCase = GetParam();
    const SampleGrid grid = computeSampleGrid(makeSizeKey(gridCase.width, gridCase.height));
    EXPECT_EQ(grid.startX, gridCase.grid.startX);
    EXPECT_EQ(grid.stepX, gridCase.grid.stepX);
    EXPECT_EQ(grid.endX, gridCase.grid.endX);
    EXPECT_EQ(grid.startY, gridCase.grid.startY);
    EXPECT_EQ(grid.stepY, gridCase.grid.stepY);
    EXPECT_EQ(grid.endY, gridCase.grid.endY);
    EXPECT_EQ(grid.sampleCount, gridCase.grid.sampleCount);
}

// The step is the side divided by 32, rounded down and at least 1, and what is left over is split
// around the positions. For 1000 the step is 31, 32 × 31 is 992, and half of the remaining 8 gives
// a start of 4 and an end of 996. The end itself is not sampled. A side under 32 uses each pixel,
// so 20 × 10 gives 200 samples; 33 leaves one over, whose half rounds down to 0.
INSTANTIATE_TEST_SUITE_P(Sizes, ComputeSampleGrid,
                         ::testing::Values(GridCase { 640, 480, { 0, 20, 640, 0, 15, 480, 1024 } },
                                           GridCase { 1000, 100, { 4, 31, 996, 2, 3, 98, 1024 } },
                                           GridCase { 20, 10, { 0, 1, 20, 0, 1, 10, 200 } },
                                           GridCase { 33, 32, { 0, 1, 32, 0, 1, 32, 1024 } },
                                           GridCase {
                                               65535, 1, { 15, 2047, 65519, 0, 1, 1, 32 } }));

using SampleBuilder = std::unique_ptr<SampleBuffer> (*)(const CatalogFile&, SizeKey,
                                                        const SampleGrid&, const SearchContext&);
// The plain walk's samples from the whole picture and the fast walk's from the grid's rows.
constexpr SampleBuilder SAMPLE_BUILDERS[] = { buildSampleBuffer, buildSampleBufferFromRows };

class CompareTest : public ::testing::Test {
protected:
    testing::TempFolder temp;
    testing::RecordingWindow window;
    testing::FakeDecoder decoder;
    SearchContext context { &window, &window, &window, &decoder, {} };
    SearchProgress progress;

    CatalogFile picture(const std::string& name, int width, int height,
                        testing::PixelFunction pixels) {
        const std::string path = temp.writeFile(name, testing::headerOnlyJpeg(width, height));
        decoder.setPicture(path, width, height, std::move(pixels));
        return CatalogFile { path, statPath(path)->identity, {} };
    }

    // Goes the whole way from files to verdict. An empty result means no match, or that one of the
    // files gave no samples; hitCount tells whether the pair passed the sample test. The default
    // threshold is 3 × 32², the distance of two colours 32 apart in each channel.
    std::optional<PairMatch> compare(const CatalogFile& a, const CatalogFile& b, SizeKey key,
                                     int threshold = 3072) {
        const SampleGrid grid = computeSampleGrid(key);
        const auto samplesA = buildSampleBuffer(a, key, grid, context);
        const auto samplesB = buildSampleBuffer(b, key, grid, context);
        if (!samplesA || !samplesB)
            return std::nullopt;
        return compareImages(*samplesA, a, *samplesB, b, key, grid.sampleCount, threshold, progress,
                             context);
    }
};

TEST_F(CompareTest, SamplesFollowTheGridRowsOuterColumnsInner) {
    // Red holds the column and green the row, so each sample tells where it was taken.
    const auto file = picture("a.jpg", 64, 2, [](int x, int y) {
        return Colour { static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7 };
    });
    const SizeKey key = makeSizeKey(64, 2);
    for (const SampleBuilder build : SAMPLE_BUILDERS) {
        const auto samples = build(file, key, computeSampleGrid(key), context);
        ASSERT_TRUE(samples);
        // 32 columns, two apart, by 2 rows, with three bytes each.
        ASSERT_EQ(samples->bytes.size(), 3u * 64);
        // Blue, green, red of column 0, then column 2, ... of row 0; then row 1.
        EXPECT_EQ((std::vector<int>(samples->bytes.begin(), samples->bytes.begin() + 6)),
                  (std::vector<int> { 7, 0, 0, 7, 0, 2 }));
        // Row 0 takes 32 samples of three bytes, so this is the green byte of the first sample in
        // row 1.
        EXPECT_EQ(samples->bytes[3 * 32 + 1], 1);
    }
}

TEST_F(CompareTest, DecodedSizeOtherThanTheKeyGivesNoSamples) {
    const auto file = picture("a.jpg", 64, 48, flatPicture({ 1, 2, 3 }));
    const SizeKey key = makeSizeKey(64, 47);
    for (const SampleBuilder build : SAMPLE_BUILDERS)
        EXPECT_FALSE(build(file, key, computeSampleGrid(key), context));
}

TEST_F(CompareTest, IdenticalPicturesMatchWithZeroMeansAndShowThePair) {
    const auto a = picture("a.jpg", 40, 30, testing::patternPicture(1));
    const auto b = picture("b.jpg", 40, 30, testing::patternPicture(1));
    // These values must survive, since the zeros of this pair are smaller in magnitude. Starting
    // from 0 would not show an overwrite.
    progress.maxMeanDelta = -5;
    progress.maxMeanDistance = 9;
    const auto match = compare(a, b, makeSizeKey(40, 30));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->meanDelta, 0);
    EXPECT_EQ(match->meanDistance, 0);
    EXPECT_EQ(progress.hitCount, 1);
    EXPECT_EQ(progress.maxMeanDelta, -5);
    EXPECT_EQ(progress.maxMeanDistance, 9);
    EXPECT_EQ(window.texts("pair").size(), 1u);
    std::lock_guard lock(progress.bitmapMutex);
    ASSERT_TRUE(progress.leftBitmap && progress.rightBitmap);
    EXPECT_EQ(progress.leftPath, a.path);
    EXPECT_EQ(progress.rightPath, b.path);
}

TEST_F(CompareTest, LargePicturesAreKeptShrunkWithTheirOwnSize) {
    // The longer side becomes 2048 and the other 2100 × 2048 / 3000, which is 1433.6 and rounds
    // down to 1433.
    const auto a = picture("a.jpg", 3000, 2100, flatPicture({ 40, 50, 60 }));
    const auto b = picture("b.jpg", 3000, 2100, flatPicture({ 40, 50, 61 }));
    ASSERT_TRUE(compare(a, b, makeSizeKey(3000, 2100)));
    std::lock_guard lock(progress.bitmapMutex);
    for (const auto& bitmap : { progress.leftBitmap, progress.rightBitmap }) {
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width, 2048);
        EXPECT_EQ(bitmap->height, 1433);
    }
    // Byte 0 is blue, the only channel in which the two differ, so this also shows that left and
    // right are not swapped.
    EXPECT_EQ(progress.rightBitmap->pixel(1000, 700)[0], 61);
    // The sizes stay those of the files, not of the shrunk copies.
    for (const BitmapSize size : { progress.leftSize, progress.rightSize }) {
        EXPECT_EQ(size.width, 3000);
        EXPECT_EQ(size.height, 2100);
    }
}

TEST_F(CompareTest, PicturesNotShownAreNotKept) {
    context.tuning.pictures = PairPictures::NotShown;
    const auto a = picture("a.jpg", 40, 30, testing::patternPicture(1));
    const auto b = picture("b.jpg", 40, 30, testing::patternPicture(1));
    ASSERT_TRUE(compare(a, b, makeSizeKey(40, 30)));
    std::lock_guard lock(progress.bitmapMutex);
    EXPECT_FALSE(progress.leftBitmap || progress.rightBitmap);
    EXPECT_EQ(progress.leftPath, a.path);
    EXPECT_EQ(progress.rightPath, b.path);
}

// Byte copies share one picture; a small one is kept itself, a large one as one shared copy.
TEST(SearchProgressPair, ByteCopiesShareOneBitmap) {
    for (const int width : { 64, 2500 }) {
        SearchProgress progress;
        const auto picture = std::make_shared<const Bitmap>(Bitmap::allocate(width, 16));
        progress.storePair(picture, "/a.jpg", picture, "/b.jpg");
        std::lock_guard lock(progress.bitmapMutex);
        EXPECT_EQ(progress.leftBitmap, progress.rightBitmap) << width;
        // Compares the pointers, not the pixels: at 64 the very same bitmap is kept, at 2500 a
        // smaller copy takes its place.
        EXPECT_EQ(progress.leftBitmap == picture, width <= SHOWN_PICTURE_MAX_SIDE) << width;
        EXPECT_LE(progress.leftBitmap->width, SHOWN_PICTURE_MAX_SIDE) << width;
        EXPECT_EQ(progress.rightSize.width, width);
    }
}

// hits counts pairs that passed the sample test, which alone does not make a match. The two means
// are checked only when there is a match.
struct ThresholdCase {
    const char* name;
    Colour colourA;
    Colour colourB;
    bool onlyOnePixelDiffers;
    bool similar;
    int hits;
    int meanDelta;
    int meanDistance;
};

// CompareTest already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CompareThreshold : public CompareTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(CompareThreshold, DistanceMustStayBelowTheThreshold) {
    const ThresholdCase& thresholdCase = GetParam();
    const Colour base = thresholdCase.colourB;
    // On a 32 × 32 picture the grid takes in each pixel, so the one at (5, 7) is among the samples
    // and the pair fails before the full test.
    const auto a =
        picture("a.jpg", 32, 32,
                thresholdCase.onlyOnePixelDiffers ? testing::PixelFunction([&](int x, int y) {
                    return x == 5 && y == 7 ? thresholdCase.colourA : base;
                })
                                                  : flatPicture(thresholdCase.colourA));
    const auto b = picture("b.jpg", 32, 32, flatPicture(base));
    const auto match = compare(a, b, makeSizeKey(32, 32));
    EXPECT_EQ(match.has_value(), thresholdCase.similar);
    EXPECT_EQ(progress.hitCount, thresholdCase.hits);
    if (match) {
        EXPECT_EQ(match->meanDelta, thresholdCase.meanDelta);
        EXPECT_EQ(match->meanDistance, thresholdCase.meanDistance);
    }
}

// 32 apart in three channels is 3 × 1024 = 3072, which is no longer below the limit; 31 apart is 3
// × 961 = 2883 and passes. The delta sums A minus B over the channels, hence 3 × 31 = 93 when A is
// brighter and -93 when B is.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareThreshold,
    ::testing::Values(
        ThresholdCase {
            "Exactly3072AtOneSample", { 132, 132, 132 }, { 100, 100, 100 }, true, false, 0, 0, 0 },
        ThresholdCase { "JustBelowEverywhereABrighter",
                        { 131, 131, 131 },
                        { 100, 100, 100 },
                        false,
                        true,
                        1,
                        93,
                        2883 },
        ThresholdCase { "JustBelowEverywhereBBrighter",
                        { 69, 69, 69 },
                        { 100, 100, 100 },
                        false,
                        true,
                        1,
                        -93,
                        2883 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompareTest, FullTestCatchesWhatTheSamplesMiss) {
    // Pixel (1, 1) lies off the 64 × 64 grid's sampled columns and rows (0, 2, 4, ...).
    const auto a = picture("a.jpg", 64, 64, [](int x, int y) {
        return x == 1 && y == 1 ? Colour { 255, 255, 255 } : Colour { 0, 0, 0 };
    });
    const auto b = picture("b.jpg", 64, 64, flatPicture({ 0, 0, 0 }));
    EXPECT_FALSE(compare(a, b, makeSizeKey(64, 64)));
    // The samples are black in both files, so the pair counts as a hit, and it is the full test
    // that turns it down.
    EXPECT_EQ(progress.hitCount, 1);
    EXPECT_TRUE(window.texts("pair").empty());
    std::lock_guard lock(progress.bitmapMutex);
    EXPECT_FALSE(progress.leftBitmap);
}

TEST_F(CompareTest, FileThatCannotBeDecodedAfterTheQuickTestIsNoMatch) {
    const SizeKey key = makeSizeKey(16, 16);
    const auto a = picture("a.jpg", 16, 16, flatPicture({ 9, 9, 9 }));
    const auto b = picture("b.jpg", 16, 16, flatPicture({ 9, 9, 9 }));
    const SampleGrid grid = computeSampleGrid(key);
    const auto samplesA = buildSampleBuffer(a, key, grid, context);
    const auto samplesB = buildSampleBuffer(b, key, grid, context);
    // compareImages has the samples but must decode the files again for the full test, and that
    // now fails for b.
    decoder.forget(b.path);
    EXPECT_FALSE(
        compareImages(*samplesA, a, *samplesB, b, key, grid.sampleCount, 3072, progress, context));
    EXPECT_EQ(progress.hitCount, 1);
    EXPECT_TRUE(window.texts("pair").empty());
}

TEST_F(CompareTest, FileReplacedOrRecycledSinceTheScanIsNotDecoded) {
    const SizeKey key = makeSizeKey(16, 16);
    const auto a = picture("a.jpg", 16, 16, flatPicture({ 9, 9, 9 }));
    const SampleGrid grid = computeSampleGrid(key);
    for (const SampleBuilder build : SAMPLE_BUILDERS) {
        context.removedFiles.insert(a.identity);
        EXPECT_FALSE(build(a, key, grid, context));
        context.removedFiles.clear();
        CatalogFile replaced = a;
        replaced.identity.fileIndex += 1; // another file now stands at that path
        EXPECT_FALSE(build(replaced, key, grid, context));
    }
}

TEST_F(CompareTest, StatisticsKeepTheLastAndTheLargestMagnitude) {
    const SizeKey key = makeSizeKey(8, 8);
    const auto base = picture("base.jpg", 8, 8, flatPicture({ 100, 100, 100 }));
    const auto darker = picture("darker.jpg", 8, 8, flatPicture({ 110, 110, 110 }));
    const auto brighter = picture("brighter.jpg", 8, 8, flatPicture({ 93, 93, 94 }));
    // 100 - 110 in three channels gives -30 and a distance of 300; the next pair gives 7 + 7 + 6 =
    // 20 and 134. The largest is chosen by magnitude and keeps its sign, so -30 stays when 20
    // arrives.
    ASSERT_TRUE(compare(base, darker, key));
    EXPECT_EQ(progress.lastMeanDelta, -30);
    ASSERT_TRUE(compare(base, brighter, key));
    EXPECT_EQ(progress.lastMeanDelta, 20);
    EXPECT_EQ(progress.maxMeanDelta, -30);
    EXPECT_EQ(progress.maxMeanDistance, 300);
    EXPECT_EQ(progress.lastMeanDistance, 49 + 49 + 36);
}

TEST_F(CompareTest, SumsDoNotOverflowOnLargePicturesUnderTheWidestTolerance) {
    const SizeKey key = makeSizeKey(2000, 2000);
    const auto a = picture("a.jpg", 2000, 2000, flatPicture({ 195, 195, 195 }));
    const auto b = picture("b.jpg", 2000, 2000, flatPicture({ 100, 100, 100 }));
    // Each pixel has a distance of 3 × 95² = 27075, just under the limit of 3 × 96² = 27648. Over
    // 4,000,000 pixels that adds up to 108,300,000,000, far more than 32 bits hold, before the
    // division gives the mean.
    const auto match = compare(a, b, key, 27648);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->meanDistance, 95 * 95 * 3);
    EXPECT_EQ(match->meanDelta, 285);
}

// Rows are compared several pixels at a time with the rest one by one, and a pixel's own distance
// only where a channel differs by more than three could below the threshold: a pixel at the
// threshold must fail wherever it stands, the sums must hold every pixel once, and the unused
// fourth byte of a pixel must not count.
TEST(ComparePictures, EveryPixelCountsWhereverItStandsInTheRow) {
    int made = 0;
    const auto picture = [&made](int width, int height, auto colourOf) {
        ++made;
        auto bitmap = Bitmap::allocate(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned char* pixel = bitmap.row(y) + 4 * static_cast<std::size_t>(x);
                const Colour colour = colourOf(x, y);
                pixel[0] = colour.blue;
                pixel[1] = colour.green;
                pixel[2] = colour.red;
                pixel[3] = static_cast<unsigned char>(x * 37 + y * made); // anything at all
            }
        }
        return FullTestPicture { std::make_shared<const Bitmap>(std::move(bitmap)), {}, nullptr };
    };
    const auto base = [](int x, int y) {
        return Colour { static_cast<std::uint8_t>(100 + x % 50), static_cast<std::uint8_t>(90 + y),
                        static_cast<std::uint8_t>(80) };
    };
    for (const int width : { 1, 3, 4, 5, 8, 11, 8195 }) {
        const int height = 3;
        const SizeKey key = makeSizeKey(width, height);
        const auto plain = picture(width, height, base);
        // 31 darker in every channel: below 3072 everywhere.
        const auto darker = picture(width, height, [&](int x, int y) {
            const Colour colour = base(x, y);
            return Colour { static_cast<std::uint8_t>(colour.red - 31),
                            static_cast<std::uint8_t>(colour.green - 31),
                            static_cast<std::uint8_t>(colour.blue - 31) };
        });
        const auto means = comparePictures(plain, darker, key, 3072, nullptr);
        ASSERT_TRUE(means) << width;
        EXPECT_EQ(means->delta, 93) << width;
        EXPECT_EQ(means->distance, 2883) << width;
        // One channel 55 apart and the others equal: 3025, below 3072 too, though no three
        // channels that far apart would be.
        const auto redder = picture(width, height, [&](int x, int y) {
            Colour colour = base(x, y);
            colour.red = static_cast<std::uint8_t>(colour.red + 55);
            return colour;
        });
        const auto oneChannel = comparePictures(redder, plain, key, 3072, nullptr);
        ASSERT_TRUE(oneChannel) << width;
        EXPECT_EQ(oneChannel->delta, 55) << width;
        EXPECT_EQ(oneChannel->distance, 3025) << width;
        EXPECT_FALSE(comparePictures(redder, plain, key, 3025, nullptr)) << width;
        EXPECT_FALSE(comparePictures(plain, plain, key, 0, nullptr)) << width;
        for (const int column : { 0, 1, 2, 3, 4, width / 2, width - 1 }) {
            if (column >= width)
                continue;
            // 32 brighter in each channel at one pixel of the last row: exactly 3072.
            const auto spot = picture(width, height, [&](int x, int y) {
                const Colour colour = base(x, y);
                if (x != column || y != height - 1)
                    return colour;
                return Colour { static_cast<std::uint8_t>(colour.red + 32),
                                static_cast<std::uint8_t>(colour.green + 32),
                                static_cast<std::uint8_t>(colour.blue + 32) };
            });
            EXPECT_FALSE(comparePictures(plain, spot, key, 3072, nullptr))
                << width << " wide, column " << column;
            EXPECT_TRUE(comparePictures(plain, spot, key, 3073, nullptr))
                << width << " wide, column " << column;
        }
    }
}

// One file's bytes for the comparison while decoding.
std::vector<unsigned char> jpegBytes(int width, int height, const testing::PixelFunction& pixels,
                                     const testing::JpegOptions& options = {}) {
    const std::string text = testing::encodeJpeg(width, height, pixels, options);
    return { text.begin(), text.end() };
}

// A gradient with one row of another colour.
testing::PixelFunction withRow(int row, Colour colour) {
    // Captures by value, as the function is called after withRow has returned.
    return [row, colour](int x, int y) {
        return y == row ? colour : testing::gradientPicture(1)(x, y);
    };
}

struct RowPairCase {
    const char* name;
    std::vector<unsigned char> bytesA;
    std::vector<unsigned char> bytesB;
    bool similarWithin32; // what the whole pictures give, so that each case tests what it says
};

// Comparing rows as both files decode gives what decoding both whole and comparing gives, for
// pairs that pass, that fail at their first or only at their last row, files cut short or
// missing their end marker, and pictures of another size.
TEST(CompareDecodedRows, GiveWhatTheWholePicturesGive) {
    constexpr int WIDTH = 48;
    constexpr int HEIGHT = 40;
    const auto gradient = testing::gradientPicture(1);
    const auto base = jpegBytes(WIDTH, HEIGHT, gradient, { .quality = 92 });
    auto truncated = base;
    // Nine tenths of the bytes, so rows near the top can still decode before the data runs out.
    truncated.resize(base.size() * 9 / 10);
    auto damagedAtTheEnd = base;
    damagedAtTheEnd.resize(base.size() - 2); // the end-of-image marker
    const Colour white { 255, 255, 255 };
    // Where true is expected, both files hold the same gradient, at most encoded in another way.
    // The others must each fail for a reason of their own: one white row at the top or bottom,
    // data missing at the end, or 41 rows under a key of 40.
    const RowPairCase cases[] = {
        { "EqualBytes", base, base, true },
        { "Reencoded", base, jpegBytes(WIDTH, HEIGHT, gradient, { .quality = 75 }), true },
        { "Progressive", jpegBytes(WIDTH, HEIGHT, gradient, { .progressive = true }), base, true },
        { "Cmyk", jpegBytes(WIDTH, HEIGHT, gradient, { .colour = testing::JpegColour::Cmyk }),
          jpegBytes(WIDTH, HEIGHT, gradient,
                    { .quality = 80, .colour = testing::JpegColour::Cmyk }),
          true },
        { "FirstRowDiffers", jpegBytes(WIDTH, HEIGHT, withRow(0, white)), base, false },
        { "OnlyLastRowDiffers", base, jpegBytes(WIDTH, HEIGHT, withRow(HEIGHT - 1, white)), false },
        { "Truncated", base, truncated, false },
        { "EndMarkerMissing", damagedAtTheEnd, base, false },
        { "OtherSize", base, jpegBytes(WIDTH, HEIGHT + 1, gradient), false },
    };
    const JpegDecoder decoder;
    WorkerPool helpers(2);
    const SizeKey key = makeSizeKey(WIDTH, HEIGHT);
    // A file that does not decode gives an empty picture, which comparePictures must turn down, as
    // the pairs with missing data expect.
    const auto whole = [&](const std::vector<unsigned char>& bytes) {
        auto bitmap = decoder.decodeBytes(bytes);
        return FullTestPicture {
            bitmap ? std::make_shared<const Bitmap>(std::move(*bitmap)) : nullptr, {}, nullptr
        };
    };
    for (const RowPairCase& pair : cases) {
        // A wider limit may let through a pair that 32 refuses, so the table's answer is checked
        // at Within32 alone; at the other two only the two ways of comparing are held against each
        // other.
        for (const Tolerance tolerance :
             { Tolerance::Within32, Tolerance::Within64, Tolerance::Within96 }) {
            const int threshold = squaredDistanceLimit(tolerance);
            const auto expected =
                comparePictures(whole(pair.bytesA), whole(pair.bytesB), key, threshold, nullptr);
            if (tolerance == Tolerance::Within32) {
                EXPECT_EQ(expected.has_value(), pair.similarWithin32) << pair.name;
            }
            // A gate too small for any test lets each one in alone; with helpers the two files
            // decode side by side, a band of rows at a time.
            MemoryGate memory(1);
            for (WorkerPool* workers : { static_cast<WorkerPool*>(nullptr), &helpers }) {
                const auto rows = compareDecodedRows(pair.bytesA, pair.bytesB, key, threshold,
                                                     decoder, memory, workers);
                // ASSERT rather than EXPECT, because expected is read below and would be empty if
                // the two disagreed.
                ASSERT_EQ(rows.has_value(), expected.has_value()) << pair.name << " " << threshold;
                if (rows) {
                    EXPECT_EQ(rows->delta, expected->delta) << pair.name;
                    EXPECT_EQ(rows->distance, expected->distance) << pair.name;
                }
            }
        }
    }
    // Equal bytes under no tolerance at all pass neither way.
    MemoryGate memory(1);
    // A distance of 0 is not below a limit of 0, and a shortcut for equal bytes would have to
    // respect that too.
    EXPECT_FALSE(compareDecodedRows(base, base, key, 0, decoder, memory, nullptr));
}

// A group of files, many of them partners of many: re-encodes, a progressive file, byte copies,
// pictures that differ only in the last row or only in the first, files cut short or missing
// their end marker, and a picture of another size. Each pair, asked for in either order, has the
// outcome of comparing its two whole pictures, with the sign of its differences as asked. The
// pictures are wide enough that helpers, when given, decode their bands side by side.
TEST(GroupFullTest, GivesEachPairWhatItsOwnTestGives) {
    constexpr int WIDTH = 640;
    constexpr int HEIGHT = 34;
    const auto gradient = testing::gradientPicture(2);
    const auto brighter = [&](int x, int y) {
        Colour colour = gradient(x, y);
        colour.green = static_cast<std::uint8_t>(std::min(255, colour.green + 6));
        return colour;
    };
    const auto base = jpegBytes(WIDTH, HEIGHT, gradient, { .quality = 95 });
    auto truncated = base;
    truncated.resize(base.size() * 19 / 20);
    auto unended = base;
    unended.resize(base.size() - 2);
    const Colour white { 255, 255, 255 };
    const std::vector<std::vector<unsigned char>> files = {
        base,
        base,
        jpegBytes(WIDTH, HEIGHT, gradient, { .quality = 80 }),
        jpegBytes(WIDTH, HEIGHT, brighter, { .quality = 90 }),
        jpegBytes(WIDTH, HEIGHT, gradient, { .quality = 85, .progressive = true }),
        jpegBytes(WIDTH, HEIGHT, withRow(HEIGHT - 1, white), { .quality = 95 }),
        jpegBytes(WIDTH, HEIGHT, withRow(0, white), { .quality = 95 }),
        truncated,
        unended,
        unended,
        jpegBytes(WIDTH, HEIGHT + 1, gradient),
    };
    std::vector<std::span<const unsigned char>> spans(files.begin(), files.end());
    std::vector<GroupPair> pairs;
    for (std::size_t a = 0; a < files.size(); ++a) {
        for (std::size_t b = 0; b < files.size(); ++b) {
            if (a != b && (a + b) % 3 != 0)
                pairs.push_back({ a, b });
        }
    }
    const JpegDecoder decoder;
    std::vector<FullTestPicture> pictures;
    for (const auto& bytes : files) {
        auto bitmap = decoder.decodeBytes(bytes);
        pictures.push_back(
            { bitmap ? std::make_shared<const Bitmap>(std::move(*bitmap)) : nullptr, {}, nullptr });
    }
    WorkerPool helpers(3);
    const SizeKey key = makeSizeKey(WIDTH, HEIGHT);
    for (const int threshold : { 0, squaredDistanceLimit(Tolerance::Within32),
                                 squaredDistanceLimit(Tolerance::Within96) }) {
        for (WorkerPool* workers : { static_cast<WorkerPool*>(nullptr), &helpers }) {
            GroupFullTest group(spans, pairs, key, threshold, decoder);
            const auto outcomes = group.run(workers);
            ASSERT_EQ(outcomes.size(), pairs.size());
            int similar = 0;
            for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
                const auto alone = comparePictures(pictures[pairs[pair].a], pictures[pairs[pair].b],
                                                   key, threshold, nullptr);
                const std::string name = std::to_string(pairs[pair].a) + " against " +
                                         std::to_string(pairs[pair].b) + " at " +
                                         std::to_string(threshold);
                ASSERT_EQ(outcomes[pair].has_value(), alone.has_value()) << name;
                if (!alone)
                    continue;
                ++similar;
                EXPECT_EQ(outcomes[pair]->delta, alone->delta) << name;
                EXPECT_EQ(outcomes[pair]->distance, alone->distance) << name;
            }
            // The cases are what they say: the sound near pictures pass, the rest do not.
            if (threshold == squaredDistanceLimit(Tolerance::Within32)) {
                EXPECT_GT(similar, 8);
            }
        }
    }
}

} // namespace
} // namespace varnock
