#include "platform/trash_folders.h"

#include "platform/windows/recycle_bin_records.h"
#include "platform/windows/win32_path.h"

namespace varnock {

namespace {

// The bin's folder at a volume's root; Windows XP and FAT volumes of old named it so too.
constexpr std::string_view BIN_NAMES[] = { "$Recycle.Bin", "RECYCLER", "RECYCLED" };

std::string_view lastName(std::string_view path) {
    while (!path.empty() && isPathSeparator(path.back()))
        path.remove_suffix(1);
    std::size_t start = path.size();
    while (start > 0 && !isPathSeparator(path[start - 1]))
        --start;
    return path.substr(start);
}

} // namespace

TrashFolders::TrashFolders() {
    if (runningUnderWine())
        m_homeTrashPath = wineBinFolder();
}

bool TrashFolders::isTrashName(std::string_view, std::string_view name) {
    for (const std::string_view binName : BIN_NAMES) {
        if (samePathName(name, binName))
            return true;
    }
    return false;
}

bool TrashFolders::isHomeTrash(const FileIdentity& identity) {
    if (!m_homeTrashPath)
        return false;
    if (!m_homeTrash) {
        if (const auto stamp = statPath(*m_homeTrashPath))
            m_homeTrash = stamp->identity;
    }
    return m_homeTrash && *m_homeTrash == identity;
}

std::optional<std::string> trashFolderHolding(const std::string& folder) {
    TrashFolders trashes;
    for (std::string current = folder;; current = parentFolder(current)) {
        if (TrashFolders::isTrashName(parentFolder(current), lastName(current)))
            return current;
        if (const auto stamp = statPath(current); stamp && trashes.isHomeTrash(stamp->identity))
            return current;
        if (parentFolder(current) == current)
            return std::nullopt;
    }
}

} // namespace varnock
