#pragma once

#include "platform/file_system.h"
#include "platform/read_only_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace varnock {

// A readable, seekable byte source: a file on disk, or bytes in memory that behave the same.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    // The next byte, or -1 at the end.
    virtual int readByte() = 0;
    // Reads up to buffer.size() bytes; returns how many were read.
    virtual std::size_t read(std::span<unsigned char> buffer) = 0;
    virtual std::optional<std::uint64_t> position() = 0;
    virtual std::optional<std::uint64_t> size() = 0;
    virtual bool seek(std::uint64_t position) = 0;
};

// Reads a regular file through a small buffer of its own, opened as ReadOnlyFile opens it.
class FileStream final : public ByteStream {
public:
    static std::optional<FileStream> open(const std::string& path);

    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&&) = delete;
    FileStream(const FileStream&) = delete;
    ~FileStream() override;

    int readByte() override;
    std::size_t read(std::span<unsigned char> buffer) override;
    std::optional<std::uint64_t> position() override;
    std::optional<std::uint64_t> size() override;
    bool seek(std::uint64_t position) override;

    // The file as it was when opened.
    const FileStamp& stamp() const { return m_file.stamp(); }

private:
    explicit FileStream(ReadOnlyFile file) : m_file(std::move(file)) {}
    bool refill();

    static constexpr std::size_t BUFFER_BYTES = 4096;

    ReadOnlyFile m_file;
    std::uint64_t m_bufferStart { 0 }; // file offset of m_buffer[0]
    std::size_t m_bufferLength { 0 };
    std::size_t m_bufferCursor { 0 };
    unsigned char m_buffer[BUFFER_BYTES] {};
};

class MemoryStream final : public ByteStream {
public:
    // The bytes must outlive the stream.
    explicit MemoryStream(std::span<const unsigned char> bytes) : m_bytes(bytes) {}

    int readByte() override;
    std::size_t read(std::span<unsigned char> buffer) override;
    std::optional<std::uint64_t> position() override { return m_cursor; }
    std::optional<std::uint64_t> size() override { return m_bytes.size(); }
    bool seek(std::uint64_t position) override;

private:
    std::span<const unsigned char> m_bytes;
    std::uint64_t m_cursor { 0 };
};

} // namespace varnock
