#pragma once

#include "search/compare_images.h"
#include "search/sample_buffer.h"
#include "search/search_context.h"

#include <cstddef>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace varnock {

// A file's bytes read whole, and the file as it was when they were read.
struct FileBytes {
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    FileStamp stamp;
};

// Larger files are decoded from their path, without being held in memory.
inline constexpr std::uint64_t MAX_SHARED_FILE_BYTES = 256ull << 20;

// The file's bytes, when the context's decoder decodes by content and the file is the catalogued
// one and small enough; none otherwise, and then the file is decoded from its path.
std::optional<FileBytes> readWholeFile(const CatalogFile& file, const SearchContext& context);

// Pictures for the fast walk's full tests. A file whose bytes equal those of a picture decoded
// lately takes that picture rather than being decoded again. load may be called from several
// threads at once; it never reads the job's recycled files, which are the caller's to check.
class PictureLoader final {
public:
    PictureLoader(const SearchContext& context, std::size_t keptPictures)
        : m_context(context), m_keptPictures(keptPictures) {}

    // As loadBitmapFile gives the file's picture, apart from the recycled check; no bitmap where
    // it gives none. read is what readWholeFile gave for the file.
    FullTestPicture load(const CatalogFile& file, std::optional<FileBytes> read);

private:
    struct Decoded {
        std::shared_ptr<const std::vector<unsigned char>> bytes;
        std::shared_future<std::shared_ptr<const Bitmap>> bitmap;
    };

    // The memory of pictures nobody holds any more, lent to the next decodes. It lives as long
    // as a picture does, and the last pair found outlives the loader.
    struct SpareBitmaps {
        std::mutex mutex;
        std::vector<Bitmap> bitmaps;
    };

    FullTestPicture loadFromPath(const CatalogFile& file) const;
    std::shared_ptr<const Bitmap> share(std::optional<Bitmap> bitmap) const;
    Bitmap takeSpare() const;

    const SearchContext& m_context;
    std::size_t m_keptPictures;
    std::mutex m_mutex;
    std::deque<Decoded> m_recent; // most recent first
    std::shared_ptr<SpareBitmaps> m_spares { std::make_shared<SpareBitmaps>() };
};

} // namespace varnock
