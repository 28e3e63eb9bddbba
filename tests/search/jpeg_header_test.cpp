/*
 * Feeds JPEG streams to readJpegHeader and checks whether it accepts them and which size it
 * reports. Fixture puts a file together byte by byte, MemoryStream or GappedStream serves it, and
 * readFrom gathers the outcome in a ReadResult. In the plain case reading ends at the first frame
 * header. A zero height, or a scan that comes before the frame header, sends the reader on through
 * the scan data, and the tests in the middle cover what it then demands of markers, lengths and
 * restart order. The last tests repeat the main paths on files from a real encoder.
 */
#include "platform/jpeg_markers.h"
#include "search/jpeg_header.h"
#include "support/jpeg_writer.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace varnock {
namespace {

using Bytes = std::vector<unsigned char>;

// Both sizes need two bytes, 0x0280 and 0x01E0, and they differ, so swapped bytes or swapped
// fields would show.
constexpr std::uint16_t WIDTH = 640;
constexpr std::uint16_t HEIGHT = 480;

// P, Y, X, Nf and three bytes per component (ITU-T T.81, B.2.2).
Bytes frameHeaderPayload(std::uint16_t width, std::uint16_t height, unsigned char components = 3) {
    // Height comes before width. For 640 x 480 with three components this gives 8, 01 E0, 02 80, 3
    // and then nine component bytes, 15 in all.
    Bytes payload { 8,
                    static_cast<unsigned char>(height >> 8),
                    static_cast<unsigned char>(height),
                    static_cast<unsigned char>(width >> 8),
                    static_cast<unsigned char>(width),
                    components };
    for (unsigned char component = 1; component <= components; ++component)
        payload.insert(payload.end(), { component, 0x11, 0 });
    return payload;
}

// Builds a file marker by marker.
class Fixture {
public:
    Fixture& marker(unsigned char code) { return raw({ 0xFF, code }); }
    // Writes the length as given, high byte first, without comparing it with the payload, so that
    // a test can declare more or less than it supplies.
    Fixture& segmentWithLength(unsigned char code, std::size_t length, const Bytes& payload) {
        marker(code);
        raw({ static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length) });
        return raw(payload);
    }
    Fixture& segment(unsigned char code, const Bytes& payload) {
        // The length field counts its own two bytes: a payload of 65 bytes is declared as 67.
        return segmentWithLength(code, payload.size() + 2, payload);
    }
    Fixture& frame(unsigned char code, std::uint16_t width, std::uint16_t height,
                   unsigned char components = 3) {
        return segment(code, frameHeaderPayload(width, height, components));
    }
    // One byte selects the table and 64 values follow it.
    Fixture& quantisationTable() { return segment(QUANTISATION_TABLE, Bytes(65, 1)); }
    // One byte selects the table and the 16 code counts are all zero, so no symbol values have to
    // follow.
    Fixture& huffmanTable() { return segment(HUFFMAN_TABLE, Bytes(17, 0)); }
    // A scan of one component over the full coefficient range, 0 to 63.
    Fixture& scanHeader() { return segment(START_OF_SCAN, { 1, 1, 0x00, 0, 63, 0 }); }
    // Entropy-coded bytes with stuffed zeros, one of them after a run of fill bytes.
    Fixture& entropyData() { return raw({ 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xFF, 0x00, 0x56 }); }
    // The other builders all end up here. Returning the object lets calls be chained in file
    // order.
    Fixture& raw(const Bytes& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// In these tests a result of 1 means accepted and 0 refused. The size has a meaning only when the
// result is 1.
struct ReadResult {
    int result { 0 };
    std::uint16_t width { 0 };
    std::uint16_t height { 0 };
};

ReadResult readFrom(ByteStream& stream) {
    JpegHeaderInfo info;
    const int result = readJpegHeader(stream, info);
    return { result, info.width, info.height };
}

ReadResult readHeader(const Fixture& fixture) {
    MemoryStream stream(fixture.bytes());
    return readFrom(stream);
}

// Serves head, then gapBytes zero bytes that take no memory, then tail, and counts the bytes
// handed out so that a test can tell a segment was passed over rather than read.
class GappedStream final : public ByteStream {
public:
    GappedStream(Bytes head, std::uint64_t gapBytes, Bytes tail)
        : m_head(std::move(head)), m_gapBytes(gapBytes), m_tail(std::move(tail)) {}

    // Goes through read so that single bytes are counted too, and gives -1 at the end of the data.
    int readByte() override {
        unsigned char byte = 0;
        return read(std::span(&byte, 1)) == 1 ? byte : -1;
    }
    // Stops at the end of the data and returns a short count, or 0 when nothing is left.
    std::size_t read(std::span<unsigned char> buffer) override {
        std::size_t done = 0;
        for (; done < buffer.size() && m_cursor < totalSize(); ++done, ++m_cursor)
            buffer[done] = byteAt(m_cursor);
        // Counts bytes handed out, not distinct positions, so reading a byte twice counts twice.
        m_bytesRead += done;
        return done;
    }
    std::optional<std::uint64_t> position() override { return m_cursor; }
    std::optional<std::uint64_t> size() override { return totalSize(); }
    // Takes any position, even one past the end, where the next read returns 0. Moving adds
    // nothing to the byte count, which is how a skipped segment shows.
    bool seek(std::uint64_t position) override {
        m_cursor = position;
        return true;
    }

    std::uint64_t bytesRead() const { return m_bytesRead; }

private:
    std::uint64_t totalSize() const { return m_head.size() + m_gapBytes + m_tail.size(); }
    // The position must be below totalSize. With a head of 6 bytes and a gap of 65533, position
    // 65539 is the first byte of the tail.
    unsigned char byteAt(std::uint64_t position) const {
        if (position < m_head.size())
            return m_head[position];
        if (position < m_head.size() + m_gapBytes)
            return 0;
        return m_tail[position - m_head.size() - m_gapBytes];
    }

    Bytes m_head;
    std::uint64_t m_gapBytes { 0 };
    Bytes m_tail;
    std::uint64_t m_cursor { 0 };
    std::uint64_t m_bytesRead { 0 };
};

void expectSize(const ReadResult& outcome, std::uint16_t width, std::uint16_t height) {
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.width, width);
    EXPECT_EQ(outcome.height, height);
}

class FrameHeaderCode : public ::testing::TestWithParam<unsigned char> {};

TEST_P(FrameHeaderCode, GivesTheSizeOfAFileCutRightAfterIt) {
    // Nothing follows the frame header, not even an end marker, so the reader must be content with
    // the header alone.
    Fixture file;
    file.marker(START_OF_IMAGE).segment(APP0, Bytes(14, 0)).quantisationTable();
    file.frame(GetParam(), WIDTH, HEIGHT);
    expectSize(readHeader(file), WIDTH, HEIGHT);
}

// The frame header codes from C0 to CF. C4, C8 and CC lie in the same range but mean something
// else, and a later test expects them to be passed over.
INSTANTIATE_TEST_SUITE_P(JpegHeader, FrameHeaderCode,
                         ::testing::Values(0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA,
                                           0xCB, 0xCD, 0xCE, 0xCF),
                         [](const ::testing::TestParamInfo<unsigned char>& info) {
                             // "Code", two hex digits and the closing zero take 7 of the 8 bytes.
                             char name[8];
                             std::snprintf(name, sizeof name, "Code%02X", info.param);
                             return std::string(name);
                         });

TEST(JpegHeader, ReadsNothingBehindTheFrameHeader) {
    Fixture header;
    header.marker(START_OF_IMAGE).segment(APP0, Bytes(14, 0)).quantisationTable();
    header.frame(BASELINE_FRAME, WIDTH, HEIGHT);
    Fixture rest;
    rest.huffmanTable().scanHeader().entropyData().marker(END_OF_IMAGE);
    // With a gap of zero the stream is head and tail joined, used here for its byte count.
    GappedStream stream(header.bytes(), 0, rest.bytes());
    expectSize(readFrom(stream), WIDTH, HEIGHT);
    EXPECT_LE(stream.bytesRead(), header.bytes().size());
}

// Each of these segments carries what looks like a frame header for 99 x 77; only the real frame
// header behind it may give the size.
TEST(JpegHeader, PassesOverEveryOtherSegment) {
    // The values beside the frame header range are here, BF and the others just past CF, along
    // with C4, C8 and CC from inside it. Even 00 and 01 are expected to be skipped by their
    // length.
    for (const unsigned char code :
         { 0x00, 0x01, 0xBF, 0xC4, 0xC8, 0xCC, 0xDB, 0xDC, 0xDE, 0xDF, 0xE0, 0xE1, 0xFE }) {
        Fixture file;
        file.marker(START_OF_IMAGE).segment(code, frameHeaderPayload(99, 77));
        file.frame(BASELINE_FRAME, WIDTH, HEIGHT);
        SCOPED_TRACE(code);
        expectSize(readHeader(file), WIDTH, HEIGHT);
    }
}

TEST(JpegHeader, NeedsNoStartOfImage) {
    Fixture file;
    file.segment(APP1, Bytes(100, 'x')).quantisationTable().frame(BASELINE_FRAME, WIDTH, HEIGHT);
    expectSize(readHeader(file), WIDTH, HEIGHT);
}

TEST(JpegHeader, AcceptsFillBytesBeforeACode) {
    Fixture file;
    // Any run of FF before a code is fill. The 20 bytes here run straight into the FF of the frame
    // marker.
    file.raw({ 0xFF, 0xFF, 0xFF }).marker(START_OF_IMAGE).raw(Bytes(20, 0xFF));
    file.frame(BASELINE_FRAME, WIDTH, HEIGHT);
    expectSize(readHeader(file), WIDTH, HEIGHT);
}

TEST(JpegHeader, RefusesABytePlacedWhereAMarkerMustBegin) {
    Fixture file;
    // Only FF may stand between segments as filler. One zero byte there ends the reading, although
    // a good frame header follows.
    file.marker(START_OF_IMAGE).raw({ 0x00 }).frame(BASELINE_FRAME, WIDTH, HEIGHT);
    EXPECT_EQ(readHeader(file).result, 0);
}

TEST(JpegHeader, RefusesAnEmptyFile) {
    EXPECT_EQ(readHeader(Fixture()).result, 0);
}

TEST(JpegHeader, PassesALargeMetadataSegmentWithoutReadingIt) {
    // The largest payload there can be, as the 16-bit length of 65535 includes its own two bytes.
    const std::size_t payloadBytes = 65533;
    Fixture head;
    head.marker(START_OF_IMAGE).segmentWithLength(APP1, payloadBytes + 2, {});
    Fixture tail;
    tail.frame(BASELINE_FRAME, WIDTH, HEIGHT);
    GappedStream stream(head.bytes(), payloadBytes, tail.bytes());
    expectSize(readFrom(stream), WIDTH, HEIGHT);
    // Head and tail are 6 and 19 bytes, so at most 25 bytes may be read although the segment holds
    // 65533.
    EXPECT_LE(stream.bytesRead(), head.bytes().size() + tail.bytes().size());
}

TEST(JpegHeader, RefusesASegmentClaimingMoreThanTheFileHolds) {
    Fixture file;
    // The length claims 4998 payload bytes where 100 follow. The frame header then lies inside the
    // claimed segment and must not be picked up from there.
    file.marker(START_OF_IMAGE).segmentWithLength(APP1, 5000, Bytes(100, 0));
    file.frame(BASELINE_FRAME, WIDTH, HEIGHT);
    EXPECT_EQ(readHeader(file).result, 0);
}

// A length counts its own two bytes, so 0 and 1 are impossible and 2 is an empty segment; the
// restart interval is a segment that is read, APP0 one that is passed over.
TEST(JpegHeader, TakesSegmentLengthsOfTwoAndMoreOnly) {
    for (const unsigned char code : { APP0, RESTART_INTERVAL }) {
        for (const std::size_t length : { 0, 1, 2 }) {
            Fixture file;
            file.marker(START_OF_IMAGE).segmentWithLength(code, length, {});
            file.frame(BASELINE_FRAME, WIDTH, HEIGHT);
            SCOPED_TRACE(::testing::Message() << "code " << int(code) << " length " << length);
            EXPECT_EQ(readHeader(file).result, length == 2 ? 1 : 0);
        }
    }
}

// 1024 bytes still fit the reader's own buffer; 1025 need a block of their own.
TEST(JpegHeader, ReadsLongFrameHeaders) {
    for (const std::size_t length : { 1024, 1025 }) {
        Bytes payload = frameHeaderPayload(WIDTH, HEIGHT);
        // The added zeros come after the 15 real bytes, so the size fields stay as they were.
        payload.resize(length - 2, 0);
        Fixture file;
        file.marker(START_OF_IMAGE).segment(BASELINE_FRAME, payload);
        SCOPED_TRACE(length);
        expectSize(readHeader(file), WIDTH, HEIGHT);

        Fixture cut;
        cut.marker(START_OF_IMAGE).segment(BASELINE_FRAME, payload);
        Bytes bytes = cut.bytes();
        // The size fields are still complete, but the segment is now one byte shorter than it
        // declares, and that is enough to refuse it.
        bytes.pop_back();
        MemoryStream stream(bytes);
        EXPECT_EQ(readFrom(stream).result, 0);
    }
}

// A header shorter than its fields must not be read from what lies around it: here a restart
// interval segment before it, or the bytes behind it in the scan, hold a plausible size.
TEST(JpegHeader, RefusesAFrameHeaderTooShortForItsFields) {
    Fixture beforeScan;
    // This payload has the layout of a frame header, so a reader that reused its buffer without
    // checking the length would find 640 x 480 there.
    beforeScan.marker(START_OF_IMAGE).segment(RESTART_INTERVAL, frameHeaderPayload(WIDTH, HEIGHT));
    Fixture inScan;
    inScan.marker(START_OF_IMAGE).quantisationTable().huffmanTable().scanHeader().entropyData();
    for (const Fixture& prefix : { beforeScan, inScan }) {
        // The fields up to the component count take 6 bytes, so 8 is the smallest length that
        // covers them. The lengths 2 to 7 declare 0 to 5 of these bytes.
        for (std::size_t length = 2; length < 8; ++length) {
            const Bytes full = frameHeaderPayload(WIDTH, HEIGHT);
            Fixture file = prefix;
            // All six bytes are written whatever the length says, so the missing fields lie
            // directly behind the declared end.
            file.segmentWithLength(BASELINE_FRAME, length, Bytes(full.begin(), full.begin() + 6));
            file.marker(END_OF_IMAGE);
            SCOPED_TRACE(length);
            EXPECT_EQ(readHeader(file).result, 0);
        }
    }
}

// A frame header with Y = 0 leaves the height to a DNL segment after the first scan
// (ITU-T T.81, B.2.5).
Fixture zeroHeightUpToScan(unsigned char frameCode = BASELINE_FRAME, unsigned char components = 1) {
    // The file ends with the scan header. Callers add the scan data and whatever should close the
    // file.
    Fixture file;
    file.marker(START_OF_IMAGE).quantisationTable().huffmanTable();
    file.frame(frameCode, WIDTH, 0, components).scanHeader();
    return file;
}

Fixture& finishZeroHeight(Fixture& file) {
    // The two payload bytes are 0x01 and 0xE0. HEIGHT is a constant expression, so the braces
    // accept them without a cast.
    return file.segment(NUMBER_OF_LINES, { HEIGHT >> 8, HEIGHT & 0xFF }).marker(END_OF_IMAGE);
}

TEST(JpegHeader, FollowsAZeroHeightFileToItsEnd) {
    Fixture file = zeroHeightUpToScan();
    file.entropyData();
    // Success comes with a height of 0: the reader checks that the file is whole but does not
    // report the 480 lines given after the scan. A caller must be ready for that.
    expectSize(readHeader(finishZeroHeight(file)), WIDTH, 0);
}

TEST(JpegHeader, RefusesAZeroHeightFileWithoutHuffmanTable) {
    Fixture file;
    // Apart from the missing Huffman table this is the file that the test above accepts.
    file.marker(START_OF_IMAGE).quantisationTable().frame(BASELINE_FRAME, WIDTH, 0, 1);
    file.scanHeader().entropyData();
    EXPECT_EQ(readHeader(finishZeroHeight(file)).result, 0);
}

TEST(JpegHeader, RefusesAZeroHeightFileCutBeforeItsEnd) {
    Fixture file = zeroHeightUpToScan();
    // The line count is there, but without an end of image the file counts as cut off.
    file.entropyData().segment(NUMBER_OF_LINES, { HEIGHT >> 8, HEIGHT & 0xFF });
    EXPECT_EQ(readHeader(file).result, 0);
}

TEST(JpegHeader, RefusesAFileEndingRightAfterItsFirstScanHeader) {
    EXPECT_EQ(readHeader(zeroHeightUpToScan()).result, 0);
}

TEST(JpegHeader, RefusesAnEndOfImageBeforeAnyScan) {
    Fixture file;
    file.marker(START_OF_IMAGE).quantisationTable().huffmanTable();
    // The width is known by now, but with a height of 0 the file also needs a scan before its end.
    file.frame(BASELINE_FRAME, WIDTH, 0).marker(END_OF_IMAGE);
    EXPECT_EQ(readHeader(file).result, 0);
}

TEST(JpegHeader, TakesAFrameHeaderFoundInTheScan) {
    Fixture file;
    // No frame header comes before the scan, so the reader has to look for one behind the
    // entropy-coded data. Its height is not zero, and no end marker is needed after it.
    file.marker(START_OF_IMAGE).quantisationTable().huffmanTable().scanHeader().entropyData();
    file.frame(BASELINE_FRAME, WIDTH, HEIGHT);
    expectSize(readHeader(file), WIDTH, HEIGHT);
}

TEST(JpegHeader, RefusesASegmentRunningPastTheLoadedScan) {
    Fixture lengthCut = zeroHeightUpToScan();
    // The file ends after the first of the two length bytes.
    lengthCut.entropyData().marker(NUMBER_OF_LINES).raw({ 0x00 });
    Fixture payloadCut = zeroHeightUpToScan();
    // A length of 16 promises 14 payload bytes, and 2 are there.
    payloadCut.entropyData().segmentWithLength(NUMBER_OF_LINES, 16, { 0x01, 0xE0 });
    Fixture frameCut = zeroHeightUpToScan();
    // A length of 18 promises 16 payload bytes, one more than the 15 of a frame header with three
    // components.
    frameCut.entropyData().segmentWithLength(BASELINE_FRAME, 18, frameHeaderPayload(WIDTH, HEIGHT));
    for (const Fixture& file : { lengthCut, payloadCut, frameCut })
        EXPECT_EQ(readHeader(file).result, 0);
}

TEST(JpegHeader, RefusesAScanTooLargeToLoad) {
    Fixture tail;
    finishZeroHeight(tail);
    // The tail takes 8 bytes, so gap and tail together are MAX_SCAN_DATA_BYTES + 1, the smallest
    // amount over the limit. The zeros contain no marker, so the size is what gets the file
    // refused.
    const std::uint64_t gap = MAX_SCAN_DATA_BYTES - tail.bytes().size() + 1;
    GappedStream stream(zeroHeightUpToScan().bytes(), gap, tail.bytes());
    EXPECT_EQ(readFrom(stream).result, 0);
}

// One run of restart markers in a zero-height file, with the reader result it should lead to.
struct RestartCase {
    const char* name;
    unsigned char frameCode;
    unsigned char components;
    Bytes restartCodes;
    int expected;
};

void PrintTo(const RestartCase& test, std::ostream* out) {
    *out << test.name;
}

class RestartOrder : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartOrder, DecidesWhetherTheScanIsWhole) {
    const RestartCase& test = GetParam();
    Fixture file = zeroHeightUpToScan(test.frameCode, test.components);
    file.entropyData();
    // Data follows each restart marker, so the next marker has to be found by searching on through
    // the scan.
    for (const unsigned char code : test.restartCodes)
        file.marker(code).entropyData();
    EXPECT_EQ(readHeader(finishZeroHeight(file)).result, test.expected);
}

