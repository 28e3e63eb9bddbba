#include "search/search_job.h"

#include "search/image_catalog.h"
#include "search/search_passes.h"

namespace varnock {

namespace {

ImageCatalog makeCatalog(const std::atomic<bool>& stop, SearchContext& context, ListId list) {
    ImageCatalog catalog;
    catalog.stopFlag = &stop;
    catalog.list = list;
    catalog.context = &context;
    return catalog;
}

} // namespace

void runSearch(const SearchRequest& request, const std::atomic<bool>& stop, JobEvents& events,
               SearchProgress& progress) {
    SearchContext context { &events,         request.rows, request.trash,
                            request.decoder, {},           request.tuning };
    context.view = request.view;
    context.movesWording = request.movesWording;
    context.excluded = request.excluded;
    const SearchPolicies& policies = request.policies;
    const int threshold = squaredDistanceLimit(request.tolerance);
    ImageCatalog catalogA = makeCatalog(stop, context, ListId::A);
    ImageCatalog catalogB = makeCatalog(stop, context, ListId::B);
    for (const ResultLine line : { ResultLine::PassA, ResultLine::PassB, ResultLine::CrossPass })
        events.resultLine(line, ResultText::Cleared, "");
    const bool between = policies.between != BetweenPolicy::None;
    if (!stop && (policies.insideA != InsidePolicy::None || between)) {
        progress.passNumber = 1;
        runWithinListPass(catalogA, { ResultLine::PassA, policies.insideA, {}, threshold },
                          progress);
    }
    if (!stop && (policies.insideB != InsidePolicy::None || between)) {
        progress.passNumber = 2;
        runWithinListPass(catalogB, { ResultLine::PassB, policies.insideB, {}, threshold },
                          progress);
    }
    if (!stop && between) {
        progress.passNumber = 3;
        runCrossListPass(catalogA, catalogB,
                         { ResultLine::CrossPass, InsidePolicy::None, policies.between, threshold },
                         progress);
    }
    events.statusText("");
    releaseCatalog(catalogA);
    releaseCatalog(catalogB);
}

} // namespace varnock
