#include "search/jpeg_header.h"

#include "platform/jpeg_markers.h"

#include <array>
#include <cassert>
#include <new>
#include <optional>
#include <span>

namespace varnock {
namespace {

// Ordinary frame headers (8 + 3 Nf bytes) fit, so only a freak one costs an allocation.
constexpr std::size_t SEGMENT_BUFFER_BYTES = 1024;
// The length field itself, then P, Y, X and Nf: the fields taken from a frame header.
constexpr std::size_t LENGTH_FIELD_BYTES = 2;
constexpr std::size_t FRAME_FIELD_BYTES = 6;

enum class MarkerKind {
    FrameHeader,
    Restart,
    StartOfImage,
    EndOfImage,
    RestartInterval,
    PassedOver,
};

MarkerKind kindOf(unsigned char code) {
    if (code >= FIRST_FRAME_CODE && code <= LAST_FRAME_CODE && code != HUFFMAN_TABLE &&
        code != JPEG_EXTENSION && code != ARITHMETIC_CONDITIONING)
        return MarkerKind::FrameHeader;
    if (code >= FIRST_RESTART && code <= LAST_RESTART)
        return MarkerKind::Restart;
    if (code == START_OF_IMAGE)
        return MarkerKind::StartOfImage;
    if (code == END_OF_IMAGE)
        return MarkerKind::EndOfImage;
    if (code == RESTART_INTERVAL)
        return MarkerKind::RestartInterval;
    return MarkerKind::PassedOver;
}

struct ReaderState {
    ByteStream& file;
    JpegHeaderInfo& info;
    bool sawStart { false };
    bool sawQuantTable { false };
    bool sawHuffmanTable { false };
    bool sawFrame { false };
    // Set at the first start of scan; from then on markers are sought in info.scanData.
    bool inScan { false };
    unsigned componentCount { 0 };
    unsigned char expectedRestart { FIRST_RESTART };
    std::size_t scanCursor { 0 };
    std::array<unsigned char, SEGMENT_BUFFER_BYTES> segmentBuffer {};

