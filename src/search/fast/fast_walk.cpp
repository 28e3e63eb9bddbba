/*
 * Picks the walk for one pass, within a single list or between two, and for two lists keeps one
 * RunWalk across turns, so that the samples and index made for a run serve its later positions
 * too.
 */
#include "search/fast/fast_walk.h"

#include "search/fast/run_walk.h"
#include "search/fast/within_list_runs.h"

#include <optional>

namespace varnock {

namespace {

// A's positions of one key all meet the same run of B, walked as one.
class BetweenListRuns final : public PairWalk {
public:
    BetweenListRuns(ImageCatalog& catalogA, const PassSettings& pass, SearchProgress& progress,
                    ImageCatalog& catalogB)
        : m_catalogA(catalogA), m_pass(pass), m_progress(progress), m_catalogB(catalogB) {}

    void turn(std::size_t position, std::size_t firstPartner) override {
        // emplace destroys the finished run before making the next, which waits for that run's
        // workers and drops samples no pair claimed; firstPartner matters only here.
        if (!m_run || !m_run->holds(position))
            m_run.emplace(m_catalogA, m_pass, m_progress, m_catalogB, position, firstPartner);
        m_run->turn(position);
    }

private:
    ImageCatalog& m_catalogA;
    const PassSettings m_pass;
    SearchProgress& m_progress;
    ImageCatalog& m_catalogB;
    std::optional<RunWalk> m_run;
};

} // namespace

std::unique_ptr<PairWalk> makeFastWalk(ImageCatalog& catalog, const PassSettings& pass,
                                       SearchProgress& progress, ImageCatalog* partners) {
    if (partners)
        return std::make_unique<BetweenListRuns>(catalog, pass, progress, *partners);
    return std::make_unique<WithinListRuns>(catalog, pass, progress);
}

} // namespace varnock
