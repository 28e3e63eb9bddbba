#include "byte_stream.h"
#include "image_decoder.h"
#include "jpeg_markers.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace varnock {

namespace {

// libjpeg asks for more data in pieces of this size; large enough that a file takes few reads.
constexpr std::size_t SOURCE_BUFFER_BYTES = 64 * 1024;

struct ErrorManager {
    jpeg_error_mgr base {};
    std::jmp_buf jump {};
    bool dataDamaged { false };
};

// Feeds libjpeg from a stream, so that a file is never held in memory whole and a file that is
// not a JPEG at all is refused after its first bytes.
struct StreamSource {
    jpeg_source_mgr base {};
    ByteStream* stream { nullptr };
    unsigned char buffer[SOURCE_BUFFER_BYTES] {};
};

struct ScanLimit {
    jpeg_progress_mgr base {};
    int maxScans { 0 };
};

// Owns a libjpeg decompressor and what it reads from for the length of one decode. libjpeg
// itself is set up inside the guarded calls below, so that even a failure while setting it up is
// caught; destroying a decompressor that was never set up is harmless, as it is zero-filled.
struct Decompressor {
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    StreamSource source {};
    ScanLimit scanLimit {};

    Decompressor() = default;
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

enum class CmykStorage { Plain, Inverted };

[[noreturn]] void exitOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

void noteMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    // Level -1 is a warning about the data itself. Stray bytes between segments are harmless;
    // anything else means the picture would be partly invented.
    if (level < 0 && info->err->msg_code != JWRN_EXTRANEOUS_DATA)
        errors->dataDamaged = true;
}

void startSource(j_decompress_ptr) {}

void endSource(j_decompress_ptr) {}

// Data that ends before the picture does is marked as libjpeg's own file source marks it: a
// warning, which makes the file count as damaged, and an end-of-image marker to stop at.
boolean fillSource(j_decompress_ptr info) {
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    std::size_t count = source->stream->read(source->buffer);
    if (count == 0) {
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = MARKER_PREFIX;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = count;
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count) {
    if (count <= 0)
        return;
    jpeg_source_mgr& source = *info->src;
    while (static_cast<unsigned long>(count) > source.bytes_in_buffer) {
        count -= static_cast<long>(source.bytes_in_buffer);
        fillSource(info);
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void limitScans(j_common_ptr info) {
    const auto* limit = reinterpret_cast<const ScanLimit*>(info->progress);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > limit->maxScans)
        info->err->error_exit(info);
}

// Turns the CMYK samples libjpeg wrote into a row into blue, green, red and 255, in place.
void convertCmykRow(unsigned char* row, int width, CmykStorage storage) {
    for (int x = 0; x < width; ++x, row += 4) {
        // Adobe stores 255 minus the ink; plain CMYK stores the ink. Either way each colour is
        // what its own ink and the black ink leave of the paper.
        unsigned paper[4];
        for (int channel = 0; channel < 4; ++channel)
            paper[channel] = storage == CmykStorage::Inverted ? row[channel] : 255u - row[channel];
        row[0] = static_cast<unsigned char>(paper[2] * paper[3] / 255);
        row[1] = static_cast<unsigned char>(paper[1] * paper[3] / 255);
        row[2] = static_cast<unsigned char>(paper[0] * paper[3] / 255);
        row[3] = 255;
    }
}

// readHeader and readPixels hold nothing with a destructor, because libjpeg leaves them through
// longjmp; each arms the jump for its own calls.

// Sets the decompressor up and reads the header, refusing a picture beyond the pixel limit.
bool openHeader(Decompressor& decompressor, ByteStream& stream, const DecodeLimits& limits) {
    auto& info = decompressor.info;
    info.err = jpeg_std_error(&decompressor.errors.base);
    decompressor.errors.base.error_exit = exitOnError;
    decompressor.errors.base.emit_message = noteMessage;
    if (setjmp(decompressor.errors.jump))
        return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use =
        static_cast<long>(std::min<std::uint64_t>(limits.maxWorkingBytes, LONG_MAX));

    decompressor.source.stream = &stream;
    decompressor.source.base.init_source = startSource;
    decompressor.source.base.fill_input_buffer = fillSource;
    decompressor.source.base.skip_input_data = skipSource;
    decompressor.source.base.resync_to_restart = jpeg_resync_to_restart;
    decompressor.source.base.term_source = endSource;
    info.src = &decompressor.source.base;

    decompressor.scanLimit.maxScans = limits.maxScans;
    decompressor.scanLimit.base.progress_monitor = limitScans;
    info.progress = &decompressor.scanLimit.base;

    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    const std::uint64_t pixels = static_cast<std::uint64_t>(info.image_width) * info.image_height;
    return pixels > 0 && pixels <= limits.maxPixels;
}

// Reads everything up to the first row of pixels; for a progressive file that is all its scans.
bool startPixels(Decompressor& decompressor) {
    auto& info = decompressor.info;
    if (setjmp(decompressor.errors.jump))
        return false;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    return !decompressor.errors.dataDamaged && info.output_components == 4;
}

bool readHeader(Decompressor& decompressor, ByteStream& stream, const DecodeLimits& limits) {
    return openHeader(decompressor, stream, limits) && startPixels(decompressor);
}

// What libjpeg holds beside the caller's rows: a progressive file every coefficient, two bytes
// each, in blocks padded to whole MCUs; another a few rows of MCUs for each component.
std::uint64_t libjpegBytes(const jpeg_decompress_struct& info) {
    std::uint64_t bytes = 0;
    for (int index = 0; index < info.num_components; ++index) {
        const jpeg_component_info& component = info.comp_info[index];
        const auto roundUp = [](std::uint64_t value, std::uint64_t step) {
            return step > 0 ? (value + step - 1) / step * step : value;
        };
        const std::uint64_t blocksWide =
            roundUp(component.width_in_blocks, static_cast<std::uint64_t>(component.h_samp_factor));
        const std::uint64_t blockRows =
            info.progressive_mode ? roundUp(component.height_in_blocks,
                                            static_cast<std::uint64_t>(component.v_samp_factor))
                                  : 4 * static_cast<std::uint64_t>(info.max_v_samp_factor);
        bytes += blocksWide * blockRows * DCTSIZE2 * sizeof(JCOEF);
    }
    return bytes;
}

// Apart from readRow so that nothing of the caller's lives across the jump.
bool readScanline(Decompressor& decompressor, JSAMPROW target) {
    if (setjmp(decompressor.errors.jump))
        return false;
    return jpeg_read_scanlines(&decompressor.info, &target, 1) == 1;
}

// The next row into row, which holds the picture's width.
bool readRow(Decompressor& decompressor, unsigned char* row) {
    const auto& info = decompressor.info;
    if (!readScanline(decompressor, row))
        return false;
    // Refused in the end anyway: a few bytes can claim a vast picture, and the rest of it would
    // be invented row by row, at the cost of the time and memory of a real one.
    if (decompressor.errors.dataDamaged)
        return false;
    if (info.out_color_space == JCS_CMYK)
        convertCmykRow(row, static_cast<int>(info.output_width),
                       info.saw_Adobe_marker ? CmykStorage::Inverted : CmykStorage::Plain);
    return true;
}

// Reads the data after the last row, where damage still refuses the picture.
bool finishPixels(Decompressor& decompressor) {
    if (setjmp(decompressor.errors.jump))
        return false;
    jpeg_finish_decompress(&decompressor.info);
    return !decompressor.errors.dataDamaged;
}

bool readPixels(Decompressor& decompressor, Bitmap& bitmap) {
    auto& info = decompressor.info;
    while (info.output_scanline < info.output_height) {
        if (!readRow(decompressor, bitmap.row(static_cast<int>(info.output_scanline))))
            return false;
    }
    return finishPixels(decompressor);
}

// Decodes the rows asked for into rows and passes over the others. Every skip starts on a row
// group boundary: libjpeg-turbo 2.1 can hand out a stale row after a skip from inside a row group
// (its issue 915). The picture's last row group is read rather than skipped, because a skip to the
// bottom would stop reading the entropy-coded data, and damage there would go unnoticed.
// scratch holds one row of the picture's width.
bool readChosenRows(Decompressor& decompressor, Bitmap& rows, std::span<const int> wanted,
                    unsigned char* scratch) {
    auto& info = decompressor.info;
    if (setjmp(decompressor.errors.jump))
        return false;
    const JDIMENSION group = static_cast<JDIMENSION>(std::max(info.max_v_samp_factor, 1));
    const JDIMENSION lastGroup = (info.output_height - 1) - (info.output_height - 1) % group;
    std::size_t next = 0;
    while (info.output_scanline < info.output_height) {
        const JDIMENSION line = info.output_scanline;
        if (line % group == 0) {
            const JDIMENSION target = next < wanted.size()
                                          ? static_cast<JDIMENSION>(wanted[next]) -
                                                static_cast<JDIMENSION>(wanted[next]) % group
                                          : lastGroup;
            if (target > line) {
                jpeg_skip_scanlines(&info, target - line);
                if (decompressor.errors.dataDamaged)
                    return false;
                continue;
            }
        }
        const bool keep = next < wanted.size() && static_cast<JDIMENSION>(wanted[next]) == line;
        JSAMPROW row = keep ? rows.row(static_cast<int>(next)) : scratch;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
        if (decompressor.errors.dataDamaged)
            return false;
        if (!keep)
            continue;
        if (info.out_color_space == JCS_CMYK)
            convertCmykRow(row, rows.width,
                           info.saw_Adobe_marker ? CmykStorage::Inverted : CmykStorage::Plain);
        ++next;
    }
    jpeg_finish_decompress(&info);
    return !decompressor.errors.dataDamaged && next == wanted.size();
}

std::optional<Bitmap> decodeWhole(ByteStream& stream, const DecodeLimits& limits,
                                  Bitmap spare = {}) {
    Decompressor decompressor;
    if (!readHeader(decompressor, stream, limits))
        return std::nullopt;
    const auto width = static_cast<int>(decompressor.info.output_width);
    const auto height = static_cast<int>(decompressor.info.output_height);
    const bool spareFits = spare.pixels && spare.width == width && spare.height == height &&
                           spare.stride == 4 * static_cast<std::size_t>(width);
    auto bitmap =
        spareFits ? std::optional<Bitmap>(std::move(spare)) : Bitmap::tryAllocate(width, height);
    if (!bitmap)
        return std::nullopt;
    if (!readPixels(decompressor, *bitmap))
        return std::nullopt;
    return bitmap;
}

std::optional<Bitmap> decodeChosenRows(ByteStream& stream, const DecodeLimits& limits,
                                       const RowRequest& request) {
    Decompressor decompressor;
    if (!openHeader(decompressor, stream, limits))
        return std::nullopt;
    const auto& info = decompressor.info;
    if (static_cast<int>(info.image_width) != request.width ||
        static_cast<int>(info.image_height) != request.height)
        return std::nullopt;
    const MemoryGate::Pass held =
        request.memory ? request.memory->enter(libjpegBytes(info)) : MemoryGate::Pass {};
    if (!startPixels(decompressor))
        return std::nullopt;
    auto rows = Bitmap::tryAllocate(request.width, static_cast<int>(request.rows.size()));
    auto scratch = Bitmap::tryAllocate(request.width, 1);
    if (!rows || !scratch)
        return std::nullopt;
    if (!readChosenRows(decompressor, *rows, request.rows, scratch->row(0)))
        return std::nullopt;
    return rows;
}

// Bytes in memory decoded a row at a time, as decodeWhole decodes them.
class JpegRows final : public PictureRows {
public:
    explicit JpegRows(std::span<const unsigned char> bytes) : m_stream(bytes) {}

    // Reads the header; false where decodeWhole would stop there.
    bool open(const DecodeLimits& limits) { return openHeader(m_decompressor, m_stream, limits); }

    int width() const override { return static_cast<int>(m_decompressor.info.image_width); }
    int height() const override { return static_cast<int>(m_decompressor.info.image_height); }
    std::uint64_t workingBytes() const override { return libjpegBytes(m_decompressor.info); }

    const unsigned char* nextRow() override {
        if (m_failed)
            return nullptr;
        if (!m_row) {
            m_failed = !startPixels(m_decompressor);
            // One pixel more, for the row to start off its buffer's alignment.
            if (!m_failed)
                m_row =
                    Bitmap::tryAllocate(static_cast<int>(m_decompressor.info.output_width) + 1, 1);
            m_failed = !m_row;
        }
        // After a failure libjpeg is left where it jumped from, and is never called again.
        m_failed = m_failed || !readRow(m_decompressor, rowStart());
        return m_failed ? nullptr : rowStart();
    }

    bool decodedWhole() override {
        return !m_failed && m_row &&
               m_decompressor.info.output_scanline == m_decompressor.info.output_height &&
               finishPixels(m_decompressor);
    }

private:
    // libjpeg-turbo's SIMD colour conversion writes an aligned row with non-temporal stores,
    // which leave it in memory rather than in the cache, where the comparison is about to read it.
    unsigned char* rowStart() { return m_row->row(0) + 4; }

    MemoryStream m_stream;
    Decompressor m_decompressor;
    std::optional<Bitmap> m_row; // present once the rows have begun
    bool m_failed { false };
};

bool withinFileLimit(std::uint64_t bytes, const DecodeLimits& limits) {
    return bytes > 0 && bytes <= limits.maxFileBytes;
}

std::optional<FileStream> openWithinLimits(const std::string& path, const DecodeLimits& limits) {
    auto stream = FileStream::open(path);
    if (!stream || !withinFileLimit(stream->stamp().size, limits))
        return std::nullopt;
    return stream;
}

} // namespace

std::optional<DecodedFile> JpegDecoder::decodeFile(const std::string& path) const {
    auto stream = openWithinLimits(path, m_limits);
    if (!stream)
        return std::nullopt;
    auto bitmap = decodeWhole(*stream, m_limits);
    if (!bitmap)
        return std::nullopt;
    return DecodedFile { std::move(*bitmap), stream->stamp() };
}

std::optional<DecodedRows> JpegDecoder::decodeRows(const std::string& path,
                                                   const RowRequest& request) const {
    auto stream = openWithinLimits(path, m_limits);
    if (!stream)
        return std::nullopt;
    auto rows = decodeChosenRows(*stream, m_limits, request);
    if (!rows)
        return std::nullopt;
    return DecodedRows { std::move(*rows), stream->stamp() };
}

std::optional<Bitmap> JpegDecoder::decodeBytes(std::span<const unsigned char> bytes,
                                               Bitmap spare) const {
    if (!withinFileLimit(bytes.size(), m_limits))
        return std::nullopt;
    MemoryStream stream(bytes);
    return decodeWhole(stream, m_limits, std::move(spare));
}

std::unique_ptr<PictureRows> JpegDecoder::openRows(std::span<const unsigned char> bytes) const {
    if (!withinFileLimit(bytes.size(), m_limits))
        return nullptr;
    auto rows = std::make_unique<JpegRows>(bytes);
    if (!rows->open(m_limits))
        return nullptr;
    return rows;
}

} // namespace varnock
