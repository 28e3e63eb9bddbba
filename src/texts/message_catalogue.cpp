#include "texts/message_catalogue.h"

namespace varnock {

namespace {

// msgfmt writes in the byte order of the machine that runs it: the build machine, little-endian.
constexpr std::uint32_t MAGIC = 0x950412de;
constexpr std::size_t HEADER_SIZE = 20;
constexpr std::size_t ENTRY_SIZE = 8; // length, then offset

} // namespace

MessageCatalogue::MessageCatalogue(std::span<const unsigned char> bytes) : m_bytes(bytes) {
    if (bytes.size() < HEADER_SIZE || word(0) != MAGIC)
        return;
    const std::uint32_t count = word(8);
    const std::uint32_t originals = word(12);
    const std::uint32_t translations = word(16);
    const auto tableFits = [&](std::uint32_t offset) {
        return offset <= bytes.size() && (bytes.size() - offset) / ENTRY_SIZE >= count;
    };
    if (!tableFits(originals) || !tableFits(translations))
        return;
    m_count = count;
    m_originals = originals;
    m_translations = translations;
}

std::uint32_t MessageCatalogue::word(std::size_t offset) const {
    return std::uint32_t(m_bytes[offset]) | std::uint32_t(m_bytes[offset + 1]) << 8 |
           std::uint32_t(m_bytes[offset + 2]) << 16 | std::uint32_t(m_bytes[offset + 3]) << 24;
}

std::string_view MessageCatalogue::entry(std::uint32_t tableOffset, std::uint32_t index) const {
    const std::size_t at = tableOffset + std::size_t(index) * ENTRY_SIZE;
    const std::uint32_t length = word(at);
    const std::uint32_t offset = word(at + 4);
    // Each text is followed by its terminating zero, which find hands out with it.
    if (offset >= m_bytes.size() || m_bytes.size() - offset <= length || m_bytes[offset + length])
        return {};
    return { reinterpret_cast<const char*>(m_bytes.data() + offset), length };
}

const char* MessageCatalogue::find(std::string_view text) const {
    // msgfmt sorts the originals by their bytes.
    std::uint32_t low = 0;
    std::uint32_t high = m_count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view original = entry(m_originals, middle);
        const int order = original.compare(text);
        if (order == 0) {
            const std::string_view translation = entry(m_translations, middle);
            return translation.empty() ? nullptr : translation.data();
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

} // namespace varnock
