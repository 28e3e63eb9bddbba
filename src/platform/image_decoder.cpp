#include "image_decoder.h"

#include <cstring>

namespace varnock {

std::optional<DecodedRows> ImageDecoder::decodeRows(const std::string& path,
                                                    const RowRequest& request) const {
    auto decoded = decodeFile(path);
    if (!decoded)
        return std::nullopt;
    const Bitmap& picture = decoded->bitmap;
    if (picture.width != request.width || picture.height != request.height)
        return std::nullopt;
    auto rows = Bitmap::tryAllocate(picture.width, static_cast<int>(request.rows.size()));
    if (!rows)
        return std::nullopt;
    for (std::size_t index = 0; index < request.rows.size(); ++index)
        std::memcpy(rows->row(static_cast<int>(index)), picture.pixel(0, request.rows[index]),
                    rows->stride);
    return DecodedRows { std::move(*rows), decoded->stamp };
}

std::optional<Bitmap> ImageDecoder::decodeBytes(std::span<const unsigned char>, Bitmap) const {
    return std::nullopt;
}

} // namespace varnock
