#include "search/recycle_file.h"

#include "search/kept_copy_check.h"
#include "search/text_format.h"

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

} // namespace

void recycleFile(SearchProgress& progress, ImageCatalog& catalog, const RecycleRequest& request,
                 const FileStamp& expected, const FileStamp& keptExpected) {
    SearchContext& context = *catalog.context;
    const auto reason = refusal(request, expected, keptExpected);
    if (reason)
        context.window->recycleRefused(request, *reason);
    bool moved = !reason && context.window->recycle(request);
    if (moved) {
        if (const auto loss = lostKeptCopy(request, expected, keptExpected)) {
            moved = false;
            context.window->recycleRefused(request, *loss);
        }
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
