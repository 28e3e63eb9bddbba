#include "search/search_passes.h"

#include "search/policies.h"
#include "search/text_format.h"
#include "search/walk_method.h"

namespace varnock {

namespace {

SearchWindow& windowOf(const ImageCatalog& catalog) {
    return *catalog.context->window;
}

void showStartLine(const ImageCatalog& catalog) {
    windowOf(catalog).setResultLine(catalog.resultLine, ResultText::Started,
                                    formatDateText(currentTime()) + " 開始");
}

void showFinalLine(const ImageCatalog& catalog, const SearchProgress& progress) {
    const std::string text = formatText("%sロード=%d カウント=%d ヒットテスト=%d 削除=%d 失敗=%d",
                                        progress.passPrefix(), progress.loadedCount.load(),
                                        progress.comparedCount.load(), progress.hitCount.load(),
                                        progress.deletedCount.load(), progress.failedCount.load());
    windowOf(catalog).setStatusText(text);
    windowOf(catalog).setResultLine(catalog.resultLine, ResultText::Final, text);
}

void showCountStart(const ImageCatalog& catalog, const SearchProgress& progress) {
    windowOf(catalog).setStatusText(formatText("%sカウント ", progress.passPrefix()));
}

void scanTickedFolders(ImageCatalog& catalog, SearchProgress& progress) {
    SearchWindow& window = windowOf(catalog);
    const int rows = window.folderRowCount(catalog.list);
    for (int row = 0; row < rows; ++row) {
        if (catalog.stopRequested())
            return;
        const FolderRow folderRow = window.folderRow(catalog.list, row);
        if (!folderRow.ticked || !isDirectory(folderRow.folder))
            continue;
        scanFolderTree(folderRow.folder, catalog, progress);
        window.setStatusText(
            formatText("%sロード=%d", progress.passPrefix(), progress.loadedCount.load()));
        window.repaintList(catalog.list);
    }
}

void walkCrossLists(ImageCatalog& catalogA, SearchProgress& progress, ImageCatalog& catalogB) {
    std::size_t i = 0;
    std::size_t j = 0;
    const auto walk = makePairWalk(catalogA, progress, &catalogB);
    while (i < catalogA.size() && j < catalogB.size() && !catalogA.stopRequested()) {
        ++progress.comparedCount;
        const SizeKey keyA = catalogA.sortedKeys[i];
        progress.currentKey = keyA;
        const SizeKey keyB = catalogB.sortedKeys[j];
        if (keyA > keyB) {
            catalogB.samples[j].reset();
            ++j;
            continue;
        }
        if (keyA == keyB) {
            // j stays while A's positions of this key pass, so they all meet the same run of B.
            walk->turn(i, j);
        }
        catalogA.samples[i].reset();
        ++i;
    }
}

} // namespace

void walkWithinList(ImageCatalog& catalog, SearchProgress& progress) {
    const std::size_t count = catalog.size();
    const auto walk = makePairWalk(catalog, progress, nullptr);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (catalog.stopRequested())
            break;
        ++progress.comparedCount;
        progress.currentKey = catalog.sortedKeys[i];
        if (catalog.sortedKeys[i + 1] == catalog.sortedKeys[i])
            walk->turn(i, i + 1);
        catalog.samples[i].reset();
    }
}

void runWithinListPass(ImageCatalog& catalog, SearchProgress& progress) {
    progress.resetPassCounters();
    SearchWindow& window = windowOf(catalog);
    window.setStatusText(formatText("%sロード ", progress.passPrefix()));
    showStartLine(catalog);
    scanTickedFolders(catalog, progress);
    if (catalog.size() > 0) {
        completeCatalog(catalog);
        if (catalog.policy == POLICY_DELETE_NEWER || catalog.policy == POLICY_DELETE_OLDER) {
            showCountStart(catalog, progress);
            walkWithinList(catalog, progress);
            window.refreshTickedFolderDates(catalog.list);
        }
    }
    showFinalLine(catalog, progress);
}

void runCrossListPass(ImageCatalog& catalogA, SearchProgress& progress, ImageCatalog& catalogB) {
    progress.resetPassCounters();
    showStartLine(catalogA);
    progress.loadedCount = static_cast<int>(catalogA.size() + catalogB.size());
    if (catalogA.size() > 0 && catalogB.size() > 0) {
        showCountStart(catalogA, progress);
        walkCrossLists(catalogA, progress, catalogB);
        windowOf(catalogA).refreshTickedFolderDates(catalogA.list);
        windowOf(catalogB).refreshTickedFolderDates(catalogB.list);
    }
    showFinalLine(catalogA, progress);
}

} // namespace varnock
