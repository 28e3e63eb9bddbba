/*
 * Turns a similar pair into at most one request to recycle a file. settlePair picks the loser by
 * the inside policy when both files come from the same catalogue, and by the between policy
 * otherwise. recycleLoser then passes the request to recycleFile, along with the stamps both files
 * had when they were compared.
 */
#include "search/pair_outcome.h"

#include "search/policies.h"
#include "search/recycle_file.h"

namespace varnock {

namespace {

struct Candidate {
    const CatalogFile* file;
    std::size_t fileIndex;
    FileStamp decoded; // as compared
};

// Of a similar pair, the one file the policy deletes: by last-write time, ties by catalogue index.
const Candidate* chooseWithinList(const FileSystemView& view, const Candidate& first,
                                  const Candidate& second, InsidePolicy policy) {
    // The choice rests on the write times as they are now, not as compared. If either file cannot
    // be read, none is chosen and both stay.
    const auto firstNow = view.stat(first.file->path);
    const auto secondNow = view.stat(second.file->path);
    if (!firstNow || !secondNow)
        return nullptr;
    const FileTime firstTime = firstNow->lastWriteTime;
    const FileTime secondTime = secondNow->lastWriteTime;
    // With equal times and indexes 7 and 3, the second file counts as earlier, so DeleteNewer
    // picks the first.
    const bool firstIsEarlier =
        firstTime != secondTime ? firstTime < secondTime : first.fileIndex < second.fileIndex;
    const Candidate& earlier = firstIsEarlier ? first : second;
    const Candidate& later = firstIsEarlier ? second : first;
    return policy == InsidePolicy::DeleteNewer ? &later : &earlier;
}

void recycleLoser(SearchProgress& progress, ImageCatalog& catalog, const Candidate& loser,
                  const Candidate& keeper, SizeKey key, const PairMatch& match) {
    RecycleRequest request;
    request.what = RecycleWhat::File;
    request.path = loser.file->path;
    request.size = loser.decoded.size;
    request.keptPath = keeper.file->path;
    request.passNumber = progress.passNumber;
    request.key = key;
    request.meanDelta = match.meanDelta;
    request.meanDistance = match.meanDistance;
    recycleFile(progress, catalog, request, loser.decoded, keeper.decoded);
}

} // namespace

void settlePair(SearchProgress& progress, const PassSettings& pass, ImageCatalog& catalog,
                std::size_t position, const CatalogFile& fileI, const ImageCatalog& partners,
                std::size_t partner, const CatalogFile& fileK, const PairMatch& match) {
    const SizeKey key = catalog.sortedKeys[position];
    // Position is a place in sorted order; order turns it into the scan index that the tie-break
    // needs.
    const Candidate first { &fileI, static_cast<std::size_t>(catalog.order[position]),
                            match.stampA };
    const Candidate second { &fileK, static_cast<std::size_t>(partners.order[partner]),
                             match.stampB };
    // Being the same object, not the list id, marks a pass within one list.
    if (&partners == &catalog) {
        const Candidate* loser =
            chooseWithinList(*catalog.context->view, first, second, pass.inside);
        if (loser)
            recycleLoser(progress, catalog, *loser, loser == &first ? second : first, key, match);
        return;
    }
    // Here first is from list A and second from list B; any other policy value leaves both files.
    if (pass.between == BetweenPolicy::DeleteA)
        recycleLoser(progress, catalog, first, second, key, match);
    else if (pass.between == BetweenPolicy::DeleteB)
        recycleLoser(progress, catalog, second, first, key, match);
}

} // namespace varnock
