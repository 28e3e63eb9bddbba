#include "search/recycle_file.h"

#include "search/counters_text.h"
#include "search/kept_copy_check.h"

#include <optional>
#include <string_view>

namespace varnock {

namespace {

// Why the file must stay after all, or none when it may go. A kept file that changed is no
// longer the copy that makes the other one surplus.
std::optional<std::string_view> refusal(const RecycleRequest& request, const FileStamp& expected,
                                        const FileStamp& keptExpected) {
    if (!stillIs(request.path, expected))
        return "changed since it was compared";
    if (!stillIs(request.keptPath, keptExpected))
        return "the file it copies changed since they were compared";
    return std::nullopt;
}

// Moves the file to the job's trash and says how that went; true when it went.
bool moveToTrash(SearchContext& context, const RecycleRequest& request) {
    const TrashResult result = context.trash->moveToTrash(request.path);
    if (!result.moved) {
        context.events->fileRefused(request, RefusedBy::Trash, result.error);
        return false;
    }
    context.events->fileMoved(request);
    return true;
}

} // namespace

void recycleFile(SearchProgress& progress, ImageCatalog& catalog, const RecycleRequest& request,
                 const FileStamp& expected, const FileStamp& keptExpected) {
    SearchContext& context = *catalog.context;
    const auto reason = refusal(request, expected, keptExpected);
    if (reason)
        context.events->fileRefused(request, RefusedBy::Job, *reason);
    bool moved = !reason && moveToTrash(context, request);
    if (moved) {
        if (const auto loss = lostKeptCopy(request, expected, keptExpected)) {
            moved = false;
            context.events->fileRefused(request, RefusedBy::Job, *loss);
        }
    }
    if (moved)
        context.removedFiles.insert(expected.identity);
    else
        ++progress.failedCount;
    ++progress.deletedCount;
    context.events->statusText(deletionText(progress, request.path));
}

} // namespace varnock
