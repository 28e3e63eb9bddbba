/*
 * Loads pictures so that files with identical bytes can share one decoded bitmap. readWholeFile
 * supplies the bytes, or nothing when the file must be decoded from its path. load looks for equal
 * bytes among the recent pictures and decodes only when it finds none. The recent list and the
 * pool of spare bitmaps each have their own mutex.
 */
#include "search/picture_loader.h"

#include "platform/byte_stream.h"

#include <cstring>

namespace varnock {

namespace {

// Spare pictures' memory kept at most; more would only hold memory the budget gave elsewhere.
constexpr std::size_t MOST_SPARE_BITMAPS = 4;

bool equalBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::optional<FileBytes> readWholeFile(const CatalogFile& file, const SearchContext& context) {
    if (!context.decoder->decodesByContent())
        return std::nullopt;
    auto stream = FileStream::open(file.path);
    // The identity comes from the opened stream, so a path that now leads to another file is
    // refused.
    if (!stream || stream->stamp().identity != file.identity)
        return std::nullopt;
    const std::uint64_t size = stream->stamp().size;
    if (size == 0 || size > MAX_SHARED_FILE_BYTES)
        return std::nullopt;
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(size));
    // A file that shrank while it was read is decoded from its path like any other.
    if (stream->read(*bytes) != bytes->size())
        return std::nullopt;
    return FileBytes { std::move(bytes), stream->stamp() };
}

// loadBitmapFile refuses a picture of no pixels.
std::shared_ptr<const Bitmap> PictureLoader::share(std::optional<Bitmap> bitmap) const {
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0)
        return nullptr;
    // Held weakly, so a picture may outlive the pool; its memory is then simply freed.
    const std::weak_ptr<SpareBitmaps> spares = m_spares;
    return std::shared_ptr<const Bitmap>(
        new Bitmap(std::move(*bitmap)), [spares](const Bitmap* done) {
            std::unique_ptr<Bitmap> picture(const_cast<Bitmap*>(done)); // made above, not const
            const auto pool = spares.lock();
            if (!pool)
                return;
            std::lock_guard lock(pool->mutex);
            if (pool->bitmaps.size() < MOST_SPARE_BITMAPS)
                pool->bitmaps.push_back(std::move(*picture));
        });
}

Bitmap PictureLoader::takeSpare() const {
    std::lock_guard lock(m_spares->mutex);
    if (m_spares->bitmaps.empty())
        return {};
    Bitmap spare = std::move(m_spares->bitmaps.back());
    m_spares->bitmaps.pop_back();
    return spare;
}

FullTestPicture PictureLoader::loadFromPath(const CatalogFile& file) const {
    auto decoded = m_context.decoder->decodeFile(file.path);
    if (!decoded || decoded->stamp.identity != file.identity)
        return {};
    // Without bytes there is nothing to match, so this picture never enters the recent list.
    return FullTestPicture { share(std::move(decoded->bitmap)), decoded->stamp, nullptr };
}

FullTestPicture PictureLoader::load(const CatalogFile& file, std::optional<FileBytes> read) {
    if (!read)
        return loadFromPath(file);
    std::promise<std::shared_ptr<const Bitmap>> promise;
    std::shared_future<std::shared_ptr<const Bitmap>> bitmap;
    bool decodeHere = false;
    {
        // Search and insertion share one lock, or two threads with equal bytes could both miss and
        // both decode. The decoding itself runs after the lock is released.
        std::lock_guard lock(m_mutex);
        for (const Decoded& recent : m_recent) {
            if (equalBytes(*recent.bytes, *read->bytes)) {
                // Taking over the earlier buffer lets go of this duplicate copy.
                read->bytes = recent.bytes;
                bitmap = recent.bitmap;
                break;
            }
        }
        if (!bitmap.valid()) {
            bitmap = promise.get_future().share();
            decodeHere = true;
            // The future is listed before its picture exists, so a thread with equal bytes waits
            // for it in get().
            m_recent.push_front(Decoded { read->bytes, bitmap });
            // Dropping the oldest entry does not disturb threads still waiting, as each holds its
            // own shared_future.
            if (m_recent.size() > m_keptPictures)
                m_recent.pop_back();
        }
    }
    if (decodeHere) {
        try {
            // A decode that yields nothing is stored as a null picture, which equal bytes also
            // receive while the entry lasts.
            promise.set_value(share(m_context.decoder->decodeBytes(*read->bytes, takeSpare())));
        } catch (...) {
            // Whoever shares the picture sees the same failure.
            promise.set_exception(std::current_exception());
            throw;
        }
    }
    // The stamp is this file's own, even when the bitmap was decoded for another.
    return FullTestPicture { bitmap.get(), read->stamp, read->bytes };
}

} // namespace varnock
