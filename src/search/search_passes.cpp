#include "search/search_passes.h"

#include "platform/text_format.h"
#include "search/counters_text.h"
#include "search/ticked_folder_dates.h"
#include "search/walk_method.h"
#include "texts/translation.h"

namespace varnock {

namespace {

JobEvents& eventsOf(const ImageCatalog& catalog) {
    return *catalog.context->events;
}

void showStartLine(const ImageCatalog& catalog, const PassSettings& pass) {
    eventsOf(catalog).resultLine(
        pass.resultLine, ResultText::Started,
        formatText(translated("%s 開始"), formatDateText(currentTime()).c_str()));
}

void showFinalLine(const ImageCatalog& catalog, const PassSettings& pass,
                   const SearchProgress& progress) {
    const std::string text = finalCountersText(progress, catalog.context->movesWording);
    JobEvents& events = eventsOf(catalog);
    events.statusText(text);
    events.resultLine(pass.resultLine, ResultText::Final, text);
    events.passFinished(passCounters(progress));
}

void showCountStart(const ImageCatalog& catalog, const SearchProgress& progress) {
    eventsOf(catalog).statusText(formatText(translated("%sカウント "), progress.passPrefix()));
}

// Keeps the progress record's run up to date as the walk goes through the positions of one
// catalogue. Within a list a position's partners are the later positions of its run, so the run's
// last file is done when the one before it is.
class RunProgress final {
public:
    enum class Partners { LaterOfRun, OtherList };

    RunProgress(const ImageCatalog& catalog, Partners partners, SearchProgress& progress)
        : m_catalog(catalog), m_partners(partners), m_progress(progress) {}

    // Does nothing while the position is still inside the known run, so runEnd() is asked once per
    // run.
    void enter(std::size_t position) {
        if (position >= m_first && position < m_last)
            return;
        m_first = position;
        m_last = runEnd(m_catalog, position);
        m_progress.runWalked = 0;
        m_progress.runLength = static_cast<int>(m_last - m_first);
    }
    // Every position of the run up to this one has met its partners.
    void walked(std::size_t position) {
        // For a run at positions 5 to 7, m_last is 8. Within a list, finishing 6 also finishes 7,
        // so walked goes from 1 to 3; between lists it goes to 2, since 7 still has partners to
        // meet.
        const bool lastLeft = m_partners == Partners::LaterOfRun && position + 2 == m_last;
        m_progress.runWalked = static_cast<int>((lastLeft ? m_last : position + 1) - m_first);
    }

private:
    const ImageCatalog& m_catalog;
    const Partners m_partners;
    SearchProgress& m_progress;
    std::size_t m_first { 0 };
    std::size_t m_last { 0 };
};

void scanTickedFolders(ImageCatalog& catalog, SearchProgress& progress) {
    JobEvents& events = eventsOf(catalog);
    catalog.rows = catalog.context->rows->rows(catalog.list);
    for (const FolderRow& row : catalog.rows) {
        // A stop leaves the catalogue with the folders scanned so far.
        if (catalog.stopRequested())
            return;
        if (!row.ticked || !catalog.context->view->isDirectory(row.folder))
            continue;
        scanFolderTree(row.folder, catalog, progress);
        events.statusText(loadedText(progress));
        events.folderScanned(catalog.list);
    }
}

void walkCrossLists(ImageCatalog& catalogA, ImageCatalog& catalogB, const PassSettings& pass,
                    SearchProgress& progress) {
    std::size_t i = 0;
    std::size_t j = 0;
    const auto walk = makePairWalk(catalogA, pass, progress, &catalogB);
    RunProgress run(catalogA, RunProgress::Partners::OtherList, progress);
    progress.walkLength = static_cast<int>(catalogA.size() + catalogB.size());
    while (i < catalogA.size() && j < catalogB.size() && !catalogA.stopRequested()) {
        ++progress.comparedCount;
        const SizeKey keyA = catalogA.sortedKeys[i];
        progress.currentKey = keyA;
        const SizeKey keyB = catalogB.sortedKeys[j];
        if (keyA > keyB) {
            catalogB.samples[j].reset();
            ++j;
            ++progress.walkedPositions;
            continue;
        }
        if (keyA == keyB) {
            // j stays while A's positions of this key pass, so they all meet the same run of B.
            run.enter(i);
            walk->turn(i, j);
            run.walked(i);
        }
        catalogA.samples[i].reset();
        ++i;
        ++progress.walkedPositions;
    }
}

} // namespace

void walkWithinList(ImageCatalog& catalog, const PassSettings& pass, SearchProgress& progress) {
    const std::size_t count = catalog.size();
    const auto walk = makePairWalk(catalog, pass, progress, nullptr);
    RunProgress run(catalog, RunProgress::Partners::LaterOfRun, progress);
    progress.walkLength = count > 0 ? static_cast<int>(count - 1) : 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (catalog.stopRequested())
            break;
        ++progress.comparedCount;
        progress.currentKey = catalog.sortedKeys[i];
        run.enter(i);
        if (catalog.sortedKeys[i + 1] == catalog.sortedKeys[i])
            walk->turn(i, i + 1);
        catalog.samples[i].reset();
        run.walked(i);
        ++progress.walkedPositions;
    }
}

void runWithinListPass(ImageCatalog& catalog, const PassSettings& pass, SearchProgress& progress) {
    progress.resetPassCounters();
    JobEvents& events = eventsOf(catalog);
    events.statusText(formatText(translated("%sロード "), progress.passPrefix()));
    showStartLine(catalog, pass);
    scanTickedFolders(catalog, progress);
    if (catalog.size() > 0) {
        // Done even without an inside policy, because pass 3 relies on the sorted keys.
        completeCatalog(catalog);
        if (pass.inside != InsidePolicy::None) {
            showCountStart(catalog, progress);
            walkWithinList(catalog, pass, progress);
            sendTickedFolderDates(catalog.rows, catalog.list, events, *catalog.context->view);
        }
    }
    // Reached by an empty or stopped pass too, so each started line gets its final text.
    showFinalLine(catalog, pass, progress);
}

void runCrossListPass(ImageCatalog& catalogA, ImageCatalog& catalogB, const PassSettings& pass,
                      SearchProgress& progress) {
    progress.resetPassCounters();
    showStartLine(catalogA, pass);
    // This pass scans nothing, so the count comes from the catalogues. It has to follow the reset,
    // which zeroes it.
    progress.loadedCount = static_cast<int>(catalogA.size() + catalogB.size());
    if (catalogA.size() > 0 && catalogB.size() > 0) {
        showCountStart(catalogA, progress);
        walkCrossLists(catalogA, catalogB, pass, progress);
        // The folders the catalogues were made of, as passes 1 and 2 read them.
        for (const ImageCatalog* catalog : { &catalogA, &catalogB })
            sendTickedFolderDates(catalog->rows, catalog->list, eventsOf(*catalog),
                                  *catalog->context->view);
    }
    showFinalLine(catalogA, pass, progress);
}

} // namespace varnock
