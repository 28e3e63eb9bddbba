/*
 * Turns a catalogued file into the colour bytes at its grid positions, either from the whole
 * picture or from just the grid's rows. Both ways end in gatherSamples, differing only in how a
 * grid row is found in the bitmap, and both refuse files already recycled or replaced since the
 * catalogue was made.
 */
#include "search/sample_buffer.h"

namespace varnock {

namespace {

// Row index y of the grid's rows is picture row rowOf(y).
template <class RowOf>
std::unique_ptr<SampleBuffer> gatherSamples(const Bitmap& bitmap, const SampleGrid& grid,
                                            const FileStamp& source, RowOf rowOf) {
    auto samples = std::make_unique<SampleBuffer>();
    samples->source = source;
    samples->bytes.reserve(3 * static_cast<std::size_t>(grid.sampleCount));
    int rowIndex = 0;
    for (int y = grid.startY; y < grid.endY; y += grid.stepY, ++rowIndex) {
        for (int x = grid.startX; x < grid.endX; x += grid.stepX) {
            // With startY 1 and stepY 3 the loop visits picture rows 1, 4, 7; a whole picture is
            // read at those rows, a rows-only bitmap at 0, 1, 2. Columns are picture columns in
            // both cases.
            const unsigned char* pixel = bitmap.pixel(x, rowOf(y, rowIndex));
            samples->bytes.insert(samples->bytes.end(), pixel, pixel + 3);
        }
    }
    return samples;
}

} // namespace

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
    // The file may have been rewritten with another size since it got its key, and the grid's
    // positions could then lie outside the bitmap.
    if (bitmap.width != keyWidth(key) || bitmap.height != keyHeight(key))
        return nullptr;
    return gatherSamples(bitmap, grid, decoded->stamp, [](int y, int) { return y; });
}

std::unique_ptr<SampleBuffer> buildSampleBufferFromRows(const CatalogFile& file, SizeKey key,
                                                        const SampleGrid& grid,
                                                        const SearchContext& context) {
    // A zero width or height gives none, matching the empty pictures that loadBitmapFile turns
    // away.
    if (context.removedFiles.contains(file.identity) || keyWidth(key) == 0 || keyHeight(key) == 0)
        return nullptr;
    const std::vector<int> rows = sampledRows(grid);
    const auto decoded = context.decoder->decodeRows(
        file.path, { keyWidth(key), keyHeight(key), rows, &context.decodeMemory() });
    if (!decoded || decoded->stamp.identity != file.identity)
        return nullptr;
    return samplesOfRows(decoded->rows, grid, decoded->stamp);
}

// Must step exactly as the row loop of gatherSamples does, since the n-th row listed here is read
// back there as rowIndex n.
std::vector<int> sampledRows(const SampleGrid& grid) {
    std::vector<int> rows;
    for (int y = grid.startY; y < grid.endY; y += grid.stepY)
        rows.push_back(y);
    return rows;
}

std::unique_ptr<SampleBuffer> samplesOfRows(const Bitmap& rows, const SampleGrid& grid,
                                            const FileStamp& source) {
    return gatherSamples(rows, grid, source, [](int, int rowIndex) { return rowIndex; });
}

} // namespace varnock
