#include "byte_stream.h"
#include "image_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <vector>

namespace varnock {

namespace {

struct ErrorManager {
    jpeg_error_mgr base {};
    std::jmp_buf jump {};
    bool dataDamaged { false };
};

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

// Owns a libjpeg decompressor for the length of one decode.
struct Decompressor {
    jpeg_decompress_struct info {};
    ErrorManager errors {};

    Decompressor() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = exitOnError;
        errors.base.emit_message = noteMessage;
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

std::optional<std::vector<unsigned char>> readWholeFile(FileStream& stream, std::uint64_t limit) {
    const auto size = stream.size();
    if (!size || *size == 0 || *size > limit)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(*size));
    if (stream.read(bytes) != bytes.size())
        return std::nullopt;
    return bytes;
}

void convertCmykRow(const unsigned char* cmyk, unsigned char* bgrx, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgrx += 4) {
        // Adobe writes CMYK inverted; plain CMYK is the ink amount.
        const unsigned c = inverted ? cmyk[0] : 255u - cmyk[0];
        const unsigned m = inverted ? cmyk[1] : 255u - cmyk[1];
        const unsigned y = inverted ? cmyk[2] : 255u - cmyk[2];
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        bgrx[0] = static_cast<unsigned char>(y * k / 255);
        bgrx[1] = static_cast<unsigned char>(m * k / 255);
        bgrx[2] = static_cast<unsigned char>(c * k / 255);
        bgrx[3] = 0;
    }
}

// Runs the decode proper. Kept apart from anything with a destructor, because libjpeg leaves
// through longjmp.
bool decodeInto(Decompressor& decompressor, const std::vector<unsigned char>& bytes,
                const DecodeLimits& limits, Bitmap& bitmap, std::vector<unsigned char>& cmykRow) {
    auto& info = decompressor.info;
    if (setjmp(decompressor.errors.jump))
        return false;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    const std::uint64_t pixels = static_cast<std::uint64_t>(info.image_width) * info.image_height;
    if (pixels == 0 || pixels > limits.maxPixels)
        return false;
    info.mem->max_memory_to_use = static_cast<long>(limits.maxPixels * 8);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    bitmap =
        Bitmap::allocate(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    if (cmyk)
        cmykRow.resize(4 * static_cast<std::size_t>(info.output_width));
    while (info.output_scanline < info.output_height) {
        unsigned char* target = bitmap.row(static_cast<int>(info.output_scanline));
        JSAMPROW row = cmyk ? cmykRow.data() : target;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
        if (cmyk)
            convertCmykRow(cmykRow.data(), target, bitmap.width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    return !decompressor.errors.dataDamaged;
}

} // namespace

std::optional<DecodedFile> JpegDecoder::decodeFile(const std::string& path) const {
    auto stream = FileStream::open(path);
    if (!stream)
        return std::nullopt;
    const auto bytes = readWholeFile(*stream, m_limits.maxFileBytes);
    if (!bytes)
        return std::nullopt;
    Decompressor decompressor;
    Bitmap bitmap;
    std::vector<unsigned char> cmykRow;
    if (!decodeInto(decompressor, *bytes, m_limits, bitmap, cmykRow))
        return std::nullopt;
    return DecodedFile { std::move(bitmap), stream->stamp() };
}

} // namespace varnock
