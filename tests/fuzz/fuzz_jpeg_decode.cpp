#include "platform/byte_stream.h"
#include "platform/file_system.h"
#include "platform/image_decoder.h"
#include "search/jpeg_header.h"
#include "search/sample_buffer.h"
#include "search/sample_grid.h"
#include "search/search_context.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace varnock {
namespace {

// The decoder reads files by path, so each input is written to one memory-backed file that the
// process keeps and rewrites; nothing touches the disk, and parallel jobs never share it.
class InputFile {
public:
    InputFile() : m_descriptor(memfd_create("varnock-fuzz-input", MFD_CLOEXEC)) {
        if (m_descriptor < 0)
            std::abort();
        m_path = "/proc/self/fd/" + std::to_string(m_descriptor);
    }
    ~InputFile() { close(m_descriptor); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& write(std::span<const unsigned char> bytes) {
        if (ftruncate(m_descriptor, 0) != 0)
            std::abort();
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = pwrite(m_descriptor, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(done));
            if (count <= 0)
                std::abort();
            done += static_cast<std::size_t>(count);
        }
        return m_path;
    }

private:
    int m_descriptor { -1 };
    std::string m_path;
};

struct HeaderResult {
    int result { 0 };
    std::uint16_t width { 0 };
    std::uint16_t height { 0 };
    bool operator==(const HeaderResult&) const = default;
};

HeaderResult readHeader(ByteStream& stream) {
    JpegHeaderInfo info;
    const int result = readJpegHeader(stream, info);
    return { result, info.width, info.height };
}

void checkBitmap(const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || !bitmap.pixels ||
        bitmap.stride < 4 * static_cast<std::size_t>(bitmap.width))
        std::abort();
}

bool sameRow(const Bitmap& left, int leftRow, const Bitmap& right, int rightRow) {
    return left.width == right.width &&
           std::memcmp(left.pixel(0, leftRow), right.pixel(0, rightRow),
                       4 * static_cast<std::size_t>(left.width)) == 0;
}

bool samePicture(const Bitmap& left, const Bitmap& right) {
    if (left.width != right.width || left.height != right.height)
        return false;
    for (int y = 0; y < left.height; ++y) {
        if (!sameRow(left, y, right, y))
            return false;
    }
    return true;
}

// Chosen rows are exactly those rows of the whole picture, or nothing where there is no whole
// picture.
void checkRows(const JpegDecoder& decoder, const std::string& path,
               const std::optional<Bitmap>& whole, std::uint16_t width, std::uint16_t height) {
    const std::vector<int> rows = sampledRows(computeSampleGrid(makeSizeKey(width, height)));
    const RowRequest request { width, height, rows };
    const auto fromFile = decoder.decodeRows(path, request);
    const bool wholeOfThisSize = whole && whole->width == width && whole->height == height;
    if (fromFile.has_value() != wholeOfThisSize)
        std::abort();
    if (!wholeOfThisSize)
        return;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int row = static_cast<int>(index);
        if (!sameRow(fromFile->rows, row, *whole, rows[index]))
            std::abort();
    }
}

// The search's samples of the file, from the whole picture (the plain walk) and from the grid's
// rows alone (the fast walk), which must be the same samples or none for both.
void checkSamples(const JpegDecoder& decoder, const CatalogFile& file, SizeKey key) {
    const SampleGrid grid = computeSampleGrid(key);
    const SearchContext context {
        nullptr, nullptr, nullptr, &decoder, {}, { WalkMethod::Plain, 1 }
    };
    const auto fromWhole = buildSampleBuffer(file, key, grid, context);
    const auto fromRows = buildSampleBufferFromRows(file, key, grid, context);
    if (static_cast<bool>(fromWhole) != static_cast<bool>(fromRows))
        std::abort();
    if (fromWhole && (fromWhole->bytes != fromRows->bytes ||
                      fromWhole->bytes.size() != 3 * static_cast<std::size_t>(grid.sampleCount)))
        std::abort();
}

} // namespace
} // namespace varnock

// Everything the search does with one file's bytes: the header read through the file stream and
// from memory, the whole picture decoded from the file and from the bytes, the sampled rows, then
// the samples of both walks of the search. Each must agree exactly with the whole picture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnock;
    static InputFile input;
    static const JpegDecoder decoder;
    const std::span<const unsigned char> bytes(data, size);
    const std::string& path = input.write(bytes);

    auto stream = FileStream::open(path);
    if (!stream)
        std::abort();
    const HeaderResult header = readHeader(*stream);
    MemoryStream memory(bytes);
    if (readHeader(memory) != header)
        std::abort();

    auto fromFile = decoder.decodeFile(path);
    const auto fromBytes = decoder.decodeBytes(bytes);
    if (fromFile.has_value() != fromBytes.has_value())
        std::abort();
    std::optional<Bitmap> whole;
    if (fromFile) {
        checkBitmap(fromFile->bitmap);
        if (!samePicture(fromFile->bitmap, *fromBytes) || fromFile->stamp != stream->stamp())
            std::abort();
        whole = std::move(fromFile->bitmap);
    }
    if (header.result != 1 || header.width == 0 || header.height == 0)
        return 0;
    checkRows(decoder, path, whole, header.width, header.height);
    checkSamples(decoder, CatalogFile { path, stream->stamp().identity, {} },
                 makeSizeKey(header.width, header.height));
    return 0;
}
