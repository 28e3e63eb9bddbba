#include "search/image_catalog.h"

#include "platform/byte_stream.h"
#include "platform/folder_walk.h"
#include "search/fast/worker_pool.h"
#include "search/jpeg_header.h"
#include "search/walk_method.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace varnock {

namespace {

// Headers read ahead at a time: enough to keep every worker busy, few enough that a stop is not
// kept waiting.
constexpr std::size_t HEADERS_AHEAD = 1024;

struct FoundHeader {
    FileIdentity identity;
    SizeKey key { 0 };
};

// The size a file's header gives, or none when the file is not catalogued. Safe on any thread.
std::optional<FoundHeader> readHeaderOf(const std::string& folder, const std::string& name) {
    const auto path = joinPath(folder, name);
    if (!path)
        return std::nullopt;
    auto stream = FileStream::open(*path);
    if (!stream)
        return std::nullopt;
    JpegHeaderInfo info;
    if (readJpegHeader(*stream, info) <= 0)
        return std::nullopt;
    return FoundHeader { stream->stamp().identity, makeSizeKey(info.width, info.height) };
}

void addFile(const std::string& folder, const FileIdentity& folderIdentity, const std::string& name,
             const FoundHeader& header, ImageCatalog& catalog, SearchProgress& progress) {
    if (catalog.folders.empty() || catalog.folders.back() != folder) {
        catalog.folders.push_back(folder);
        catalog.folderIdentities.push_back(folderIdentity);
    }
    catalog.folderIndex.push_back(static_cast<int>(catalog.folders.size()) - 1);
    catalog.fileNames.push_back(name);
    catalog.fileIdentities.push_back(header.identity);
    catalog.keys.push_back(header.key);
    ++progress.loadedCount;
}

// A link to a file is passed over as a link to a folder is: it may lead anywhere.
bool isFile(const DirectoryEntry& entry) {
    return !entry.isDirectory && !entry.isLink;
}

bool isCandidate(const DirectoryEntry& entry) {
    return isFile(entry) && matchesJpegPattern(entry.name);
}

bool endsWithIgnoringCase(std::string_view name, std::string_view extension) {
    return name.size() >= extension.size() &&
           equalIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension);
}

// Names JPEG files go by that "*.jpg" does not take.
bool hasOtherJpegName(std::string_view name) {
    return std::ranges::any_of(
        std::array<std::string_view, 3> { ".jpeg", ".jpe", ".jfif" },
        [&](std::string_view extension) { return endsWithIgnoringCase(name, extension); });
}

void notePassedOver(const std::string& folder, const std::string& name, PassedOverReason reason,
                    SearchProgress& progress) {
    if (const auto path = joinPath(folder, name))
        progress.addPassedOver(reason, *path);
}

// The folder's own "*.jpg" files, in listing order. The fast walk's workers read the headers
// ahead; they are added one by one all the same, with the stop flag tested before each entry.
void catalogueFolderFiles(const std::string& folder, const FileIdentity& folderIdentity,
                          const std::vector<DirectoryEntry>& entries, ImageCatalog& catalog,
                          SearchProgress& progress) {
    WorkerPool* readers = catalog.context ? headerReaders(*catalog.context) : nullptr;
    for (std::size_t first = 0; first < entries.size(); first += HEADERS_AHEAD) {
        const std::size_t last = std::min(entries.size(), first + HEADERS_AHEAD);
        std::vector<std::optional<FoundHeader>> found(last - first);
        if (readers && !catalog.stopRequested()) {
            readers->forEach(last - first, [&](std::size_t index) {
                const DirectoryEntry& entry = entries[first + index];
                if (isCandidate(entry) && !catalog.stopRequested())
                    found[index] = readHeaderOf(folder, entry.name);
            });
        }
        for (std::size_t index = first; index < last; ++index) {
            // A header a worker left unread for a stop is never wanted: the stop flag stays set.
            if (catalog.stopRequested())
                return;
            const DirectoryEntry& entry = entries[index];
            if (!isCandidate(entry)) {
                if (isFile(entry) && hasOtherJpegName(entry.name))
                    notePassedOver(folder, entry.name, PassedOverReason::NotNamedJpg, progress);
                continue;
            }
            const auto header = readers ? found[index - first] : readHeaderOf(folder, entry.name);
            if (header)
                addFile(folder, folderIdentity, entry.name, *header, catalog, progress);
            else
                notePassedOver(folder, entry.name, PassedOverReason::Unreadable, progress);
        }
    }
}

const FileSystemView& viewOf(const ImageCatalog& catalog) {
    return catalog.context ? *catalog.context->view : systemFileSystem();
}

// Subfolders first, then the folder's own files. What the job excludes is taken out of each
// listing, so an excluded folder is never entered.
class CatalogueWalk final : public FolderVisitor {
public:
    CatalogueWalk(ImageCatalog& catalog, SearchProgress& progress)
        : m_catalog(catalog), m_progress(progress),
          m_excluded(catalog.context ? catalog.context->excluded : nullptr) {}

