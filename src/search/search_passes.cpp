#include "search/search_passes.h"

#include "search/compare_images.h"
#include "search/policies.h"
#include "search/recycle_file.h"
#include "search/sample_grid.h"
#include "search/text_format.h"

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

CatalogFile catalogFileAt(const ImageCatalog& catalog, std::size_t position) {
    return CatalogFile { catalog.pathAt(position), catalog.identityAt(position) };
}

// The sample of a sorted position, built on first need; a build that fails is tried again at
// the next pair that needs it.
const SampleBuffer* sampleAt(ImageCatalog& catalog, std::size_t position, const CatalogFile& file,
                             SizeKey key, const SampleGrid& grid) {
    auto& sample = catalog.samples[position];
    if (!sample)
        sample = buildSampleBuffer(file, key, grid, *catalog.context);
    return sample.get();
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

struct Candidate {
    const CatalogFile* file;
    std::size_t fileIndex;
    FileStamp decoded; // as compared
};

// Of a similar pair, the one file the policy deletes: by last-write time, ties by catalogue index.
const Candidate* chooseWithinList(const Candidate& first, const Candidate& second, int policy) {
    const auto firstNow = statPath(first.file->path);
    const auto secondNow = statPath(second.file->path);
    if (!firstNow || !secondNow)
        return nullptr;
    const FileTime firstTime = firstNow->lastWriteTime;
    const FileTime secondTime = secondNow->lastWriteTime;
    const bool firstIsEarlier =
        firstTime != secondTime ? firstTime < secondTime : first.fileIndex < second.fileIndex;
    const Candidate& earlier = firstIsEarlier ? first : second;
    const Candidate& later = firstIsEarlier ? second : first;
    return policy == POLICY_DELETE_NEWER ? &later : &earlier;
}

void recycleLoser(SearchProgress& progress, ImageCatalog& catalog, const Candidate& loser,
                  const Candidate& keeper, SizeKey key, const PairMatch& match) {
    RecycleRequest request;
    request.what = RecycleWhat::File;
    request.path = loser.file->path;
    request.keptPath = keeper.file->path;
    request.passNumber = progress.passNumber;
    request.key = key;
    request.meanDelta = match.meanDelta;
    request.meanDistance = match.meanDistance;
    recycleFile(progress, catalog, request, loser.decoded, keeper.decoded);
}

// Compares position i with every later position of its run of equal keys.
void walkRun(ImageCatalog& catalog, SearchProgress& progress, std::size_t i) {
    const SizeKey key = catalog.sortedKeys[i];
    const SampleGrid grid = computeSampleGrid(key);
    const CatalogFile fileI = catalogFileAt(catalog, i);
    for (std::size_t k = i + 1; k < catalog.size() && catalog.sortedKeys[k] == key; ++k) {
        const CatalogFile fileK = catalogFileAt(catalog, k);
        // Two paths to one file on disk (a folder ticked twice, a link, a hard link) are no pair.
        if (fileI.identity == fileK.identity)
            continue;
        const SampleBuffer* samplesI = sampleAt(catalog, i, fileI, key, grid);
        const SampleBuffer* samplesK = sampleAt(catalog, k, fileK, key, grid);
        if (!samplesI || !samplesK)
            continue;
        const auto match = compareImages(*samplesI, fileI, *samplesK, fileK, key, grid.sampleCount,
                                         catalog.threshold, progress, *catalog.context);
        if (!match)
            continue;
        const Candidate first { &fileI, static_cast<std::size_t>(catalog.order[i]), match->stampA };
        const Candidate second { &fileK, static_cast<std::size_t>(catalog.order[k]),
                                 match->stampB };
        const Candidate* loser = chooseWithinList(first, second, catalog.policy);
        if (!loser)
            continue;
        recycleLoser(progress, catalog, *loser, loser == &first ? second : first, key, *match);
    }
}

void walkWithinList(ImageCatalog& catalog, SearchProgress& progress) {
    const std::size_t count = catalog.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (catalog.stopRequested())
            break;
        ++progress.comparedCount;
        progress.currentKey = catalog.sortedKeys[i];
        if (catalog.sortedKeys[i + 1] == catalog.sortedKeys[i])
            walkRun(catalog, progress, i);
        catalog.samples[i].reset();
    }
}

// A's position i against B's run of equal keys from j on.
void walkCrossRun(ImageCatalog& catalogA, SearchProgress& progress, ImageCatalog& catalogB,
                  std::size_t i, std::size_t j) {
    const SizeKey key = catalogA.sortedKeys[i];
    const SampleGrid grid = computeSampleGrid(key);
    const CatalogFile fileA = catalogFileAt(catalogA, i);
    for (std::size_t jj = j; jj < catalogB.size() && catalogB.sortedKeys[jj] == key; ++jj) {
        const CatalogFile fileB = catalogFileAt(catalogB, jj);
        if (fileA.identity == fileB.identity)
            continue;
        const SampleBuffer* samplesA = sampleAt(catalogA, i, fileA, key, grid);
        const SampleBuffer* samplesB = sampleAt(catalogB, jj, fileB, key, grid);
        if (!samplesA || !samplesB)
            continue;
        const auto match = compareImages(*samplesA, fileA, *samplesB, fileB, key, grid.sampleCount,
                                         catalogA.threshold, progress, *catalogA.context);
        if (!match)
            continue;
        const Candidate candidateA { &fileA, static_cast<std::size_t>(catalogA.order[i]),
                                     match->stampA };
        const Candidate candidateB { &fileB, static_cast<std::size_t>(catalogB.order[jj]),
                                     match->stampB };
        if (catalogA.policy == POLICY_DELETE_A)
            recycleLoser(progress, catalogA, candidateA, candidateB, key, *match);
        else if (catalogA.policy == POLICY_DELETE_B)
            recycleLoser(progress, catalogA, candidateB, candidateA, key, *match);
    }
}

void walkCrossLists(ImageCatalog& catalogA, SearchProgress& progress, ImageCatalog& catalogB) {
    std::size_t i = 0;
    std::size_t j = 0;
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
        if (keyA == keyB)
            walkCrossRun(catalogA, progress, catalogB, i, j);
        catalogA.samples[i].reset();
        ++i;
    }
}

} // namespace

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
