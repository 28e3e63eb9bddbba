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

// The file's bytes, when the context's decoder decodes by content and the file is the catalogued
// one and at most one byte for each pixel of key; none otherwise, and then the file is decoded
// from its path. Photographs are far smaller than that, and a file padded beyond it is not held,
// so that the bytes held stay a quarter of the pictures decoded from them.
std::optional<FileBytes> readWholeFile(const CatalogFile& file, SizeKey key,
                                       const SearchContext& context);

// Pictures for the fast walk's full tests. A file whose bytes equal those of a picture decoded
// lately takes that picture rather than being decoded again. Its methods may be called from
// several threads at once; it never reads the job's recycled files, which are the caller's to
// check.
//
// A full test claims both its pictures first, decodes the ones it claimed first, and only then
// waits for the others. Nobody waits while holding a decode others wait for, so tests that share
// pictures run side by side without deadlock.
class PictureLoader final {
public:
    using SharedBitmap = std::shared_ptr<const Bitmap>;

    // One file's picture as one full test holds it.
    class Claim final {
    public:
        Claim() = default;

    private:
        friend class PictureLoader;
        const CatalogFile* m_file { nullptr };
        std::optional<FileBytes> m_read;
        std::shared_future<SharedBitmap> m_bitmap;
        // Present while the decode is this claim's to do.
        std::unique_ptr<std::promise<SharedBitmap>> m_decode;
        // A file decoded from its path, with the file as it was then.
        std::optional<FullTestPicture> m_fromPath;
    };

    PictureLoader(const SearchContext& context, std::size_t keptPictures)
        : m_context(context), m_keptPictures(keptPictures) {}

    // read is what readWholeFile gave for the file; the file outlives the claim.
    Claim claim(const CatalogFile& file, std::optional<FileBytes> read);
    // Decodes the picture if the claim is the first of its bytes.
    void decodeClaimed(Claim& claim) const;
    // As loadBitmapFile gives the file's picture, apart from the recycled check; no bitmap where
    // it gives none. Waits for whoever decodes it: call decodeClaimed for every claim first.
    FullTestPicture picture(Claim& claim) const;

private:
    struct Decoded {
        std::shared_ptr<const std::vector<unsigned char>> bytes;
        std::shared_future<SharedBitmap> bitmap;
    };

    // The memory of pictures nobody holds any more, lent to the next decodes. It lives as long
    // as a picture does, and the last pair found outlives the loader.
    struct SpareBitmaps {
        std::mutex mutex;
        std::vector<Bitmap> bitmaps;
    };

    FullTestPicture loadFromPath(const CatalogFile& file) const;
    SharedBitmap share(std::optional<Bitmap> bitmap) const;
    Bitmap takeSpare() const;

    const SearchContext& m_context;
    std::size_t m_keptPictures;
    std::mutex m_mutex;
    std::deque<Decoded> m_recent; // most recent first
    std::shared_ptr<SpareBitmaps> m_spares { std::make_shared<SpareBitmaps>() };
};

} // namespace varnock
