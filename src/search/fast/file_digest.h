#pragma once

#include "search/sample_buffer.h"

#include <cstdint>
#include <optional>

namespace varnock {

// A file's content digest, and the file as it was when it was read.
struct FileDigest {
    std::uint64_t low { 0 };
    std::uint64_t high { 0 };
    FileStamp stamp;
    bool sameContentAs(const FileDigest& other) const {
        return low == other.low && high == other.high && stamp.size == other.stamp.size;
    }
};

// The digest of the catalogued file, read in pieces; none when the path leads to another file or
// the file cannot be read to its end.
std::optional<FileDigest> digestFile(const CatalogFile& file);

// Whether two files, each still as its digest saw it, hold the same bytes; read side by side in
// pieces, so that it holds little whatever their size.
bool sameBytes(const CatalogFile& fileA, const FileDigest& digestA, const CatalogFile& fileB,
               const FileDigest& digestB);

} // namespace varnock
