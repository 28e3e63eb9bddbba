#include "search/fast/prebuild_samples.h"

#include "search/fast/decode_budget.h"
#include "search/fast/picture_loader.h"
#include "search/fast/worker_pool.h"

#include <algorithm>
#include <map>

namespace varnock {

namespace {

struct Content {
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    std::unique_ptr<SampleBuffer> samples; // none when these bytes give no samples
};

// The samples of another file of the same bytes, as taken from this one.
std::unique_ptr<SampleBuffer> copyOf(const std::unique_ptr<SampleBuffer>& samples,
                                     const FileStamp& source) {
    if (!samples)
        return nullptr;
    auto copy = std::make_unique<SampleBuffer>(*samples);
    copy->source = source;
    return copy;
}

// Files of one size: each distinct set of bytes is decoded once.
void buildSameSizeFiles(ImageCatalog& catalog, const std::vector<std::size_t>& positions,
                        SizeKey key, const SampleGrid& grid, const std::vector<int>& rows) {
    const SearchContext& context = *catalog.context;
    std::vector<Content> contents;
    for (const std::size_t position : positions) {
        const CatalogFile file = catalog.fileAt(position);
        if (context.removedFiles.contains(file.identity))
            continue;
        const auto read = readWholeFile(file, context);
        if (!read) {
            catalog.samples[position] = buildSampleBufferFromRows(file, key, grid, context);
            continue;
        }
        const auto known = std::find_if(contents.begin(), contents.end(),
                                        [&](const Content& c) { return *c.bytes == *read->bytes; });
        if (known != contents.end()) {
            catalog.samples[position] = copyOf(known->samples, read->stamp);
            continue;
        }
        Content content { read->bytes, nullptr };
        if (auto decoded = context.decoder->decodeRowsOfBytes(
                *read->bytes, { keyWidth(key), keyHeight(key), rows }))
            content.samples = samplesOfRows(*decoded, grid, read->stamp);
        catalog.samples[position] = copyOf(content.samples, read->stamp);
        contents.push_back(std::move(content));
    }
}

} // namespace

std::vector<std::size_t> prebuildSamples(ImageCatalog& catalog, std::size_t first, std::size_t last,
                                         SizeKey key, const SampleGrid& grid) {
    const SearchContext& context = *catalog.context;
    std::vector<std::size_t> empty;
    for (std::size_t position = first; position < last; ++position) {
        if (!catalog.samples[position])
            empty.push_back(position);
    }
    if (keyWidth(key) == 0 || keyHeight(key) == 0)
        return {};
    // Byte copies share a file size; only files whose size another file has are read whole.
    std::vector<std::vector<std::size_t>> groups;
    if (context.decoder->decodesByContent()) {
        std::vector<std::uint64_t> sizes(empty.size(), 0);
        context.workers().forEach(empty.size(), [&](std::size_t index) {
            if (const auto stamp = statPath(catalog.pathAt(empty[index])))
                sizes[index] = stamp->size;
        });
        std::map<std::uint64_t, std::vector<std::size_t>> bySize;
        for (std::size_t index = 0; index < empty.size(); ++index)
            bySize[sizes[index]].push_back(empty[index]);
        for (auto& [size, positions] : bySize) {
            if (size != 0 && positions.size() > 1) {
                groups.push_back(std::move(positions));
                continue;
            }
            for (const std::size_t position : positions)
                groups.push_back({ position });
        }
    } else {
        for (const std::size_t position : empty)
            groups.push_back({ position });
    }
    const std::vector<int> rows = sampledRows(grid);
    // A decode of the grid's rows holds little beside the decoder's own buffers.
    const std::size_t decodesAtOnce = fitInBudget(key, WORKING_BYTES_PER_PIXEL);
    context.workers().forEach(
        groups.size(),
        [&](std::size_t index) {
            const auto& group = groups[index];
            if (group.size() == 1) {
                catalog.samples[group.front()] =
                    buildSampleBufferFromRows(catalog.fileAt(group.front()), key, grid, context);
                return;
            }
            buildSameSizeFiles(catalog, group, key, grid, rows);
        },
        decodesAtOnce);
    std::vector<std::size_t> filled;
    for (const std::size_t position : empty) {
        if (catalog.samples[position])
            filled.push_back(position);
    }
    return filled;
}

} // namespace varnock
