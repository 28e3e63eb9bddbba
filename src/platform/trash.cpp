#include "platform/trash.h"

namespace varnock {

namespace {

Trash& desktopTrash() {
    static DesktopTrash trash;
    return trash;
}

} // namespace

TrashResult Trash::moveToTrash(const FolderHandle&, const std::string&, const std::string& path) {
    return moveToTrash(path);
}

std::optional<TrashedItem> Trash::findMoved(const std::string& path, const FileIdentity& identity) {
    return desktopTrash().findMoved(path, identity);
}

bool Trash::showsTrashedItem(const std::string& path, const TrashedItem& item) {
    return desktopTrash().showsTrashedItem(path, item);
}

PutBackResult Trash::putBack(const TrashedItem& item, const std::string& walkFrom) {
    return desktopTrash().putBack(item, walkFrom);
}

TrashListing Trash::listRecords(const std::vector<std::string>& folders) {
    return desktopTrash().listRecords(folders);
}

} // namespace varnock
