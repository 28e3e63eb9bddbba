#pragma once

#include "platform/file_system.h"
#include "search/size_key.h"

#include <mutex>
#include <unordered_set>

namespace varnock {

// Files of one job whose samples could not be built, each as it was then. An unchanged file fails
// again, so the fast walk decodes a damaged file once rather than once for every partner. Safe to
// use from several threads at once.
class FailedSamples final {
public:
    bool contains(const FileStamp& file, SizeKey key) const;
    void insert(const FileStamp& file, SizeKey key);

private:
    struct Entry {
        FileStamp file;
        SizeKey key { 0 };
        bool operator==(const Entry&) const = default;
    };
    struct EntryHash {
        std::size_t operator()(const Entry& entry) const;
    };

    mutable std::mutex m_mutex;
    std::unordered_set<Entry, EntryHash> m_entries;
};

} // namespace varnock