    Result<std::vector<DirectoryEntry>> listFolder(const FolderHandle& handle,
                                                   const std::string& folder) override {
        auto entries = viewOf(m_catalog).listFolder(handle, folder, EntryTimes::Skip);
        if (!entries || !m_excluded || m_excluded->empty())
            return entries;
        // The starting folder is the first listed; each subfolder's path below it was made
        // when its parent was listed.
        const auto below = m_pathsBelow.extract(folder);
        const std::string parent = below ? below.mapped() : std::string();
        std::erase_if(*entries, [&](const DirectoryEntry& entry) {
            const std::string path = parent.empty() ? entry.name : parent + "/" + entry.name;
            if (m_excluded->matches(path, entry.name))
                return true;
            if (entry.isDirectory && !entry.isLink) {
                if (auto full = joinPath(folder, entry.name))
                    m_pathsBelow.emplace(std::move(*full), path);
            }
            return false;
        });
        return entries;
    }

    void leaveFolder(const WalkedFolder& folder,
                     const std::vector<DirectoryEntry>& entries) override {
        if (folder.identity)
            catalogueFolderFiles(folder.path, *folder.identity, entries, m_catalog, m_progress);
    }

    void notWalked(const std::string& path, std::string_view reason) override {
        if (m_catalog.context)
            m_catalog.context->events->notWalked(path, reason);
    }

private:
    ImageCatalog& m_catalog;
    SearchProgress& m_progress;
    const PathPatterns* m_excluded;
    // Folders listed but not yet entered, and their paths below the starting folder.
    std::unordered_map<std::string, std::string> m_pathsBelow;
};

const std::atomic<bool> NEVER_STOPPED { false };

} // namespace

bool matchesJpegPattern(std::string_view name) {
    return endsWithIgnoringCase(name, ".jpg");
}

std::string ImageCatalog::pathAt(std::size_t position) const {
    const auto file = static_cast<std::size_t>(order[position]);
    auto path = joinPath(folders[static_cast<std::size_t>(folderIndex[file])], fileNames[file]);
    assert(path && "a catalogued path was joined once already");
    return std::move(*path);
}

void scanFolderTree(const std::string& folder, ImageCatalog& catalog, SearchProgress& progress) {
    // Photo drives are often mounted below picture folders, so the search enters them.
    CatalogueWalk walk { catalog, progress };
    progress.addNotFollowed(walkFolderTree(viewOf(catalog), folder, OtherFileSystems::Enter,
                                           catalog.stopFlag ? *catalog.stopFlag : NEVER_STOPPED,
                                           walk));
}

void completeCatalog(ImageCatalog& catalog) {
    const std::size_t count = catalog.fileNames.size();
    if (count == 0)
        return;
    catalog.sortedKeys = std::move(catalog.keys);
    catalog.keys = {};
    catalog.samples.clear();
    catalog.samples.resize(count);
    catalog.order.resize(count);
    std::iota(catalog.order.begin(), catalog.order.end(), 0);
    sortKeysWithOrder(0, static_cast<int>(count) - 1, catalog.order, catalog.sortedKeys);
    if (catalog.stopRequested())
        return;
    if (!std::is_sorted(catalog.sortedKeys.begin(), catalog.sortedKeys.end()))
        catalog.context->events->sortError();
}

void sortKeysWithOrder(int lo, int hi, std::vector<int>& order, std::vector<SizeKey>& keys) {
    // Partitions work on disjoint ranges, so keeping the pending left parts on a stack instead of
    // recursing into them yields exactly the same order, without the worst case's deep recursion.
    std::vector<std::pair<int, int>> pending;
    pending.emplace_back(lo, hi);
    while (!pending.empty()) {
        std::tie(lo, hi) = pending.back();
        pending.pop_back();
        while (true) {
            const SizeKey pivot = keys[static_cast<std::size_t>((lo + hi) / 2)];
            int i = lo;
            int j = hi;
            while (true) {
                while (keys[static_cast<std::size_t>(i)] < pivot)
                    ++i;
                while (keys[static_cast<std::size_t>(j)] > pivot)
                    --j;
                if (i >= j)
                    break;
                std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
            assert(i >= lo && j <= hi && "partition stays inside its range");
            if (lo + 1 < i)
                pending.emplace_back(lo, i - 1);
            if (j + 1 >= hi)
                break;
            lo = j + 1;
        }
    }
}

std::size_t runEnd(const ImageCatalog& catalog, std::size_t first) {
    std::size_t last = first + 1;
    while (last < catalog.size() && catalog.sortedKeys[last] == catalog.sortedKeys[first])
        ++last;
    return last;
}

void releaseCatalog(ImageCatalog& catalog) {
    // Swapping with empty sequences frees the memory, which clear() would keep.
    std::vector<int>().swap(catalog.order);
    std::vector<SizeKey>().swap(catalog.sortedKeys);
    std::vector<std::unique_ptr<SampleBuffer>>().swap(catalog.samples);
    std::vector<std::string>().swap(catalog.fileNames);
    std::vector<SizeKey>().swap(catalog.keys);
    std::vector<std::string>().swap(catalog.folders);
    std::vector<FileIdentity>().swap(catalog.folderIdentities);
    std::vector<int>().swap(catalog.folderIndex);
    std::vector<FileIdentity>().swap(catalog.fileIdentities);
}

} // namespace varnock
