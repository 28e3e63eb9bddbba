#pragma once

#include "bitmap.h"
#include "file_system.h"

#include <cstdint>
#include <optional>
#include <string>

namespace varnock {

struct DecodedFile {
    Bitmap bitmap;
    FileStamp stamp; // the file as it was when it was decoded
};

// Turns a file into pixels. The search reaches pixels only through this, so tests can hand it
// exact values.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // None when the file cannot be opened or decoded, or is too large to decode safely.
    virtual std::optional<DecodedFile> decodeFile(const std::string& path) const = 0;
};

struct DecodeLimits {
    std::uint64_t maxPixels { 150'000'000 };   // 150 megapixels: 600 MB decoded
    std::uint64_t maxFileBytes { 1ull << 30 }; // larger files are not read at all
    // libjpeg's own buffers beside the bitmap; a progressive file keeps all its coefficients,
    // 2 bytes a sample, until the last scan.
    std::uint64_t maxWorkingBytes { 1ull << 30 };
    // A progressive file may repeat scans without end, each one a pass over the whole picture.
    int maxScans { 500 };
};

// libjpeg-turbo. A file with corrupt or missing entropy-coded data is refused rather than shown
// with the gaps filled in, so that a damaged file is never taken for a copy of a sound one.
class JpegDecoder final : public ImageDecoder {
public:
    explicit JpegDecoder(DecodeLimits limits = {}) : m_limits(limits) {}
    std::optional<DecodedFile> decodeFile(const std::string& path) const override;

private:
    DecodeLimits m_limits;
};

} // namespace varnock
