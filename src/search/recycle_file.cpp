#include "search/recycle_file.h"

#include "search/counters_text.h"
#include "search/kept_copy_check.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace varnock {

namespace {

// Why the file stayed where it was, and who kept it there.
struct Refusal {
    RefusedBy by;
    std::string reason;
};

// What an open of the kept file found, or why the file must stay after all. A kept file that
// changed is no longer the copy that makes the other one surplus.
std::variant<OpenedFile, Refusal> keptFileBeforeTheMove(const FileSystemView& view,
                                                        const RecycleRequest& request,
                                                        const FileStamp& expected,
                                                        const FileStamp& keptExpected) {
    if (!stillIs(view, request.path, expected))
        return Refusal { RefusedBy::Job, "changed since it was compared" };
    auto kept = openAndRead(request.keptPath);
    if (!stillIs(view, request.keptPath, keptExpected) || !kept || kept->stamp != keptExpected)
        return Refusal { RefusedBy::Job, "the file it copies changed since they were compared" };
    return std::move(*kept);
}

// The folder the file was found in, held open, or why the file must stay: a folder swapped for
// a link, or for another folder, since the walk is not the folder the file was compared from.
std::variant<FolderHandle, Refusal> foundFolder(const RecycleRequest& request,
                                                const FileIdentity& folderIdentity,
                                                const FileStamp& expected) {
    auto folder = FolderHandle::open(parentFolder(request.path));
    const auto folderStamp = folder ? folder->stamp() : Failure { folder.reason() };
    if (!folderStamp || folderStamp->identity != folderIdentity)
        return Refusal { RefusedBy::Job, "its folder changed since it was searched" };
    if (folder->entryStamp(entryName(request.path)) != expected)
        return Refusal { RefusedBy::Job, "changed since it was compared" };
    return std::move(*folder);
}

// Moves the file to the job's trash: where the trash put it when it went and stays gone, else why
// it stays. A move put back because the kept copy went with it is one refused deletion, not a
// move and a failure. The move goes through the file's folder held open, proved the one it was
// found in, so that no swap of a folder on its path can send another file to the trash.
std::variant<TrashedItem, Refusal> moveToTrash(SearchContext& context,
                                               const RecycleRequest& request,
                                               const FileIdentity& folderIdentity,
                                               const FileStamp& expected,
                                               const FileStamp& keptExpected) {
    auto kept = keptFileBeforeTheMove(*context.view, request, expected, keptExpected);
    if (auto* refused = std::get_if<Refusal>(&kept))
        return std::move(*refused);
    auto folder = foundFolder(request, folderIdentity, expected);
    if (auto* refused = std::get_if<Refusal>(&folder))
        return std::move(*refused);
    TrashResult result = context.trash->moveToTrash(std::get<FolderHandle>(folder),
                                                    entryName(request.path), request.path);
    if (!result.moved)
        return Refusal { RefusedBy::Trash, std::move(result.error) };
    if (auto loss = lostKeptCopy(*context.view, *context.trash, request, expected,
                                 std::get<OpenedFile>(kept)))
        return Refusal { RefusedBy::Job, std::move(*loss) };
    return std::move(result.item);
}

} // namespace

void recycleFile(SearchProgress& progress, ImageCatalog& catalog, const RecycleRequest& request,
                 const FileIdentity& folderIdentity, const FileStamp& expected,
                 const FileStamp& keptExpected) {
    SearchContext& context = *catalog.context;
    const auto outcome = moveToTrash(context, request, folderIdentity, expected, keptExpected);
    if (const auto* refused = std::get_if<Refusal>(&outcome)) {
        context.events->fileRefused(request, refused->by, refused->reason);
        ++progress.failedCount;
    } else {
        context.events->fileMoved(request, std::get<TrashedItem>(outcome));
        context.removedFiles.insert(expected.identity);
    }
    ++progress.deletedCount;
    context.events->itemText(deletionText(progress, request.path, context.movesWording));
}

} // namespace varnock
