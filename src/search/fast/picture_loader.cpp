#include "search/fast/picture_loader.h"

#include "platform/byte_stream.h"
#include "search/fast/decode_budget.h"

#include <algorithm>

namespace varnock {

namespace {

// Spare pictures' memory kept at most, beside the budget's; pictures larger than the bytes are
// never kept, so that whatever their size the spares add a fixed margin.
constexpr std::size_t MOST_SPARE_BITMAPS = 4;
constexpr std::uint64_t MOST_SPARE_BYTES = 192ull << 20;

std::uint64_t bytesOf(const Bitmap& bitmap) {
    return bitmap.stride * static_cast<std::uint64_t>(bitmap.height);
}

} // namespace

std::optional<FileBytes> readWholeFile(const CatalogFile& file, SizeKey key,
                                       const SearchContext& context) {
    if (!context.decoder->decodesByContent())
        return std::nullopt;
    auto stream = FileStream::open(file.path);
    if (!stream || stream->stamp().identity != file.identity)
        return std::nullopt;
    const std::uint64_t size = stream->stamp().size;
    if (size == 0 || size > READ_BYTES_PER_PIXEL * pixelsOf(key))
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
    const std::weak_ptr<SpareBitmaps> spares = m_spares;
    return std::shared_ptr<const Bitmap>(
        new Bitmap(std::move(*bitmap)), [spares](const Bitmap* done) {
            std::unique_ptr<Bitmap> picture(const_cast<Bitmap*>(done)); // made above, not const
            const auto pool = spares.lock();
            if (!pool)
                return;
            std::lock_guard lock(pool->mutex);
            std::uint64_t kept = bytesOf(*picture);
            for (const Bitmap& spare : pool->bitmaps)
                kept += bytesOf(spare);
            if (pool->bitmaps.size() < MOST_SPARE_BITMAPS && kept <= MOST_SPARE_BYTES)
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
    return FullTestPicture { share(std::move(decoded->bitmap)), decoded->stamp, nullptr };
}

PictureLoader::Claim PictureLoader::claim(const CatalogFile& file, std::optional<FileBytes> read) {
    Claim claim;
    claim.m_file = &file;
    claim.m_read = std::move(read);
    if (!claim.m_read)
        return claim;
    std::lock_guard lock(m_mutex);
    for (auto recent = m_recent.begin(); recent != m_recent.end(); ++recent) {
        if (*recent->bytes == *claim.m_read->bytes) {
            claim.m_read->bytes = recent->bytes;
            claim.m_bitmap = recent->bitmap;
            // Taken again, it moves to the front: the test's other picture then pushes out an
            // older one rather than this, which the test holds anyway.
            std::rotate(m_recent.begin(), recent, std::next(recent));
            return claim;
        }
    }
    claim.m_decode = std::make_unique<std::promise<SharedBitmap>>();
    claim.m_bitmap = claim.m_decode->get_future().share();
    m_recent.push_front(Decoded { claim.m_read->bytes, claim.m_bitmap });
    if (m_recent.size() > m_keptPictures)
        m_recent.pop_back();
    return claim;
}

void PictureLoader::decodeClaimed(Claim& claim) const {
    if (!claim.m_read) {
        if (!claim.m_fromPath)
            claim.m_fromPath = loadFromPath(*claim.m_file);
        return;
    }
    if (!claim.m_decode)
        return;
    const auto decode = std::move(claim.m_decode);
    try {
        decode->set_value(share(m_context.decoder->decodeBytes(*claim.m_read->bytes, takeSpare())));
    } catch (...) {
        // Whoever shares the picture sees the same failure.
        decode->set_exception(std::current_exception());
        throw;
    }
}

FullTestPicture PictureLoader::picture(Claim& claim) const {
    decodeClaimed(claim);
    if (claim.m_fromPath)
        return *claim.m_fromPath;
    return FullTestPicture { claim.m_bitmap.get(), claim.m_read->stamp, claim.m_read->bytes };
}

} // namespace varnock
