#pragma once

#include <cstdint>

namespace varnock {

// A picture handed out one row at a time, top to bottom, so that nobody holds it whole.
class PictureRows {
public:
    virtual ~PictureRows() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // What decoding holds beside the caller's data once the first row is asked for.
    virtual std::uint64_t workingBytes() const = 0;
    // The next row, four bytes a pixel as a whole decode lays them out, valid until the next
    // call; null once the picture turns out not to decode. Call at most height() times.
    virtual const unsigned char* nextRow() = 0;
    // After the last row: whether a whole decode gives this picture at all, since damage after
    // the last row's data still refuses it.
    virtual bool decodedWhole() = 0;
};

} // namespace varnock
