#pragma once

#include "search/sample_buffer.h"
#include "search/search_context.h"
#include "search/search_progress.h"
#include "search/size_key.h"

#include <memory>
#include <optional>
#include <span>

namespace varnock {

// A pair that passed both tests.
struct PairMatch {
    FileStamp stampA; // the files as they were decoded for the full test
    FileStamp stampB;
    int meanDelta { 0 };
    int meanDistance { 0 };
};

// One file's picture for the full test, as loadBitmapFile gives it.
struct FullTestPicture {
    std::shared_ptr<const Bitmap> bitmap;
    FileStamp stamp;
    // The bytes it was decoded from, when they were read whole; equal bytes give equal pictures.
    std::shared_ptr<const std::vector<unsigned char>> bytes;
};

// The quick test: every sample below the threshold.
bool passesSampleTest(const SampleBuffer& samplesA, const SampleBuffer& samplesB, int sampleCount,
                      int threshold);

// Quick test on the samples, then the full test on every pixel. On a match the statistics and
// both pictures go to progress and a pair found is reported. A is the pair's first file.
std::optional<PairMatch> compareImages(const SampleBuffer& samplesA, const CatalogFile& fileA,
                                       const SampleBuffer& samplesB, const CatalogFile& fileB,
                                       SizeKey key, int sampleCount, int threshold,
                                       SearchProgress& progress, const SearchContext& context);

struct PixelMeans {
    int delta { 0 };
    int distance { 0 };
};

// The full test of two pictures that passed the quick test: none when either picture is missing
// or not of the key's size, or when a pixel's colour distance is not below the threshold.
// Pictures decoded from equal bytes pass without a look at their pixels; workers, when given,
// share the pixels of a large picture.
std::optional<PixelMeans> comparePictures(const FullTestPicture& pictureA,
                                          const FullTestPicture& pictureB, SizeKey key,
                                          int threshold, WorkerPool* workers);

// The full test of two files' bytes that passed the quick test, decoded side by side and
// compared row by row as they come, so that neither picture is ever held whole: what
// comparePictures gives for the pictures decoder.decodeBytes makes of them. The decoders' own
// buffers are held through memory; workers, when given, decode one of the files beside the other.
std::optional<PixelMeans> compareDecodedRows(std::span<const unsigned char> bytesA,
                                             std::span<const unsigned char> bytesB, SizeKey key,
                                             int threshold, const ImageDecoder& decoder,
                                             MemoryGate& memory, WorkerPool* workers);

// What a match leaves, as compareImages leaves it: the statistics, both pictures in progress
// (within SHOWN_PICTURE_MAX_SIDE, and none when the pictures are not shown) and the pair reported
// found.
PairMatch recordMatch(const FullTestPicture& pictureA, const CatalogFile& fileA,
                      const FullTestPicture& pictureB, const CatalogFile& fileB,
                      const PixelMeans& means, SearchProgress& progress,
                      const SearchContext& context);

} // namespace varnock
