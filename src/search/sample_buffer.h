#pragma once

#include "platform/file_system.h"
#include "search/sample_grid.h"
#include "search/search_context.h"
#include "search/size_key.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace varnock {

// Blue, green, red of each grid position, rows outer, columns inner.
struct SampleBuffer {
    std::vector<unsigned char> bytes;
    // The file as it was when these samples were decoded from it.
    FileStamp source;
};

// A catalogued file: its path and which file on disk the catalogue saw there.
struct CatalogFile {
    std::string path;
    FileIdentity identity;
    FileIdentity folder; // the folder it was found in
};

// Decodes a catalogued file. None when it cannot be decoded, when it was recycled during this
// job, or when the path no longer leads to the file that was catalogued.
std::optional<DecodedFile> loadBitmapFile(const CatalogFile& file, const SearchContext& context);

// The file's samples, from its whole picture; none when it cannot be decoded or is not of the
// key's size.
std::unique_ptr<SampleBuffer> buildSampleBuffer(const CatalogFile& file, SizeKey key,
                                                const SampleGrid& grid,
                                                const SearchContext& context);

// The same samples, and none for the same files, decoding only the grid's rows: the fast walk's.
std::unique_ptr<SampleBuffer> buildSampleBufferFromRows(const CatalogFile& file, SizeKey key,
                                                        const SampleGrid& grid,
                                                        const SearchContext& context);

// The grid's rows, top to bottom.
std::vector<int> sampledRows(const SampleGrid& grid);

// The samples of a picture of which only the grid's rows are at hand, in sampledRows order.
std::unique_ptr<SampleBuffer> samplesOfRows(const Bitmap& rows, const SampleGrid& grid,
                                            const FileStamp& source);

} // namespace varnock
