#include "jpeg_writer.h"
#include "platform/image_decoder.h"
#include "platform/jpeg_markers.h"
#include "temp_folder.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace varnock {
namespace {

using testing::Colour;
using testing::encodeJpeg;
using testing::JpegColour;
using testing::JpegOptions;
using testing::patternPicture;
using testing::TempFolder;

// The marker argument is the offset of the 0xFF byte. The length follows the marker code, high
// byte first, and counts its own two bytes but not the marker, so the next segment starts at
// marker + 2 + length. The casts keep bytes from 0x80 up from turning negative where char is
// signed.
std::size_t segmentLength(const std::string& bytes, std::size_t marker) {
    return (static_cast<unsigned char>(bytes[marker + 2]) << 8) |
           static_cast<unsigned char>(bytes[marker + 3]);
}

// Offset of the first segment with one of the given marker codes among those before the first
// scan's data (ITU-T T.81, B.1.1.4), or npos.
std::size_t findSegment(const std::string& bytes, std::initializer_list<unsigned char> codes) {
    std::size_t position = 2; // after SOI
    while (position + 4 <= bytes.size() && static_cast<unsigned char>(bytes[position]) == 0xFF) {
        const auto code = static_cast<unsigned char>(bytes[position + 1]);
        for (const unsigned char wanted : codes) {
            if (code == wanted)
                return position;
        }
        // Checked after the wanted codes, so that START_OF_SCAN itself can be found. Past its
        // header comes entropy-coded data, which has no length to skip by.
        if (code == START_OF_SCAN)
            break;
        position += 2 + segmentLength(bytes, position);
    }
    return std::string::npos;
}

// Rewrites the frame header's size fields (ITU-T T.81, B.2.2), leaving the scan data as it is.
std::string withFrameSize(std::string bytes, unsigned width, unsigned height) {
    const std::size_t frame =
        findSegment(bytes, { BASELINE_FRAME, PROGRESSIVE_FRAME, ARITHMETIC_FRAME });
    EXPECT_NE(frame, std::string::npos);
    // Marker, length and sample precision fill offsets 0 to 4. Height comes before width, each
    // with its high byte first: 20000 is 0x4E20, stored as 0x4E and then 0x20.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

std::string withoutSegment(std::string bytes, unsigned char code) {
    const std::size_t segment = findSegment(bytes, { code });
    EXPECT_NE(segment, std::string::npos);
    bytes.erase(segment, 2 + segmentLength(bytes, segment));
    return bytes;
}

// The scan header has a length like other segments; the entropy-coded bytes begin right after it.
std::size_t scanDataStart(const std::string& bytes) {
    const std::size_t scan = findSegment(bytes, { START_OF_SCAN });
    EXPECT_NE(scan, std::string::npos);
    return scan + 2 + segmentLength(bytes, scan);
}

// Inside scan data every 0xFF byte is followed by a zero byte or a restart marker, so each
// START_OF_SCAN marker in the file starts a scan.
int countScans(const std::string& bytes) {
    int scans = 0;
    // The search covers the headers too, so the count relies on no header segment holding the
    // bytes FF DA.
    for (std::size_t position = bytes.find("\xFF\xDA"); position != std::string::npos;
         position = bytes.find("\xFF\xDA", position + 2))
        ++scans;
    return scans;
}

std::string noise(std::size_t length) {
    std::string bytes(length, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The top eight
    // bits are taken because the low bits of such a generator repeat after short cycles.
    std::uint32_t state = 12345;
    for (auto& byte : bytes) {
        state = state * 1'103'515'245u + 12'345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Lossy coding and colour conversion shift values a little, hence the tolerance; the fourth byte
// does not come from the file and must be exactly 255.
void expectNear(const unsigned char* pixel, Colour colour, int tolerance,
                const std::string& where) {
    EXPECT_NEAR(pixel[0], colour.blue, tolerance) << where << " blue";
    EXPECT_NEAR(pixel[1], colour.green, tolerance) << where << " green";
    EXPECT_NEAR(pixel[2], colour.red, tolerance) << where << " red";
    EXPECT_EQ(pixel[3], 255) << where << " fourth byte";
}

class JpegDecoderTest : public ::testing::Test {
protected:
    std::string write(std::string_view name, std::string_view bytes) {
        return folder.writeFile(name, bytes);
    }
    // Each call writes to the same name, so a test that needs two files at once must call write
    // with names of its own.
    std::optional<DecodedFile> decode(const std::string& bytes, DecodeLimits limits = {}) {
        return JpegDecoder(limits).decodeFile(write("picture.jpg", bytes));
    }

    TempFolder folder;
};

struct ColourCase {
    const char* name;
    JpegOptions options;
    Colour expected;
    bool withoutAdobeMarker { false };
};

// GoogleTest picks this up by its name and signature, and then prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const ColourCase& row, std::ostream* out) {
    *out << row.name;
}

// Three channels this far apart make a swap of red and blue (200 against 50) stand out well beyond
// the tolerance of 4.
constexpr Colour ORANGE { 200, 100, 50 };

class SolidColour : public JpegDecoderTest, public ::testing::WithParamInterface<ColourCase> {};

// Byte 0 is blue whatever the file stores; an odd size leaves partial blocks at the edges.
TEST_P(SolidColour, DecodesToBlueGreenRedAndFull) {
    const ColourCase& row = GetParam();
    std::string bytes = encodeJpeg(37, 23, testing::flatPicture(ORANGE), row.options);
    if (row.withoutAdobeMarker)
        bytes = withoutSegment(bytes, APP14);
    const auto decoded = decode(bytes);
    ASSERT_TRUE(decoded);
    const Bitmap& bitmap = decoded->bitmap;
    ASSERT_EQ(bitmap.width, 37);
    ASSERT_EQ(bitmap.height, 23);
    ASSERT_EQ(bitmap.stride, 4u * 37);
    for (int y = 0; y < bitmap.height; ++y) {
        // A std::string first: GCC 12 warns wrongly (-Wrestrict) of a literal before one.
        for (int x = 0; x < bitmap.width; ++x)
            expectNear(bitmap.pixel(x, y), row.expected, 4,
                       std::string("(") + std::to_string(x) + ", " + std::to_string(y) + ")");
        if (::testing::Test::HasFailure())
            return;
    }
}

JpegOptions colourOptions(JpegColour colour) {
    JpegOptions options;
    options.colour = colour;
    return options;
}

// JpegColour::Cmyk stores the ink; without the Adobe marker that libjpeg adds, that is plain CMYK.
INSTANTIATE_TEST_SUITE_P(
    EveryColourModel, SolidColour,
    ::testing::Values(ColourCase { "YCbCr", {}, ORANGE },
                      ColourCase { "Grayscale", colourOptions(JpegColour::Grayscale),
                                   Colour { 116, 116, 116 } },
                      ColourCase { "AdobeCmyk", colourOptions(JpegColour::AdobeCmyk), ORANGE },
                      ColourCase { "AdobeYcck", colourOptions(JpegColour::AdobeYcck), ORANGE },
                      ColourCase { "PlainCmyk", colourOptions(JpegColour::Cmyk), ORANGE, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JpegDecoderTest, RowZeroIsTheTopRowAndColumnZeroTheLeft) {
    // Red and green on top, blue and white below: a picture upside down would swap red with blue,
    // and a mirrored one red with green. The points sampled, 4 and 27, lie well away from the
    // borders at 16, where neighbouring colours may blend.
    const auto quadrants = [](int x, int y) {
        if (y < 16)
            return x < 16 ? Colour { 255, 0, 0 } : Colour { 0, 255, 0 };
        return x < 16 ? Colour { 0, 0, 255 } : Colour { 255, 255, 255 };
    };
    JpegOptions options;
    options.quality = 100;
    const auto decoded = decode(encodeJpeg(32, 32, quadrants, options));
    ASSERT_TRUE(decoded);
    for (const auto& [x, y] : { std::pair { 4, 4 }, { 27, 4 }, { 4, 27 }, { 27, 27 } })
        expectNear(decoded->bitmap.pixel(x, y), quadrants(x, y), 8,
                   std::to_string(x) + ", " + std::to_string(y));
}

// Entropy coding is lossless, so every way of storing the same coefficients gives the same pixels.
TEST_F(JpegDecoderTest, EveryEntropyCodingGivesTheSamePixels) {
    const auto reference = decode(encodeJpeg(61, 47, patternPicture(3)));
    ASSERT_TRUE(reference);
    const std::size_t length = reference->bitmap.stride * 47;
    struct Variant {
        const char* name;
        bool progressive;
        bool arithmetic;
        int restartRows;
    };
    for (const Variant& variant :
         { Variant { "progressive", true, false, 0 }, Variant { "arithmetic", false, true, 0 },
           Variant { "progressive arithmetic", true, true, 0 },
           Variant { "restart markers", false, false, 1 } }) {
        JpegOptions options;
        options.progressive = variant.progressive;
        options.arithmetic = variant.arithmetic;
        options.restartRows = variant.restartRows;
        const auto decoded = decode(encodeJpeg(61, 47, patternPicture(3), options));
        ASSERT_TRUE(decoded) << variant.name;
        // Compared without a tolerance, over whole rows: equal coefficients leave no room for a
        // rounding difference.
        EXPECT_EQ(std::memcmp(decoded->bitmap.pixels.get(), reference->bitmap.pixels.get(), length),
                  0)
            << variant.name;
    }
}

TEST_F(JpegDecoderTest, RecordsTheFileAsDecoded) {
    const std::string path = write("a.jpg", encodeJpeg(16, 8, patternPicture(1)));
    const auto decoded = JpegDecoder().decodeFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->stamp, statPath(path));
}

struct HostileCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const HostileCase& row, std::ostream* out) {
    *out << row.name;
}

// Runs while GoogleTest registers the tests, before a fixture or its folder exists, so it builds
// the cases in memory only.
std::vector<HostileCase> hostileCases() {
    const std::string baseline = encodeJpeg(64, 48, patternPicture(2));
    JpegOptions progressive;
    progressive.progressive = true;
    const std::string layered = encodeJpeg(64, 48, patternPicture(2), progressive);
    // Cutting here keeps the headers whole, so those cases fail on the scan data and not on a
    // broken header.
    const std::size_t scan = scanDataStart(baseline);
    return {
        { "Empty", "" },
        { "Zeros", std::string(4096, '\0') },
        { "Text", "This is not a picture at all.\n" },
        { "SoiThenNoise", "\xFF\xD8" + noise(5000) },
        { "SoiThenEoi", "\xFF\xD8\xFF\xD9" },
        { "HeadersWithoutScanData", baseline.substr(0, scan) },
        { "NoiseInPlaceOfTheScan", baseline.substr(0, scan) + noise(3000) + "\xFF\xD9" },
        { "CutInHalf", baseline.substr(0, baseline.size() / 2) },
        { "CutShortOfTheEnd", baseline.substr(0, baseline.size() - 20) },
        { "ProgressiveCutInHalf", layered.substr(0, layered.size() / 2) },
        { "Claims65535By65535", withFrameSize(baseline, 65535, 65535) },
        { "ClaimsMoreThanTheLimit", withFrameSize(baseline, 20000, 20000) },
        { "ProgressiveClaimsMoreThanTheLimit", withFrameSize(layered, 60000, 60000) },
        { "ClaimsZeroWidth", withFrameSize(baseline, 0, 48) },
        { "ClaimsMoreRowsThanItHas", withFrameSize(baseline, 64, 480) },
    };
}

class HostileInput : public JpegDecoderTest, public ::testing::WithParamInterface<HostileCase> {};

// A partly decoded picture counts as a failure too: a file cut 20 bytes short must give nothing,
// not a bitmap with a guessed end.
TEST_P(HostileInput, IsRefused) {
    EXPECT_FALSE(decode(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(DamagedAndForged, HostileInput, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// And a FIFO on Linux, in jpeg_decoder_linux_test.cpp.
TEST_F(JpegDecoderTest, RefusesWhatIsNotARegularFile) {
    const JpegDecoder decoder;
    EXPECT_FALSE(decoder.decodeFile(folder.makeFolder("folder.jpg")));
    EXPECT_FALSE(decoder.decodeFile(folder.file("missing.jpg")));
}

TEST_F(JpegDecoderTest, HonoursThePixelAndFileLimitsToTheUnit) {
    const std::string bytes = encodeJpeg(20, 10, patternPicture(4));
    DecodeLimits limits;
    // 20 by 10 is 200 pixels: a limit of 200 accepts the picture and 199 refuses it, so the limit
    // is inclusive. The file size below follows the same rule.
    limits.maxPixels = 200;
    EXPECT_TRUE(decode(bytes, limits));
    limits.maxPixels = 199;
    EXPECT_FALSE(decode(bytes, limits));
    // Back to the defaults, or the limit of 199 pixels would refuse the file whatever its size.
    limits = {};
    limits.maxFileBytes = bytes.size();
    EXPECT_TRUE(decode(bytes, limits));
    limits.maxFileBytes = bytes.size() - 1;
    EXPECT_FALSE(decode(bytes, limits));
}

TEST_F(JpegDecoderTest, RefusesAProgressiveFileWithMoreScansThanAllowed) {
    JpegOptions options;
    options.progressive = true;
    const std::string layered = encodeJpeg(40, 40, patternPicture(5), options);
    const int scans = countScans(layered);
    ASSERT_GT(scans, 2);
    DecodeLimits limits;
    // The limit comes from the scans counted in the file, so the test does not depend on how many
    // the encoder writes.
    limits.maxScans = scans;
    EXPECT_TRUE(decode(layered, limits));
    limits.maxScans = scans - 1;
    EXPECT_FALSE(decode(layered, limits));
    limits.maxScans = 1;
    EXPECT_TRUE(decode(encodeJpeg(40, 40, patternPicture(5)), limits));
}

// No encoder writes more scans than the default allows; a file with more is refused before its
// coefficients are decoded in full, whatever its size.
TEST_F(JpegDecoderTest, RefusesByDefaultMoreScansThanEncodersWrite) {
    const int limit = DecodeLimits::MAX_ENCODER_SCANS;
    struct Case {
        int scans;
        bool decoded;
    };
    for (const Case& test : { Case { 10, true }, Case { limit, true }, Case { limit + 1, false },
                              Case { 379, false } }) {
        JpegOptions options;
        options.progressive = true;
        options.scans = test.scans;
        const std::string layered = encodeJpeg(64, 48, patternPicture(7), options);
        // Makes sure the encoder wrote the number of scans asked for; otherwise the result below
        // would say nothing about the limit.
        ASSERT_EQ(countScans(layered), test.scans);
        EXPECT_EQ(decode(layered).has_value(), test.decoded) << test.scans << " scans";
        // The first and last of the 48 rows. Decoding only chosen rows must obey the same scan
        // limit as decoding the whole picture.
        const std::vector<int> rows { 0, 47 };
        EXPECT_EQ(JpegDecoder()
                      .decodeRows(write("rows.jpg", layered), RowRequest { 64, 48, rows })
                      .has_value(),
                  test.decoded)
            << test.scans << " scans, rows";
    }
}

// A baseline file is decoded row by row; a progressive one must hold all its coefficients.
TEST_F(JpegDecoderTest, RefusesAProgressiveFileThatNeedsMoreWorkingMemoryThanAllowed) {
    JpegOptions options;
    options.progressive = true;
    const std::string layered = encodeJpeg(256, 256, patternPicture(6), options);
    const std::string baseline = encodeJpeg(256, 256, patternPicture(6));
    DecodeLimits limits;
    // Brightness alone has 256 x 256 = 65536 coefficients, and at two bytes each they take 131072
    // bytes, twice this limit.
    limits.maxWorkingBytes = 64 * 1024;
    EXPECT_FALSE(decode(layered, limits));
    EXPECT_TRUE(decode(baseline, limits));
    // The same file passes with the default limits, so the refusal above came from the memory
    // limit and not from the file.
    EXPECT_TRUE(decode(layered));
}

} // namespace
} // namespace varnock
