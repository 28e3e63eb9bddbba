#include "platform/byte_stream.h"
#include "platform/file_system.h"
#include "scoped_link.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace varnock {
namespace {

using testing::TempFolder;

// Longer than the file stream's own buffer, and not a multiple of it.
std::string patternBytes() {
    std::string bytes(10'000, '\0');
    // The i / 256 term shifts the pattern by one from each block of 256 to the next: position 0
    // holds 0 and position 256 holds 1, since 256 * 7 is a multiple of 256. Without it the bytes
    // would repeat, and a read from the wrong block would go unnoticed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

int byteAt(const std::string& bytes, std::size_t position) {
    // Goes through unsigned char so that a byte of 0xFF compares as 255 and cannot be mistaken for
    // the -1 that marks the end.
    return static_cast<unsigned char>(bytes[position]);
}

// The same checks run against a file on disk and the same bytes in memory.
struct FileSource {
    // Declared before stream because members are initialised in this order and the constructor
    // writes the file through folder.
    TempFolder folder;
    std::optional<FileStream> stream;
    explicit FileSource(const std::string& bytes)
        : stream(FileStream::open(folder.writeFile("stream.bin", bytes))) {}
    // Null when the open failed, which the tests' ASSERT_TRUE catches before they use the pointer.
    ByteStream* get() { return stream ? &*stream : nullptr; }
};

struct MemorySource {
    std::vector<unsigned char> bytes;
    MemoryStream stream;
    explicit MemorySource(const std::string& content)
        : bytes(content.begin(), content.end()), stream(bytes) {}
    ByteStream* get() { return &stream; }
};

template <typename Source> class ByteStreamContract : public ::testing::Test {
protected:
    const std::string bytes = patternBytes();
    Source source { bytes };
};

using Sources = ::testing::Types<FileSource, MemorySource>;
TYPED_TEST_SUITE(ByteStreamContract, Sources);

TYPED_TEST(ByteStreamContract, ReadsEveryByteInOrderThenEnds) {
    ByteStream* stream = this->source.get();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->size(), this->bytes.size());
    for (std::size_t i = 0; i < this->bytes.size(); ++i)
        ASSERT_EQ(stream->readByte(), byteAt(this->bytes, i)) << i;
    EXPECT_EQ(stream->position(), this->bytes.size());
    EXPECT_EQ(stream->readByte(), -1);
    EXPECT_EQ(stream->readByte(), -1);
}

TYPED_TEST(ByteStreamContract, MixesSingleBytesWithReadsLargerThanAnyBuffer) {
    ByteStream* stream = this->source.get();
    ASSERT_TRUE(stream);
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_EQ(stream->readByte(), byteAt(this->bytes, i));
    std::vector<unsigned char> large(9'000);
    ASSERT_EQ(stream->read(large), large.size());
    EXPECT_EQ(std::string(large.begin(), large.end()), this->bytes.substr(3, large.size()));
    EXPECT_EQ(stream->position(), 9'003u);
    EXPECT_EQ(stream->readByte(), byteAt(this->bytes, 9'003));
    std::vector<unsigned char> rest(5'000);
    // Three single bytes, 9,000 in bulk and one more make 9,004, so 996 are left and a request for
    // 5,000 comes back short.
    ASSERT_EQ(stream->read(rest), this->bytes.size() - 9'004);
    EXPECT_EQ(std::string(rest.begin(), rest.begin() + 996), this->bytes.substr(9'004));
    EXPECT_EQ(stream->read(rest), 0u);
}

TYPED_TEST(ByteStreamContract, SeeksForwardBackwardAndPastTheEnd) {
    ByteStream* stream = this->source.get();
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->readByte(), byteAt(this->bytes, 0));
    // From 9,997 a single byte and a pair just fit, ending on the last byte at 9,999. The steps
    // back to 5,000, 2 and 0 go behind what was read last.
    for (const std::uint64_t position :
         { 1ull, 4'095ull, 4'096ull, 4'097ull, 9'997ull, 5'000ull, 2ull, 8'191ull, 0ull }) {
        ASSERT_TRUE(stream->seek(position));
        EXPECT_EQ(stream->position(), position);
        EXPECT_EQ(stream->readByte(), byteAt(this->bytes, position)) << position;
        unsigned char pair[2] {};
        ASSERT_EQ(stream->read(pair), 2u);
        EXPECT_EQ(pair[1], byteAt(this->bytes, position + 2)) << position;
    }
    for (const std::uint64_t position : { 10'000ull, 20'000ull }) {
        // Seeking to the end or beyond succeeds, and position reports the place asked for; it is
        // the reads that show nothing is there.
        ASSERT_TRUE(stream->seek(position));
        EXPECT_EQ(stream->position(), position);
        EXPECT_EQ(stream->readByte(), -1);
        unsigned char one[1] {};
        EXPECT_EQ(stream->read(one), 0u);
    }
    ASSERT_TRUE(stream->seek(9'998));
    EXPECT_EQ(stream->readByte(), byteAt(this->bytes, 9'998));
}

TEST(FileStream, KeepsItsPlaceWhenMoved) {
    TempFolder folder;
    const std::string bytes = patternBytes();
    auto stream = FileStream::open(folder.writeFile("a.bin", bytes));
    ASSERT_TRUE(stream);
    for (std::size_t i = 0; i < 5'000; ++i)
        ASSERT_EQ(stream->readByte(), byteAt(bytes, i));
    FileStream moved(std::move(*stream));
    EXPECT_EQ(moved.position(), 5'000u);
    EXPECT_EQ(moved.readByte(), byteAt(bytes, 5'000));
    // The stream moved from lets go of the file without closing it under the new owner.
    stream.reset();
    std::vector<unsigned char> rest(bytes.size() - 5'001);
    EXPECT_EQ(moved.read(rest), rest.size());
    EXPECT_EQ(rest.back(), byteAt(bytes, bytes.size() - 1));
}

TEST(FileStream, RecordsTheFileAsOpenedAndFollowsLinks) {
    TempFolder folder;
    const std::string path = folder.writeFile("a.jpg", "12345");
    const testing::ScopedLink link(path, folder.file("link.jpg"), testing::LinkKind::File);
    ASSERT_TRUE(entryExists(folder.file("link.jpg"))) << "the link was not made";
    auto stream = FileStream::open(folder.file("link.jpg"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->stamp(), statPath(path));
    // A file that grows afterwards keeps the size it had.
    folder.writeFile("a.jpg", "1234567890");
    EXPECT_EQ(stream->size(), 5u);
}

// And a device, a dangling link and a FIFO on Linux, in byte_stream_linux_test.cpp.
TEST(FileStream, RefusesWhatIsNotARegularFile) {
    TempFolder folder;
    folder.makeFolder("folder.jpg");
    for (const std::string& path : { folder.file("missing.jpg"), folder.file("folder.jpg") })
        EXPECT_FALSE(FileStream::open(path)) << path;
}

} // namespace
} // namespace varnock
