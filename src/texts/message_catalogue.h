#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace varnock {

// The texts of a gettext catalogue (.mo) held in memory, as msgfmt writes it: for a program that
// carries its catalogue inside, where no gettext library is. The bytes must outlive it.
class MessageCatalogue {
public:
    // A catalogue that finds nothing when bytes are not a whole catalogue.
    explicit MessageCatalogue(std::span<const unsigned char> bytes);

    // The translation of text; null when the catalogue has none.
    const char* find(std::string_view text) const;

    std::size_t size() const { return m_count; }

private:
    // The text at index of the table at tableOffset; empty when it lies outside the bytes.
    std::string_view entry(std::uint32_t tableOffset, std::uint32_t index) const;
    std::uint32_t word(std::size_t offset) const;

    std::span<const unsigned char> m_bytes;
    std::uint32_t m_count { 0 };
    std::uint32_t m_originals { 0 };
    std::uint32_t m_translations { 0 };
};

} // namespace varnock
