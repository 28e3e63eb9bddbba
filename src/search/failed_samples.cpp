#include "search/failed_samples.h"

namespace varnock {

std::size_t FailedSamples::EntryHash::operator()(const Entry& entry) const {
    std::size_t hash = FileIdentityHash {}(entry.file.identity);
    for (const std::uint64_t part :
         { entry.file.size, static_cast<std::uint64_t>(entry.file.lastWriteTime.ticks),
           static_cast<std::uint64_t>(entry.key) })
        hash = (hash ^ part) * 0x100000001B3ull;
    return hash;
}

bool FailedSamples::contains(const FileStamp& file, SizeKey key) const {
    std::lock_guard lock(m_mutex);
    return m_entries.contains(Entry { file, key });
}

void FailedSamples::insert(const FileStamp& file, SizeKey key) {
    std::lock_guard lock(m_mutex);
    m_entries.insert(Entry { file, key });
}

} // namespace varnock
