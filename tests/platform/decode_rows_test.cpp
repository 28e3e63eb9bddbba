/*
 * Checks that decoding chosen rows of a JPEG gives the same pixels as decoding the whole picture.
 * Pictures are encoded in the listed encodings and sizes, decoded whole as the reference, and then
 * read again by row request or one row at a time through openRows; expectRowsOf compares the
 * results byte for byte. The damage test takes the whole decode's verdict as its reference too, so
 * the ways of decoding must accept or refuse a file together. The last test runs the default row
 * copying through a fake decoder.
 */
#include "fake_decoder.h"
#include "jpeg_writer.h"
#include "platform/image_decoder.h"
#include "temp_folder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <vector>

namespace varnock {
namespace {

using testing::JpegColour;
using testing::JpegOptions;
using testing::TempFolder;

// The name becomes part of the test's name, where GoogleTest takes letters, digits and
// underscores, and has to be different in each entry.
struct Encoding {
    const char* name;
    JpegOptions options;
};

void PrintTo(const Encoding& encoding, std::ostream* out) {
    *out << encoding.name;
}

// Every sampling and coding a camera or an editor writes, and the colour spaces the decoder
// converts itself.
const Encoding ENCODINGS[] = {
    { "420", {} },
    { "444", { .firstComponentHorizontalSampling = 1, .firstComponentVerticalSampling = 1 } },
    { "422", { .firstComponentHorizontalSampling = 2, .firstComponentVerticalSampling = 1 } },
    { "440", { .firstComponentHorizontalSampling = 1, .firstComponentVerticalSampling = 2 } },
    { "411", { .firstComponentHorizontalSampling = 4, .firstComponentVerticalSampling = 1 } },
    { "421v4", { .firstComponentHorizontalSampling = 2, .firstComponentVerticalSampling = 4 } },
    { "420progressive", { .progressive = true } },
    { "422progressive",
      { .progressive = true,
        .firstComponentHorizontalSampling = 2,
        .firstComponentVerticalSampling = 1 } },
    { "420arithmetic", { .arithmetic = true } },
    { "420restarts", { .restartRows = 1 } },
    { "grayscale", { .colour = JpegColour::Grayscale } },
    { "cmyk", { .colour = JpegColour::Cmyk } },
    { "ycck", { .colour = JpegColour::AdobeYcck } },
};

struct Size {
    int width;
    int height;
};

// 64x48 divides evenly by 16 both ways; the others leave partial blocks at the right and bottom
// edges. Heights 1, 5 and 17 take the short branch of gridRows, the rest its stepped one.
const Size SIZES[] = { { 1, 1 },    { 7, 5 },    { 33, 17 },  { 64, 48 },
                       { 47, 133 }, { 161, 97 }, { 20, 301 }, { 250, 190 } };

// The centred grid of 32 rows the search samples, or every row of a short picture.
std::vector<int> gridRows(int height) {
    std::vector<int> rows;
    if (height <= 32) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // Half of the rows left over by the integer division go above the grid. For height 190 the
    // step is 5 and the first row (190 - 160) / 2 = 15, so the last is 15 + 31 * 5 = 170.
    const int step = height / 32;
    for (int y = (height - 32 * step) / 2, count = 0; count < 32; y += step, ++count)
        rows.push_back(y);
    return rows;
}

// Row patterns that start and end skips at every position within a row group.
std::vector<std::vector<int>> rowPatterns(int height, unsigned seed) {
    // Beside the grid, asks for the first row alone and for the last row alone, which has the
    // longest skip before it. At height 1 the three are the same.
    std::vector<std::vector<int>> patterns { gridRows(height), { 0 }, { height - 1 } };
    for (const int step : { 2, 3, 5, 16, 17 }) {
        for (const int start : { 0, 1 }) {
            std::vector<int> rows;
            for (int y = start; y < height; y += step)
                rows.push_back(y);
            // Height 1 with start 1 gives no rows. Empty patterns are left out because the caller
            // reads wanted.front().
            if (!rows.empty())
                patterns.push_back(rows);
        }
    }
    // A fixed seed gives the same rows on each run, so a failure can be repeated. About one row in
    // seven is picked, which leaves gaps of irregular length.
    std::mt19937 random(seed);
    for (int draw = 0; draw < 4; ++draw) {
        std::vector<int> rows;
        for (int y = 0; y < height; ++y) {
            if (random() % 7 == 0)
                rows.push_back(y);
        }
        if (!rows.empty())
            patterns.push_back(rows);
    }
    return patterns;
}

std::vector<unsigned char> bytesOf(const std::string& text) {
    return { text.begin(), text.end() };
}

// Row index of rows must equal row wanted[index] of whole: with wanted { 1, 3 }, row 0 is compared
// with row 1 and row 1 with row 3. A failed ASSERT returns from this helper alone, so the calling
// test carries on.
void expectRowsOf(const Bitmap& whole, const Bitmap& rows, const std::vector<int>& wanted,
                  const std::string& what) {
    ASSERT_EQ(rows.width, whole.width) << what;
    ASSERT_EQ(rows.height, static_cast<int>(wanted.size())) << what;
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        // Compares four bytes a pixel over the width, leaving out padding the stride may add.
        ASSERT_EQ(std::memcmp(rows.pixel(0, static_cast<int>(index)), whole.pixel(0, wanted[index]),
                              4 * static_cast<std::size_t>(whole.width)),
                  0)
            << what << " row " << wanted[index];
    }
}

// Every row of a picture read one at a time; none where a row or the end of the data fails.
std::optional<Bitmap> readEveryRow(const std::unique_ptr<PictureRows>& rows) {
    if (!rows)
        return std::nullopt;
    auto picture = Bitmap::allocate(rows->width(), rows->height());
    for (int y = 0; y < rows->height(); ++y) {
        const unsigned char* row = rows->nextRow();
        if (!row)
            return std::nullopt;
        // Copies a full stride, so a reader must hand out rows of at least picture.stride bytes.
        std::memcpy(picture.row(y), row, picture.stride);
    }
    // Asked after the last row, because having received the rows does not by itself tell that the
    // data was sound to its end.
    if (!rows->decodedWhole())
        return std::nullopt;
    return picture;
}

// Decodes bytes with libjpeg-turbo and leaves their rows to the default, whole-picture reader.
class WholeBytesDecoder final : public ImageDecoder {
public:
    std::optional<DecodedFile> decodeFile(const std::string&) const override {
        return std::nullopt;
    }
    bool decodesByContent() const override { return true; }
    std::optional<Bitmap> decodeBytes(std::span<const unsigned char> bytes,
                                      Bitmap spare) const override {
        return m_jpeg.decodeBytes(bytes, std::move(spare));
    }

private:
    JpegDecoder m_jpeg;
};

class DecodeRows : public ::testing::TestWithParam<Encoding> {
protected:
    TempFolder temp;
    JpegDecoder decoder;
};

TEST_P(DecodeRows, GiveExactlyTheRowsOfAWholeDecode) {
    int seed = 0;
    for (const Size size : SIZES) {
        ++seed;
        const std::string bytes = testing::encodeJpeg(
            size.width, size.height, testing::patternPicture(seed), GetParam().options);
        const std::string path = temp.writeFile("picture.jpg", bytes);
        const auto whole = decoder.decodeFile(path);
        ASSERT_TRUE(whole) << size.width << "x" << size.height;
        const auto fromBytes = decoder.decodeBytes(bytesOf(bytes));
        ASSERT_TRUE(fromBytes);
        // Establishes first that the file and the bytes decode alike, so that the row checks below
        // have one reference.
        ASSERT_EQ(std::memcmp(fromBytes->pixels.get(), whole->bitmap.pixels.get(),
                              whole->bitmap.stride * static_cast<std::size_t>(size.height)),
                  0);
        // A gate too small for any decode lets each one in alone.
        MemoryGate gate(1);
        for (const auto& wanted : rowPatterns(size.height, static_cast<unsigned>(seed))) {
            const RowRequest request { size.width, size.height, wanted, &gate };
            const std::string what =
                std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                std::to_string(wanted.size()) + " rows from " + std::to_string(wanted.front());
            const auto rows = decoder.decodeRows(path, request);
            ASSERT_TRUE(rows) << what;
            EXPECT_EQ(rows->stamp, whole->stamp);
            expectRowsOf(whole->bitmap, rows->rows, wanted, what);
        }
    }
}

TEST_P(DecodeRows, OneAtATimeGiveTheRowsOfAWholeDecode) {
    const WholeBytesDecoder byDefault;
    int seed = 0;
    for (const Size size : SIZES) {
        ++seed;
        const std::vector<unsigned char> bytes = bytesOf(testing::encodeJpeg(
            size.width, size.height, testing::patternPicture(seed), GetParam().options));
        const auto whole = decoder.decodeBytes(bytes);
        ASSERT_TRUE(whole);
        const std::string what = std::to_string(size.width) + "x" + std::to_string(size.height);
        // The same bytes go through the JPEG decoder and through the wrapper. The casts give the
        // list one element type, which pointers to two different classes would not.
        for (const ImageDecoder* rowDecoder : { static_cast<const ImageDecoder*>(&decoder),
                                                static_cast<const ImageDecoder*>(&byDefault) }) {
            const auto rows = rowDecoder->openRows(bytes);
            ASSERT_TRUE(rows) << what;
            EXPECT_EQ(rows->width(), size.width);
            EXPECT_EQ(rows->height(), size.height);
            EXPECT_GT(rows->workingBytes(), 0u);
            const auto read = readEveryRow(rows);
            ASSERT_TRUE(read) << what;
            std::vector<int> every(static_cast<std::size_t>(size.height));
            std::iota(every.begin(), every.end(), 0);
            expectRowsOf(*whole, *read, every, what);
        }
    }
}

// A damaged file is refused however few of its rows are asked for, as the whole decode refuses
// it; an intact one is refused only for the wrong size.
TEST_P(DecodeRows, RefuseWhatAWholeDecodeRefuses) {
    const Size size { 250, 190 };
    const std::string intact = testing::encodeJpeg(size.width, size.height,
                                                   testing::patternPicture(3), GetParam().options);
    std::vector<std::string> damaged;
    for (const int percent : { 20, 50, 90, 99 })
        damaged.push_back(intact.substr(0, intact.size() * percent / 100));
    for (const int percent : { 30, 60, 95 }) {
        std::string bytes = intact;
        // Changes eight bytes in a row: in a 1,000-byte file 30 per cent gives bytes 300 to 307.
        // XOR with a value other than zero alters each of them. At 95 per cent the file must have
        // some 160 bytes or more for all eight to lie inside it.
        for (std::size_t at = bytes.size() * percent / 100; at < bytes.size() * percent / 100 + 8;
             ++at)
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        damaged.push_back(bytes);
    }
    const std::vector<int> wanted = gridRows(size.height);
    const RowRequest request { size.width, size.height, wanted };
    for (std::size_t index = 0; index < damaged.size(); ++index) {
        const std::string path = temp.writeFile("damaged.jpg", damaged[index]);
        // The test does not assume that a given damage is fatal: the whole decode's answer is what
        // the three other ways are held to.
        const bool whole = decoder.decodeFile(path).has_value();
        EXPECT_EQ(decoder.decodeRows(path, request).has_value(), whole) << "damage " << index;
        EXPECT_EQ(decoder.decodeBytes(bytesOf(damaged[index])).has_value(), whole)
            << "damage " << index;
        const std::vector<unsigned char> bytes = bytesOf(damaged[index]);
        EXPECT_EQ(readEveryRow(decoder.openRows(bytes)).has_value(), whole) << "damage " << index;
    }
    const std::string path = temp.writeFile("intact.jpg", intact);
    EXPECT_TRUE(decoder.decodeRows(path, request));
    // The size must match exactly. One row or column off is enough to be refused, even though the
    // wanted rows exist in the file.
    const RowRequest taller { size.width, size.height + 1, wanted };
    EXPECT_FALSE(decoder.decodeRows(path, taller));
    const RowRequest narrower { size.width - 1, size.height, wanted };
    EXPECT_FALSE(decoder.decodeRows(path, narrower));
}

INSTANTIATE_TEST_SUITE_P(Encodings, DecodeRows, ::testing::ValuesIn(ENCODINGS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeRowsByDefault, CopiesTheRowsOfTheWholePicture) {
    TempFolder temp;
    testing::FakeDecoder decoder;
    const std::string path = temp.writeFile("a.jpg", testing::headerOnlyJpeg(5, 4));
    // Colours carry their x and y, so a row copied from the wrong place differs.
    decoder.setPicture(path, 5, 4, [](int x, int y) {
        return testing::Colour { static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9 };
    });
    const std::vector<int> wanted { 1, 3 };
    const auto rows = decoder.decodeRows(path, { 5, 4, wanted });
    ASSERT_TRUE(rows);
    const auto whole = decoder.decodeFile(path);
    expectRowsOf(whole->bitmap, rows->rows, wanted, "fake");
    // The default checks the size as well: the picture is 5x4 and 5x5 is asked for.
    EXPECT_FALSE(decoder.decodeRows(path, { 5, 5, wanted }));
    EXPECT_FALSE(decoder.decodesByContent());
}

} // namespace
} // namespace varnock
