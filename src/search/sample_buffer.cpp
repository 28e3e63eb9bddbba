#include "search/sample_buffer.h"

namespace varnock {

std::optional<DecodedFile> loadBitmapFile(const CatalogFile& file, const SearchContext& context) {
    if (context.removedFiles.contains(file.identity))
        return std::nullopt;
    auto decoded = context.decoder->decodeFile(file.path);
    // Another file put in place of the catalogued one since the scan is not the file we know.
    if (!decoded || decoded->stamp.identity != file.identity)
        return std::nullopt;
    if (decoded->bitmap.width == 0 || decoded->bitmap.height == 0)
        return std::nullopt;
    return decoded;
}

std::unique_ptr<SampleBuffer> buildSampleBuffer(const CatalogFile& file, SizeKey key,
                                                const SampleGrid& grid,
                                                const SearchContext& context) {
    const auto decoded = loadBitmapFile(file, context);
    if (!decoded)
        return nullptr;
    const Bitmap& bitmap = decoded->bitmap;
    if (bitmap.width != keyWidth(key) || bitmap.height != keyHeight(key))
        return nullptr;
    auto samples = std::make_unique<SampleBuffer>();
    samples->bytes.reserve(3 * static_cast<std::size_t>(grid.sampleCount));
    for (int y = grid.startY; y < grid.endY; y += grid.stepY) {
        for (int x = grid.startX; x < grid.endX; x += grid.stepX) {
            const unsigned char* pixel = bitmap.pixel(x, y);
            samples->bytes.insert(samples->bytes.end(), pixel, pixel + 3);
        }
    }
    return samples;
}

} // namespace varnock
