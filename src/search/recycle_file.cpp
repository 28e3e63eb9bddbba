#include "search/recycle_file.h"

#include "search/text_format.h"

namespace varnock {

void recycleFile(SearchProgress& progress, ImageCatalog& catalog, const RecycleRequest& request,
                 const FileStamp& expected) {
    SearchContext& context = *catalog.context;
    const auto current = statPath(request.path);
    const bool unchanged = current && *current == expected;
    if (!unchanged)
        context.window->recycleRefused(request, "changed since it was compared");
    const bool moved = unchanged && context.window->recycle(request);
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
