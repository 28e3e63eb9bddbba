/*
 * Supplies the base decoder's fallbacks, which build everything on a whole decode. decodeRows
 * picks rows out of what decodeFile gives, while openRows wraps what decodeBytes gives. Since
 * decodeBytes gives none here, openRows gives null until a decoder overrides decodeBytes.
 */
#include "image_decoder.h"

#include <cstring>

namespace varnock {

std::optional<DecodedRows> ImageDecoder::decodeRows(const std::string& path,
                                                    const RowRequest& request) const {
    auto decoded = decodeFile(path);
    if (!decoded)
        return std::nullopt;
    const Bitmap& picture = decoded->bitmap;
    // The requested rows are only known to lie below request.height, so a picture of another size
    // must be refused before they index into it.
    if (picture.width != request.width || picture.height != request.height)
        return std::nullopt;
    auto rows = Bitmap::tryAllocate(picture.width, static_cast<int>(request.rows.size()));
    if (!rows)
        return std::nullopt;
    // Rows are packed in request order: for rows 2 and 5, picture row 2 becomes row 0 and row 5
    // becomes row 1.
    for (std::size_t index = 0; index < request.rows.size(); ++index)
        std::memcpy(rows->row(static_cast<int>(index)), picture.pixel(0, request.rows[index]),
                    rows->stride);
    return DecodedRows { std::move(*rows), decoded->stamp };
}

std::optional<Bitmap> ImageDecoder::decodeBytes(std::span<const unsigned char>, Bitmap) const {
    return std::nullopt;
}

namespace {

class WholePictureRows final : public PictureRows {
public:
    explicit WholePictureRows(Bitmap picture) : m_picture(std::move(picture)) {}

    int width() const override { return m_picture.width; }
    int height() const override { return m_picture.height; }
    // Held from the start.
    std::uint64_t workingBytes() const override {
        return m_picture.stride * static_cast<std::uint64_t>(m_picture.height);
    }
    // Nothing checks the end here; the caller's limit of height() calls keeps m_next inside the
    // picture.
    const unsigned char* nextRow() override { return m_picture.pixel(0, m_next++); }
    // The picture exists only because decodeBytes already succeeded, so no later damage can turn
    // up.
    bool decodedWhole() override { return true; }

private:
    Bitmap m_picture;
    int m_next { 0 };
};

} // namespace

std::unique_ptr<PictureRows> ImageDecoder::openRows(std::span<const unsigned char> bytes) const {
    auto picture = decodeBytes(bytes);
    if (!picture)
        return nullptr;
    return std::make_unique<WholePictureRows>(std::move(*picture));
}

} // namespace varnock
