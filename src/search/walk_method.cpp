/*
 * Chooses between two pair walks by the context's tuning; the choice of header readers rests on
 * the same test.
 */
#include "search/walk_method.h"

#include "search/fast/fast_walk.h"
#include "search/plain_walk.h"

namespace varnock {

namespace {

bool walksFast(const SearchContext& context) {
    return context.tuning.method == WalkMethod::Fast;
}

} // namespace

std::unique_ptr<PairWalk> makePairWalk(ImageCatalog& catalog, const PassSettings& pass,
                                       SearchProgress& progress, ImageCatalog* partners) {
    // PlainWalk takes a reference, so a null partners becomes catalog itself; the fast walk
    // receives the pointer unchanged.
    if (!walksFast(*catalog.context))
        return std::make_unique<PlainWalk>(catalog, pass, progress, partners ? *partners : catalog);
    return makeFastWalk(catalog, pass, progress, partners);
}

WorkerPool* headerReaders(const SearchContext& context) {
    return walksFast(context) ? &context.workers() : nullptr;
}

} // namespace varnock