// Restart codes count from D0 to D7 and then begin again at D0. Leaving out D2 is an error after a
// baseline frame with one component, but is let through when the frame has no components or is
// progressive.
INSTANTIATE_TEST_SUITE_P(
    JpegHeader, RestartOrder,
    ::testing::Values(
        RestartCase { "InOrderAndRoundAgain",
                      BASELINE_FRAME,
                      1,
                      { 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD0 },
                      1 },
        RestartCase { "SkippedAfterBaseline", BASELINE_FRAME, 1, { 0xD0, 0xD1, 0xD3 }, 0 },
        RestartCase {
            "SkippedAfterBaselineWithoutComponents", BASELINE_FRAME, 0, { 0xD0, 0xD1, 0xD3 }, 1 },
        RestartCase { "SkippedAfterProgressive", PROGRESSIVE_FRAME, 3, { 0xD0, 0xD1, 0xD3 }, 1 }),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

// Real files from libjpeg-turbo.

Bytes encoded(int width, int height, const testing::JpegOptions& options) {
    const std::string bytes =
        testing::encodeJpeg(width, height, testing::patternPicture(1), options);
    return Bytes(bytes.begin(), bytes.end());
}

// An APP1 block the size of a camera's EXIF data, with a thumbnail of another size inside.
Bytes withMetadata(const Bytes& file) {
    Bytes payload { 'E', 'x', 'i', 'f', 0, 0 };
    const Bytes thumbnail = encoded(16, 8, {});
    payload.insert(payload.end(), thumbnail.begin(), thumbnail.end());
    // The padding of FF looks like fill bytes before a marker, and the thumbnail has a frame
    // header of its own for 16 x 8. The reader gets the right size only by skipping the whole
    // segment by its length.
    payload.resize(60000, 0xFF);
    Fixture inserted;
    inserted.segment(APP1, payload);
    // The first two bytes are the start of image marker, which has to stay in front, so the
    // segment goes in right behind it.
    Bytes result(file.begin(), file.begin() + 2);
    result.insert(result.end(), inserted.bytes().begin(), inserted.bytes().end());
    result.insert(result.end(), file.begin() + 2, file.end());
    return result;
}

enum class Metadata { None, Large };

struct RealFileCase {
    const char* name;
    int width;
    int height;
    testing::JpegOptions options;
    Metadata metadata { Metadata::None };
};

void PrintTo(const RealFileCase& test, std::ostream* out) {
    *out << test.name;
}

class RealFile : public ::testing::TestWithParam<RealFileCase> {};

TEST_P(RealFile, GivesItsSize) {
    const RealFileCase& test = GetParam();
    Bytes bytes = encoded(test.width, test.height, test.options);
    if (test.metadata == Metadata::Large)
        bytes = withMetadata(bytes);
    // Declared before the stream, so it is destroyed after it and the folder object outlives the
    // open file.
    testing::TempFolder folder;
    const std::string path =
        folder.writeFile("picture.jpg", std::string(bytes.begin(), bytes.end()));
    std::optional<FileStream> stream = FileStream::open(path);
    // A fatal check, because the stream is dereferenced next.
    ASSERT_TRUE(stream);
    expectSize(readFrom(*stream), test.width, test.height);
}

// These cover the coding modes and colour layouts of the encoder. Sizes such as 37 x 23, which are
// no multiple of 8, show that the size is reported as written and not rounded up to whole blocks.
INSTANTIATE_TEST_SUITE_P(
    JpegHeader, RealFile,
    ::testing::Values(RealFileCase { "Baseline", 64, 48, {} },
                      RealFileCase { "Progressive", 100, 75, { .progressive = true } },
                      RealFileCase { "Arithmetic", 37, 23, { .arithmetic = true } },
                      RealFileCase { "RestartMarkers", 80, 64, { .restartRows = 1 } },
                      RealFileCase {
                          "Grayscale", 50, 40, { .colour = testing::JpegColour::Grayscale } },
                      RealFileCase { "Cmyk", 48, 32, { .colour = testing::JpegColour::Cmyk } },
                      RealFileCase { "LargeMetadata", 640, 480, {}, Metadata::Large }),
    [](const ::testing::TestParamInfo<RealFileCase>& info) { return info.param.name; });

// Offset of the marker of the first frame header, found by walking the segments after SOI.
std::size_t frameHeaderOffset(const Bytes& file) {
    // Starts behind the two bytes of the start of image marker.
    std::size_t offset = 2;
    while (offset + 4 <= file.size()) {
        const unsigned char code = file[offset + 1];
        if (code >= 0xC0 && code <= 0xCF && code != HUFFMAN_TABLE)
            return offset;
        // The length counts itself but not the marker, hence the extra 2: a table segment of
        // length 67 moves the offset on by 69.
        offset += 2 + (file[offset + 2] << 8 | file[offset + 3]);
    }
    ADD_FAILURE() << "no frame header";
    return 0;
}

// The encoder's own entropy-coded data, with its stuffed bytes, restart markers and (when
// progressive) later scans and tables, walked to its end.
TEST(JpegHeader, FollowsARealZeroHeightFileToItsEnd) {
    for (const testing::JpegOptions& options :
         { testing::JpegOptions { .restartRows = 1 }, testing::JpegOptions { .progressive = true },
           testing::JpegOptions { .restartRows = 1, .colour = testing::JpegColour::Grayscale } }) {
        Bytes bytes = encoded(96, 64, options);
        const std::size_t frame = frameHeaderOffset(bytes);
        // Marker, length and precision take 5 bytes, so the height is in bytes 5 and 6 of the
        // frame header.
        bytes[frame + 5] = 0;
        bytes[frame + 6] = 0;
        // Goes in before the last two bytes, the end of image marker. The length 4 covers itself
        // and the line count, 0 and 64, which matches the height just removed.
        bytes.insert(bytes.end() - 2, { 0xFF, NUMBER_OF_LINES, 0, 4, 0, 64 });
        MemoryStream stream(bytes);
        // As with the built files, the reader accepts the file and leaves the height at 0.
        expectSize(readFrom(stream), 96, 0);
    }
}

} // namespace
} // namespace varnock
