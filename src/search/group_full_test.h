#pragma once

#include "platform/image_decoder.h"
#include "search/compare_images.h"
#include "search/size_key.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace varnock {

class WorkerPool;

// Two files of a group, by their index among the group's files.
struct GroupPair {
    std::size_t a { 0 };
    std::size_t b { 0 };
};

// The full tests of pairs among files of one size that passed the quick test, each file decoded
// once however many of the pairs it is in. The files decode side by side, a band of rows at a
// time, and each band is compared with the same band of every partner still undecided; a pair is
// decided at its first pixel not below the threshold, and a file stops decoding once all its
// pairs are. Each outcome is what comparePictures gives for the pictures decoder.decodeBytes makes
// of the pair's two files: a file that a whole decode refuses fails all its pairs, however far it
// decodes. Files of equal bytes are decoded once, and a pair of them passes if they decode whole.
class GroupFullTest final {
public:
    // Reads the files' headers only; the bytes must outlive the test.
    GroupFullTest(std::span<const std::span<const unsigned char>> files,
                  std::span<const GroupPair> pairs, SizeKey key, int threshold,
                  const ImageDecoder& decoder);
    ~GroupFullTest();
    GroupFullTest(const GroupFullTest&) = delete;
    GroupFullTest& operator=(const GroupFullTest&) = delete;

    // What the decodes hold at most beside the files' bytes.
    std::uint64_t workingBytes() const { return m_workingBytes; }
    // Each pair's outcome, in the order the pairs were given. Workers, when given, decode the
    // files' bands and compare the pairs' side by side.
    std::vector<std::optional<PixelMeans>> run(WorkerPool* workers);

private:
    struct Content;
    struct ContentPair;

    static bool readBand(Content& content, int count);

    std::vector<std::unique_ptr<Content>> m_contents;
    std::vector<ContentPair> m_contentPairs;
    // For each pair given: its content pair, or none for two files of one content.
    std::vector<std::optional<std::size_t>> m_pairOf;
    std::vector<std::size_t> m_pairContent; // the content of a pair of one content
    std::vector<bool> m_flipped;            // a pair given in the other order of its contents
    SizeKey m_key;
    int m_threshold;
    std::uint64_t m_workingBytes { 0 };
};

} // namespace varnock
