#pragma once

#include "bitmap.h"
#include "file_system.h"
#include "memory_gate.h"
#include "picture_rows.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace varnock {

struct DecodedFile {
    Bitmap bitmap;
    FileStamp stamp; // the file as it was when it was decoded
};

// Some rows of a picture whose size is known beforehand.
struct RowRequest {
    int width { 0 };
    int height { 0 };
    std::span<const int> rows; // ascending, each below height
    // Where given, the decoder's own buffers are held through it: a decode waits until they fit.
    MemoryGate* memory { nullptr };
};

struct DecodedRows {
    Bitmap rows; // the picture's full width, one row for each row asked for, in that order
    FileStamp stamp;
};

// Turns a file into pixels. The search reaches pixels only through this, so tests can hand it
// exact values.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // None when the file cannot be opened or decoded, or is too large to decode safely.
    virtual std::optional<DecodedFile> decodeFile(const std::string& path) const = 0;

    // The rows asked for, with exactly the pixels decodeFile gives them; none where decodeFile
    // gives none or a picture of another size. This default decodes the whole picture.
    virtual std::optional<DecodedRows> decodeRows(const std::string& path,
                                                  const RowRequest& request) const;

    // True when the pixels depend on the file's bytes alone, so that two files with equal bytes
    // decode alike. Such a decoder also decodes bytes the caller has read, which lets the search
    // decode a byte copy once for both files. The defaults decode nothing. A spare bitmap of the
    // picture's size lends its memory to the picture, which saves the system handing out fresh
    // pages for every picture.
    virtual bool decodesByContent() const { return false; }
    virtual std::optional<Bitmap> decodeBytes(std::span<const unsigned char> bytes,
                                              Bitmap spare = {}) const;
    // The picture decodeBytes gives, row by row, with exactly its pixels; none where its header
    // already shows that decodeBytes gives none. The bytes must outlive the rows. This default
    // decodes the whole picture with decodeBytes at once.
    virtual std::unique_ptr<PictureRows> openRows(std::span<const unsigned char> bytes) const;
};

struct DecodeLimits {
    std::uint64_t maxPixels { 150'000'000 };   // 150 megapixels: 600 MB decoded
    std::uint64_t maxFileBytes { 1ull << 30 }; // larger files are not read at all
    // libjpeg's own buffers beside the bitmap; a progressive file keeps all its coefficients,
    // 2 bytes a sample, until the last scan.
    std::uint64_t maxWorkingBytes { 1ull << 30 };
    // A progressive file may repeat scans without end, each one a pass over the whole picture.
    // Encoders write a dozen or so (libjpeg's scripts, and its tools, stop at 100), so a file with
    // more is refused as damaged as soon as the scan past the limit begins.
    int maxScans { MAX_ENCODER_SCANS };

    static constexpr int MAX_ENCODER_SCANS = 100;
};

// libjpeg-turbo. A file with corrupt or missing entropy-coded data is refused rather than shown
// with the gaps filled in, so that a damaged file is never taken for a copy of a sound one.
class JpegDecoder final : public ImageDecoder {
public:
    explicit JpegDecoder(DecodeLimits limits = {}) : m_limits(limits) {}
    std::optional<DecodedFile> decodeFile(const std::string& path) const override;
    // Skips the rows between those asked for; their entropy-coded data is still read through to
    // the end of the picture, so a damaged file is refused here as decodeFile refuses it.
    std::optional<DecodedRows> decodeRows(const std::string& path,
                                          const RowRequest& request) const override;
    bool decodesByContent() const override { return true; }
    std::optional<Bitmap> decodeBytes(std::span<const unsigned char> bytes,
                                      Bitmap spare = {}) const override;
    // Holds only libjpeg's own buffers: a few rows of blocks, or a progressive file's every
    // coefficient.
    std::unique_ptr<PictureRows> openRows(std::span<const unsigned char> bytes) const override;

private:
    DecodeLimits m_limits;
};

} // namespace varnock
