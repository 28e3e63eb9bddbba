#pragma once

#include "jpeg_writer.h"
#include "platform/image_decoder.h"

#include <map>
#include <mutex>
#include <string>

namespace varnock::testing {

// Hands out exact pixels for the paths it knows; the files themselves only need to exist.
class FakeDecoder final : public ImageDecoder {
public:
    void setPicture(const std::string& path, int width, int height, PixelFunction pixels);
    void forget(const std::string& path);
    std::optional<DecodedFile> decodeFile(const std::string& path) const override;
    int decodeCount() const;

private:
    struct Picture {
        int width;
        int height;
        PixelFunction pixels;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Picture> m_pictures;
    mutable int m_decodes { 0 };
};

// A file whose header gives width × height (start of image and a baseline frame header) and
// nothing else, for use with FakeDecoder.
std::string headerOnlyJpeg(int width, int height);

} // namespace varnock::testing
