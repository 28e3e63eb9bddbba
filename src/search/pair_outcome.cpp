#include "search/pair_outcome.h"

#include "search/policies.h"
#include "search/recycle_file.h"

#include <optional>

namespace varnock {

namespace {

struct Candidate {
    const CatalogFile* file;
    std::size_t fileIndex;
    FileStamp decoded; // as compared
};

struct Decision {
    const Candidate* loser;
    DecidedBy by;
};

// The smaller of two files, none when their byte sizes are equal.
const Candidate* smallerOf(const Candidate& first, const Candidate& second) {
    if (first.decoded.size == second.decoded.size)
        return nullptr;
    return first.decoded.size < second.decoded.size ? &first : &second;
}

// Of a similar pair, the one file the policy deletes: by byte size for DeleteSmaller, otherwise
// (and for equal sizes) by last-write time, ties by catalogue index. None when a file's time
// cannot be read.
std::optional<Decision> chooseWithinList(const FileSystemView& view, const Candidate& first,
                                         const Candidate& second, InsidePolicy policy) {
    const auto firstNow = view.stat(first.file->path);
    const auto secondNow = view.stat(second.file->path);
    if (!firstNow || !secondNow)
        return std::nullopt;
    if (policy == InsidePolicy::DeleteSmaller) {
        if (const Candidate* smaller = smallerOf(first, second))
            return Decision { smaller, DecidedBy::Smaller };
    }
    const FileTime firstTime = firstNow->lastWriteTime;
    const FileTime secondTime = secondNow->lastWriteTime;
    const bool firstIsEarlier =
        firstTime != secondTime ? firstTime < secondTime : first.fileIndex < second.fileIndex;
    const Candidate& earlier = firstIsEarlier ? first : second;
    const Candidate& later = firstIsEarlier ? second : first;
    if (policy == InsidePolicy::DeleteNewer)
        return Decision { &later, DecidedBy::Newer };
    return Decision { &earlier, DecidedBy::Older };
}

// first is the file of list A, second that of list B.
std::optional<Decision> chooseBetweenLists(const Candidate& first, const Candidate& second,
                                           BetweenPolicy policy) {
    switch (policy) {
    case BetweenPolicy::None:
        return std::nullopt;
    case BetweenPolicy::DeleteA:
        return Decision { &first, DecidedBy::A };
    case BetweenPolicy::DeleteSmaller:
        if (const Candidate* smaller = smallerOf(first, second))
            return Decision { smaller, DecidedBy::Smaller };
        [[fallthrough]];
    case BetweenPolicy::DeleteB:
        return Decision { &second, DecidedBy::B };
    }
    return std::nullopt;
}

void recycleLoser(SearchProgress& progress, ImageCatalog& catalog, const Decision& decision,
                  const Candidate& first, const Candidate& second, SizeKey key,
                  const PairMatch& match) {
    const Candidate& loser = *decision.loser;
    const Candidate& keeper = decision.loser == &first ? second : first;
    RecycleRequest request;
    request.what = RecycleWhat::File;
    request.path = loser.file->path;
    request.size = loser.decoded.size;
    request.keptPath = keeper.file->path;
    request.passNumber = progress.passNumber;
    request.key = key;
    request.meanDelta = match.meanDelta;
    request.meanDistance = match.meanDistance;
    request.decidedBy = decision.by;
    recycleFile(progress, catalog, request, loser.file->folder, loser.decoded, keeper.decoded);
}

} // namespace

void settlePair(SearchProgress& progress, const PassSettings& pass, ImageCatalog& catalog,
                std::size_t position, const CatalogFile& fileI, const ImageCatalog& partners,
                std::size_t partner, const CatalogFile& fileK, const PairMatch& match) {
    const SizeKey key = catalog.sortedKeys[position];
    const Candidate first { &fileI, static_cast<std::size_t>(catalog.order[position]),
                            match.stampA };
    const Candidate second { &fileK, static_cast<std::size_t>(partners.order[partner]),
                             match.stampB };
    const std::optional<Decision> decision =
        &partners == &catalog ? chooseWithinList(*catalog.context->view, first, second, pass.inside)
                              : chooseBetweenLists(first, second, pass.between);
    if (decision)
        recycleLoser(progress, catalog, *decision, first, second, key, match);
}

} // namespace varnock
