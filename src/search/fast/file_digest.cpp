/*
 * Detects byte-identical files in two steps: a 128-bit XXH3 digest narrows the candidates, then a
 * side-by-side read settles it. Both steps read in fixed pieces, so memory does not grow with file
 * size. The stamp kept in the digest ties them together, since the comparison refuses a file whose
 * stamp has changed.
 */
#include "search/fast/file_digest.h"

#include "platform/byte_stream.h"

#include <algorithm>
#include <array>
#include <memory>
#include <xxhash.h>

namespace varnock {

namespace {

constexpr std::size_t PIECE_BYTES = 64 << 10;

struct HashStateDeleter {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

std::optional<FileStream> openAsSeen(const CatalogFile& file, const FileStamp& seen) {
    auto stream = FileStream::open(file.path);
    if (!stream || stream->stamp() != seen)
        return std::nullopt;
    return stream;
}

} // namespace

std::optional<FileDigest> digestFile(const CatalogFile& file) {
    auto stream = FileStream::open(file.path);
    // Identity alone has to match the catalogue; size and the rest are taken from the stamp as it
    // is now.
    if (!stream || stream->stamp().identity != file.identity)
        return std::nullopt;
    const std::unique_ptr<XXH3_state_t, HashStateDeleter> state(XXH3_createState());
    if (!state || XXH3_128bits_reset(state.get()) == XXH_ERROR)
        return std::nullopt;
    auto piece = std::make_unique<std::array<unsigned char, PIECE_BYTES>>();
    std::uint64_t total = 0;
    while (const std::size_t count = stream->read(*piece)) {
        XXH3_128bits_update(state.get(), piece->data(), count);
        total += count;
    }
    // A file that shrank or grew while it was read is not the file its stamp describes.
    if (total != stream->stamp().size)
        return std::nullopt;
    const XXH128_hash_t hash = XXH3_128bits_digest(state.get());
    return FileDigest { hash.low64, hash.high64, stream->stamp() };
}

bool sameBytes(const CatalogFile& fileA, const FileDigest& digestA, const CatalogFile& fileB,
               const FileDigest& digestB) {
    // Equal digests include equal sizes, so the size check at the end covers both files.
    if (!digestA.sameContentAs(digestB))
        return false;
    auto streamA = openAsSeen(fileA, digestA.stamp);
    auto streamB = openAsSeen(fileB, digestB.stamp);
    if (!streamA || !streamB)
        return false;
    auto pieceA = std::make_unique<std::array<unsigned char, PIECE_BYTES>>();
    auto pieceB = std::make_unique<std::array<unsigned char, PIECE_BYTES>>();
    std::uint64_t total = 0;
    for (;;) {
        const std::size_t countA = streamA->read(*pieceA);
        const std::size_t countB = streamB->read(*pieceB);
        // Counts go first, so bytes left over from an earlier piece are not compared.
        if (countA != countB ||
            !std::equal(pieceA->begin(), pieceA->begin() + static_cast<std::ptrdiff_t>(countA),
                        pieceB->begin()))
            return false;
        // Both streams gave nothing more. A file of 100000 bytes gives 65536, 34464, then 0; a
        // total short of the stamp's size means reading stopped early.
        if (countA == 0)
            return total == digestA.stamp.size;
        total += countA;
    }
}

} // namespace varnock
