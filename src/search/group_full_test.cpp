#include "search/group_full_test.h"

#include "search/fast/worker_pool.h"
#include "search/pixel_rows.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace varnock {

namespace {

// Rows of each picture decoded at a time: every partner's band stays in the cache while it is
// compared, and handing the bands to helpers costs little beside their decodes.
constexpr int ROWS_PER_BAND = 16;
// Pixels of a band's decodes or comparisons worth sharing with helpers: below them waking a
// helper costs a good part of what it takes over, and other groups keep the workers busy anyway.
constexpr std::uint64_t SHARED_DECODE_PIXELS = 1 << 16;
constexpr std::uint64_t SHARED_COMPARE_PIXELS = 1 << 18;

bool sameBytes(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    return a.size() == b.size() &&
           (a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// Calls body for every index below count, on the workers where there are any and more than one.
void eachOf(std::size_t count, WorkerPool* workers, const std::function<void(std::size_t)>& body) {
    if (workers && count > 1) {
        workers->forEach(count, body);
        return;
    }
    for (std::size_t index = 0; index < count; ++index)
        body(index);
}

} // namespace

// Files of equal bytes, decoded once.
struct GroupFullTest::Content {
    std::span<const unsigned char> bytes;
    std::unique_ptr<PictureRows> rows; // while it decodes
    // The band's rows: the decoder's own row where the band is one row, else copies in band.
    std::vector<const unsigned char*> lines;
    std::optional<Bitmap> band;
    std::vector<std::size_t> pairs; // its content pairs
    // Pairs of it still undecided, those of two files of this content included.
    std::size_t undecided { 0 };
    bool failed { false }; // a whole decode refuses it
};

struct GroupFullTest::ContentPair {
    std::size_t a { 0 };
    std::size_t b { 0 };
    PixelSums sums;
    bool decided { false }; // apart, or one of them failed
};

GroupFullTest::GroupFullTest(std::span<const std::span<const unsigned char>> files,
                             std::span<const GroupPair> pairs, SizeKey key, int threshold,
                             const ImageDecoder& decoder)
    : m_key(key), m_threshold(threshold) {
    std::vector<std::size_t> contentOf(files.size());
    for (std::size_t file = 0; file < files.size(); ++file) {
        const auto known = std::find_if(m_contents.begin(), m_contents.end(), [&](const auto& c) {
            return sameBytes(c->bytes, files[file]);
        });
        contentOf[file] = static_cast<std::size_t>(known - m_contents.begin());
        if (known == m_contents.end()) {
            m_contents.push_back(std::make_unique<Content>());
            m_contents.back()->bytes = files[file];
        }
    }
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> known;
    m_pairOf.resize(pairs.size());
    m_pairContent.resize(pairs.size());
    m_flipped.resize(pairs.size(), false);
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        const std::size_t a = contentOf[pairs[pair].a];
        const std::size_t b = contentOf[pairs[pair].b];
        m_pairContent[pair] = a;
        if (a == b) {
            ++m_contents[a]->undecided;
            continue;
        }
        const auto [found, added] =
            known.try_emplace({ std::min(a, b), std::max(a, b) }, m_contentPairs.size());
        m_pairOf[pair] = found->second;
        if (!added) {
            m_flipped[pair] = a != m_contentPairs[found->second].a;
            continue;
        }
        m_contentPairs.push_back(ContentPair { a, b, {}, false });
        for (const std::size_t content : { a, b }) {
            m_contents[content]->pairs.push_back(found->second);
            ++m_contents[content]->undecided;
        }
    }
    const int width = keyWidth(key);
    const int height = keyHeight(key);
    for (const auto& content : m_contents) {
        if (content->undecided == 0)
            continue;
        content->rows = decoder.openRows(content->bytes);
        content->failed =
            !content->rows || content->rows->width() != width || content->rows->height() != height;
        if (content->failed)
            content->rows.reset();
        else
            m_workingBytes += content->rows->workingBytes() +
                              4ull * static_cast<std::uint64_t>(width) *
                                  static_cast<std::uint64_t>(std::min(height, ROWS_PER_BAND));
    }
}

GroupFullTest::~GroupFullTest() = default;

// The next count rows of the content's picture; false once the picture turns out not to decode.
bool GroupFullTest::readBand(Content& content, int count) {
    for (int y = 0; y < count; ++y) {
        const unsigned char* row = content.rows->nextRow();
        if (!row)
            return false;
        if (content.band) {
            std::memcpy(content.band->row(y), row,
                        4 * static_cast<std::size_t>(content.band->width));
            row = content.band->row(y);
        }
        content.lines[static_cast<std::size_t>(y)] = row;
    }
    return true;
}

std::vector<std::optional<PixelMeans>> GroupFullTest::run(WorkerPool* workers) {
    const int width = keyWidth(m_key);
    const int height = keyHeight(m_key);
    // A failed file decides its pairs; a file with no pair left stops decoding.
    const auto decideApart = [&](ContentPair& pair) {
        pair.decided = true;
        --m_contents[pair.a]->undecided;
        --m_contents[pair.b]->undecided;
    };
    const auto settle = [&] {
        for (const auto& content : m_contents) {
            if (!content->failed)
                continue;
            for (const std::size_t pair : content->pairs) {
                if (!m_contentPairs[pair].decided)
                    decideApart(m_contentPairs[pair]);
            }
        }
        for (const auto& content : m_contents) {
            if (content->undecided == 0 || content->failed) {
                content->rows.reset();
                content->band.reset();
            }
        }
    };
    settle();
    // Bands of one row, compared straight from the decoders' rows, unless helpers decode them.
    const auto decodes = static_cast<std::uint64_t>(
        std::count_if(m_contents.begin(), m_contents.end(),
                      [](const auto& content) { return content->rows != nullptr; }));
    const bool sharing = workers && decodes * static_cast<std::uint64_t>(width) * ROWS_PER_BAND >=
                                        SHARED_DECODE_PIXELS;
    const int bandRows = sharing ? std::min(height, ROWS_PER_BAND) : 1;
    for (const auto& content : m_contents) {
        if (!content->rows)
            continue;
        content->lines.resize(static_cast<std::size_t>(bandRows));
        if (sharing) {
            content->band = Bitmap::tryAllocate(width, bandRows);
            content->failed = !content->band;
        }
    }
    settle();
    std::vector<Content*> decoding;
    std::vector<ContentPair*> comparing;
    std::vector<char> apart;
    for (int first = 0; first < height; first += bandRows) {
        const int count = std::min(bandRows, height - first);
        decoding.clear();
        for (const auto& content : m_contents) {
            if (content->rows)
                decoding.push_back(content.get());
        }
        if (decoding.empty())
            break;
        const std::uint64_t bandPixels = static_cast<std::uint64_t>(width) * count;
        const auto shared = [&](std::size_t pieces, std::uint64_t worth) {
            return sharing && pieces * bandPixels >= worth ? workers : nullptr;
        };
        eachOf(decoding.size(), shared(decoding.size(), SHARED_DECODE_PIXELS),
               [&](std::size_t index) {
                   Content& content = *decoding[index];
                   content.failed = !readBand(content, count);
               });
        settle();
        comparing.clear();
        for (ContentPair& pair : m_contentPairs) {
            if (!pair.decided)
                comparing.push_back(&pair);
        }
        apart.assign(comparing.size(), 0);
        eachOf(comparing.size(), shared(comparing.size(), SHARED_COMPARE_PIXELS),
               [&](std::size_t index) {
                   ContentPair& pair = *comparing[index];
                   const auto& a = m_contents[pair.a]->lines;
                   const auto& b = m_contents[pair.b]->lines;
                   for (std::size_t y = 0; y < static_cast<std::size_t>(count) && !apart[index];
                        ++y)
                       apart[index] = !addRow(a[y], b[y], width, m_threshold, pair.sums);
               });
        for (std::size_t index = 0; index < comparing.size(); ++index) {
            if (apart[index])
                decideApart(*comparing[index]);
        }
        settle();
    }
    // Damage after the last row still refuses a picture.
    std::vector<char> whole(m_contents.size(), 0);
    for (std::size_t content = 0; content < m_contents.size(); ++content) {
        Content& decoded = *m_contents[content];
        whole[content] = decoded.rows && decoded.rows->decodedWhole();
        decoded.rows.reset();
        decoded.band.reset();
    }
    std::vector<std::optional<PixelMeans>> outcomes(m_pairOf.size());
    for (std::size_t pair = 0; pair < m_pairOf.size(); ++pair) {
        if (!m_pairOf[pair]) {
            // Equal bytes decode to equal pixels: every distance is 0, below any threshold but 0.
            if (whole[m_pairContent[pair]] && m_threshold > 0)
                outcomes[pair] = PixelMeans {};
            continue;
        }
        const ContentPair& compared = m_contentPairs[*m_pairOf[pair]];
        if (compared.decided || !whole[compared.a] || !whole[compared.b])
            continue;
        // The differences are those of the content pair's first file less its second.
        PixelSums sums = compared.sums;
        if (m_flipped[pair])
            sums.delta = -sums.delta;
        outcomes[pair] = meansOf(sums, width, height);
    }
    return outcomes;
}

} // namespace varnock
