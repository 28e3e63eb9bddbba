#include "search/fast/prebuild_samples.h"

#include "search/fast/file_digest.h"
#include "search/fast/worker_pool.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace varnock {

namespace {

// An empty position and its file as it was first looked at.
struct Wanted {
    std::size_t position { 0 };
    CatalogFile file;
    std::optional<FileStamp> seen;
    std::optional<FileDigest> digest; // for files whose byte size another file has
    const Wanted* source { nullptr }; // a file of the same digest that is decoded instead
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

// A failure is remembered when the file did not change while it was decoded.
std::unique_ptr<SampleBuffer> buildOnce(const Wanted& wanted, SizeKey key, const SampleGrid& grid,
                                        SearchContext& context) {
    auto samples = buildSampleBufferFromRows(wanted.file, key, grid, context);
    if (!samples && wanted.seen && wanted.seen->identity == wanted.file.identity &&
        !context.removedFiles.contains(wanted.file.identity) &&
        statPath(wanted.file.path).valueOrNone() == wanted.seen)
        context.failedSamples.insert(*wanted.seen, key);
    return samples;
}

// A copy takes what its source's bytes gave, as long as both files are still as their digests
// saw them.
bool takeFromSource(ImageCatalog& catalog, const Wanted& copy, SizeKey key) {
    SearchContext& context = *catalog.context;
    const Wanted& source = *copy.source;
    const auto& samples = catalog.samples[source.position];
    const bool known = samples ? samples->source == source.digest->stamp
                               : context.failedSamples.contains(source.digest->stamp, key);
    if (!known || !sameBytes(copy.file, *copy.digest, source.file, *source.digest))
        return false;
    catalog.samples[copy.position] = copyOf(samples, copy.digest->stamp);
    if (!samples)
        context.failedSamples.insert(copy.digest->stamp, key);
    return true;
}

// Files whose byte size another file has are digested; of each digest one file is decoded.
void findCopies(std::vector<Wanted>& wanted, SearchContext& context) {
    std::map<std::uint64_t, std::vector<Wanted*>> bySize;
    for (Wanted& file : wanted) {
        if (file.seen && file.seen->size != 0)
            bySize[file.seen->size].push_back(&file);
    }
    std::vector<Wanted*> digested;
    for (auto& [size, files] : bySize) {
        if (files.size() > 1)
            digested.insert(digested.end(), files.begin(), files.end());
    }
    context.workers().forEach(digested.size(), [&](std::size_t index) {
        digested[index]->digest = digestFile(digested[index]->file);
    });
    std::map<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>, const Wanted*> sources;
    for (Wanted* file : digested) {
        if (!file->digest)
            continue;
        const auto [known, inserted] = sources.try_emplace(
            { file->digest->stamp.size, file->digest->low, file->digest->high }, file);
        if (!inserted)
            file->source = known->second;
    }
}

} // namespace

PrebuiltSamples prebuildSamples(ImageCatalog& catalog, std::size_t first, std::size_t last,
                                SizeKey key, const SampleGrid& grid) {
    SearchContext& context = *catalog.context;
    PrebuiltSamples result;
    if (keyWidth(key) == 0 || keyHeight(key) == 0)
        return result;
    std::vector<Wanted> wanted;
    for (std::size_t position = first; position < last; ++position) {
        if (!catalog.samples[position])
            wanted.push_back(Wanted { position, {}, {}, {}, nullptr });
    }
    context.workers().forEach(wanted.size(), [&](std::size_t index) {
        Wanted& file = wanted[index];
        file.file = catalog.fileAt(file.position);
        file.seen = statPath(file.file.path).valueOrNone();
    });
    // Recycled files and files that failed before, unchanged since, give none again.
    std::erase_if(wanted, [&](const Wanted& file) {
        const bool none = context.removedFiles.contains(file.file.identity) ||
                          (file.seen && context.failedSamples.contains(*file.seen, key));
        if (none)
            result.failed.push_back(file.position);
        return none;
    });
    // Byte copies share a byte size; equal bytes decode to equal pixels.
    if (context.decoder->decodesByContent())
        findCopies(wanted, context);
    std::vector<const Wanted*> decoded;
    std::vector<const Wanted*> copies;
    for (const Wanted& file : wanted)
        (file.source ? copies : decoded).push_back(&file);
    // A decode of the grid's rows holds little beside the decoder's own buffers, which the
    // context's gate bounds.
    context.workers().forEach(decoded.size(), [&](std::size_t index) {
        catalog.samples[decoded[index]->position] = buildOnce(*decoded[index], key, grid, context);
    });
    context.workers().forEach(copies.size(), [&](std::size_t index) {
        const Wanted& copy = *copies[index];
        if (!takeFromSource(catalog, copy, key))
            catalog.samples[copy.position] = buildOnce(copy, key, grid, context);
    });
    for (const Wanted& file : wanted)
        (catalog.samples[file.position] ? result.filled : result.failed).push_back(file.position);
    std::sort(result.filled.begin(), result.filled.end());
    std::sort(result.failed.begin(), result.failed.end());
    return result;
}

} // namespace varnock
