/*
 * Serves bitmaps computed from pixel functions that tests register by path, and builds a minimal
 * JPEG header to go with them. A decode succeeds only if the path is registered and statPath also
 * finds the file, whose stamp goes into the result. One mutex guards the pictures and the counter.
 */
#include "fake_decoder.h"

#include "platform/jpeg_markers.h"

namespace varnock::testing {

void FakeDecoder::setPicture(const std::string& path, int width, int height, PixelFunction pixels) {
    std::lock_guard lock(m_mutex);
    m_pictures[path] = Picture { width, height, std::move(pixels) };
}

void FakeDecoder::forget(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_pictures.erase(path);
}

int FakeDecoder::decodeCount() const {
    std::lock_guard lock(m_mutex);
    return m_decodes;
}

std::optional<DecodedFile> FakeDecoder::decodeFile(const std::string& path) const {
    // The lock is held while the pixel function runs, so that function must not call back into
    // this decoder.
    std::lock_guard lock(m_mutex);
    // Counted before the lookup, so failed decodes are included.
    ++m_decodes;
    const auto found = m_pictures.find(path);
    const auto stamp = statPath(path);
    if (found == m_pictures.end() || !stamp)
        return std::nullopt;
    const Picture& picture = found->second;
    Bitmap bitmap = Bitmap::allocate(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        unsigned char* row = bitmap.row(y);
        for (int x = 0; x < picture.width; ++x) {
            const Colour colour = picture.pixels(x, y);
            row[4 * x + 0] = colour.blue;
            row[4 * x + 1] = colour.green;
            row[4 * x + 2] = colour.red;
            row[4 * x + 3] = 0;
        }
    }
    return DecodedFile { std::move(bitmap), *stamp };
}

std::string headerOnlyJpeg(int width, int height) {
    // Keeps the low eight bits; with the shifts below, a width of 1000 is written as 3 and 232,
    // high byte first.
    const auto byte = [](int value) { return static_cast<char>(value & 0xFF); };
    // The 11 is the segment length: its own two bytes and the nine after them.
    return std::string { byte(MARKER_PREFIX),
                         byte(START_OF_IMAGE),
                         byte(MARKER_PREFIX),
                         byte(BASELINE_FRAME),
                         0,
                         11,
                         8,
                         byte(height >> 8),
                         byte(height),
                         byte(width >> 8),
                         byte(width),
                         1,
                         1,
                         0x11,
                         0 };
}

} // namespace varnock::testing