    std::size_t scanBytesLeft() const { return info.scanData.size() - scanCursor; }
};

// Allocation failure is an answer about this file, not a reason to unwind the whole search.
bool allocate(std::vector<unsigned char>& block, std::uint64_t bytes) {
    try {
        block.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Before the first scan every segment must be followed at once by the next marker.
std::optional<unsigned char> findMarkerInFile(ByteStream& file) {
    if (file.readByte() != MARKER_PREFIX)
        return std::nullopt;
    int code = file.readByte();
    while (code == MARKER_PREFIX)
        code = file.readByte();
    if (code < 0)
        return std::nullopt;
    return static_cast<unsigned char>(code);
}

// Entropy-coded data holds 0xFF only as 0xFF 0x00 (ITU-T T.81, B.1.1.5), so any other pair is
// a marker.
std::optional<unsigned char> findMarkerInScan(ReaderState& state) {
    const std::vector<unsigned char>& data = state.info.scanData;
    while (state.scanCursor < data.size()) {
        if (data[state.scanCursor++] != MARKER_PREFIX)
            continue;
        while (state.scanCursor < data.size() && data[state.scanCursor] == MARKER_PREFIX)
            ++state.scanCursor;
        if (state.scanCursor == data.size())
            return std::nullopt;
        const unsigned char code = data[state.scanCursor++];
        if (code != STUFFED_ZERO)
            return code;
    }
    return std::nullopt;
}

std::optional<unsigned char> findMarker(ReaderState& state) {
    if (state.inScan)
        return findMarkerInScan(state);
    return findMarkerInFile(state.file);
}

// Reads a segment's length field and returns the number of payload bytes after it.
std::optional<std::size_t> readPayloadLength(ReaderState& state) {
    unsigned high = 0;
    unsigned low = 0;
    if (state.inScan) {
        if (state.scanBytesLeft() < LENGTH_FIELD_BYTES)
            return std::nullopt;
        high = state.info.scanData[state.scanCursor++];
        low = state.info.scanData[state.scanCursor++];
    } else {
        const int first = state.file.readByte();
        const int second = state.file.readByte();
        if (first < 0 || second < 0)
            return std::nullopt;
        high = static_cast<unsigned>(first);
        low = static_cast<unsigned>(second);
    }
    const std::size_t length = high << 8 | low;
    if (length < LENGTH_FIELD_BYTES)
        return std::nullopt;
    return length - LENGTH_FIELD_BYTES;
}

// Skips a payload without reading it: the file's size is asked first so that a segment claiming
// more than the file holds fails here rather than at some later read.
bool passPayload(ReaderState& state, std::size_t payloadBytes) {
    if (state.inScan) {
        if (payloadBytes > state.scanBytesLeft())
            return false;
        state.scanCursor += payloadBytes;
        return true;
    }
    const std::optional<std::uint64_t> position = state.file.position();
    const std::optional<std::uint64_t> size = state.file.size();
    if (!position || !size || *position + payloadBytes > *size)
        return false;
    return state.file.seek(*position + payloadBytes);
}

// Returns the payload, read into the fixed buffer or, when it is longer, into heapBlock, which
// the caller owns; in scan mode the payload is the loaded bytes themselves.
std::optional<std::span<const unsigned char>>
loadPayload(ReaderState& state, std::size_t payloadBytes, std::vector<unsigned char>& heapBlock) {
    if (state.inScan) {
        if (payloadBytes > state.scanBytesLeft())
            return std::nullopt;
        const std::span<const unsigned char> payload(state.info.scanData.data() + state.scanCursor,
                                                     payloadBytes);
        state.scanCursor += payloadBytes;
        return payload;
    }
    std::span<unsigned char> target(state.segmentBuffer);
    if (payloadBytes + LENGTH_FIELD_BYTES > SEGMENT_BUFFER_BYTES) {
        if (!allocate(heapBlock, payloadBytes))
            return std::nullopt;
        target = heapBlock;
    }
    target = target.first(payloadBytes);
    if (state.file.read(target) != payloadBytes)
        return std::nullopt;
    return target;
}

// A header too short to hold its fields is refused rather than read past its end.
bool applyFrameHeader(ReaderState& state, unsigned char code,
                      std::span<const unsigned char> payload) {
    if (payload.size() < FRAME_FIELD_BYTES)
        return false;
    state.info.height = static_cast<std::uint16_t>(payload[1] << 8 | payload[2]);
    state.info.width = static_cast<std::uint16_t>(payload[3] << 8 | payload[4]);
    state.sawFrame = true;
    if (code == BASELINE_FRAME)
        state.componentCount = payload[5];
    return true;
}

bool handleBufferedSegment(ReaderState& state, unsigned char code) {
    const std::optional<std::size_t> payloadBytes = readPayloadLength(state);
    if (!payloadBytes)
        return false;
    std::vector<unsigned char> heapBlock; // released when the segment has been handled
    const std::optional<std::span<const unsigned char>> payload =
        loadPayload(state, *payloadBytes, heapBlock);
    if (!payload)
        return false;
    // The restart interval is read only to keep to the segment layout; its value is not needed.
    if (kindOf(code) != MarkerKind::FrameHeader)
        return true;
    return applyFrameHeader(state, code, *payload);
}

// Loads the rest of the file so that the entropy-coded data can be walked in memory. A later
// scan finds everything loaded already.
bool startScan(ReaderState& state) {
    if (state.inScan)
        return true;
    state.inScan = true;
    const std::optional<std::uint64_t> position = state.file.position();
    const std::optional<std::uint64_t> size = state.file.size();
    if (!position || !size)
        return false;
    // Nothing after the scan header leaves an empty block, in which no marker is found.
    if (*size <= *position)
        return true;
    const std::uint64_t remainder = *size - *position;
    if (remainder > MAX_SCAN_DATA_BYTES || !allocate(state.info.scanData, remainder))
        return false;
    return state.file.read(state.info.scanData) == remainder;
}

bool handlePassedOverSegment(ReaderState& state, unsigned char code) {
    const std::optional<std::size_t> payloadBytes = readPayloadLength(state);
    if (!payloadBytes || !passPayload(state, *payloadBytes))
        return false;
    if (code == HUFFMAN_TABLE)
        state.sawHuffmanTable = true;
    if (code == QUANTISATION_TABLE)
        state.sawQuantTable = true;
    if (code == START_OF_SCAN)
        return startScan(state);
    return true;
}

// Restart markers count 0 to 7 and round again (ITU-T T.81, table B.1). Only a baseline frame with
// components makes a marker out of order fatal.
bool handleRestart(ReaderState& state, unsigned char code) {
    if (code == state.expectedRestart) {
        state.expectedRestart =
            code == LAST_RESTART ? FIRST_RESTART : static_cast<unsigned char>(code + 1);
        return true;
    }
    return state.componentCount == 0;
}

// A zero dimension is only trusted for a file that proves itself whole up to its end.
bool completeAtEnd(const ReaderState& state) {
    return state.sawStart && state.sawQuantTable && state.sawHuffmanTable && state.sawFrame &&
           state.inScan;
}

bool handleMarker(ReaderState& state, unsigned char code) {
    switch (kindOf(code)) {
    case MarkerKind::FrameHeader:
    case MarkerKind::RestartInterval:
        return handleBufferedSegment(state, code);
    case MarkerKind::Restart:
        return handleRestart(state, code);
    case MarkerKind::StartOfImage:
        state.sawStart = true;
        return true;
    case MarkerKind::PassedOver:
        return handlePassedOverSegment(state, code);
    case MarkerKind::EndOfImage:
        break;
    }
    assert(false && "end of image is answered by the caller");
    return false;
}

} // namespace

int readJpegHeader(ByteStream& file, JpegHeaderInfo& info) {
    ReaderState state { .file = file, .info = info };
    while (true) {
        const std::optional<unsigned char> code = findMarker(state);
        if (!code)
            return 0;
        if (kindOf(*code) == MarkerKind::EndOfImage)
            return completeAtEnd(state) ? 1 : 0;
        if (!handleMarker(state, *code))
            return 0;
        if (info.width != 0 && info.height != 0)
            return 1;
    }
}

} // namespace varnock
