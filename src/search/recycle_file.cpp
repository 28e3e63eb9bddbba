#include "search/recycle_file.h"

#include "platform/put_back.h"
#include "platform/trash_folders.h"
#include "platform/trash_read_back.h"
#include "search/text_format.h"

#include <optional>
#include <string_view>

namespace varnock {

namespace {

bool stillIs(const std::string& path, const FileStamp& expected) {
    const auto current = statPath(path);
    return current && *current == expected;
}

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

// Two views of one file through different mounts (a FUSE view, an overlay) have identities of
// their own, so a pair may have been one file and the move took its only copy: it goes back.
std::string putBackAfterKeptLoss(const RecycleRequest& request, const FileIdentity& moved) {
    const std::string loss =
        "the file it copies, " + request.keptPath + ", was gone after the move";
    const auto found = findTrashedItem(canonicalPath(request.path), moved);
    if (!found)
        return loss + ", and the moved file was not found in the trash";
    const PutBackResult back = putBack(found->item);
    if (back.outcome != PutBackOutcome::Restored)
        return loss + ", and the moved file could not be put back: " + back.error;
    return loss + "; the moved file was put back";
}

} // namespace

void recycleFile(SearchProgress& progress, ImageCatalog& catalog, const RecycleRequest& request,
                 const FileStamp& expected, const FileStamp& keptExpected) {
    SearchContext& context = *catalog.context;
    const auto reason = refusal(request, expected, keptExpected);
    if (reason)
        context.window->recycleRefused(request, *reason);
    bool moved = !reason && context.window->recycle(request);
    if (moved && !stillIs(request.keptPath, keptExpected)) {
        moved = false;
        context.window->recycleRefused(request, putBackAfterKeptLoss(request, expected.identity));
    }
    if (moved)
        context.removedFiles.insert(expected.identity);
    else
        ++progress.failedCount;
    ++progress.deletedCount;
    const SizeKey key = progress.currentKey;
    context.window->setStatusText(formatText(
        "%sロード=%d カウント=%d ヒットテスト=%d (w=%d h=%d) 削除=%d %s", progress.passPrefix(),
        progress.loadedCount.load(), progress.comparedCount.load(), progress.hitCount.load(),
        keyWidth(key), keyHeight(key), progress.deletedCount.load(), request.path.c_str()));
}

} // namespace varnock
