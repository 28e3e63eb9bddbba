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

// Moves the file to the job's trash: where the trash put it when it went and stays gone, else why
// it stays. A move put back because the kept copy went with it is one refused deletion, not a
// move and a failure.
std::variant<TrashedItem, Refusal> moveToTrash(SearchContext& context,
                                               const RecycleRequest& request,
                                               const FileStamp& expected,
                                               const FileStamp& keptExpected) {
    auto kept = keptFileBeforeTheMove(*context.view, request, expected, keptExpected);
    if (auto* refused = std::get_if<Refusal>(&kept))
        return std::move(*refused);
    TrashResult result = context.trash->moveToTrash(request.path);
    if (!result.moved)
        return Refusal { RefusedBy::Trash, std::move(result.error) };
    if (auto loss = lostKeptCopy(*context.view, *context.trash, request, expected,
                                 std::get<OpenedFile>(kept)))
        return Refusal { RefusedBy::Job, std::move(*loss) };
    return std::move(result.item);
}

} // namespace

void recycleFile(SearchProgress& progress, ImageCatalog& catalog, const RecycleRequest& request,
                 const FileStamp& expected, const FileStamp& keptExpected) {
    SearchContext& context = *catalog.context;
    const auto outcome = moveToTrash(context, request, expected, keptExpected);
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
