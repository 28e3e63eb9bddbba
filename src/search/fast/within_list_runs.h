#pragma once

#include "search/fast/run_walk.h"
#include "search/pair_walk.h"

#include <cstddef>
#include <future>
#include <memory>

namespace varnock {

// The walks of one list's runs of equal keys, one after the other. While a run is walked, a
// worker makes the next run's walk, building its samples and its index and starting the full
// tests of its first pairs: a run's files have a key no other run's files have, so nothing the
// current walk recycles can be among them.
class WithinListRuns final : public PairWalk {
public:
    WithinListRuns(ImageCatalog& catalog, const PassSettings& pass, SearchProgress& progress)
        : m_catalog(catalog), m_pass(pass), m_progress(progress) {}
    // Waits for the walk being made: it reads the catalogue.
    ~WithinListRuns() override;
    WithinListRuns(const WithinListRuns&) = delete;
    WithinListRuns& operator=(const WithinListRuns&) = delete;

    // position is one of a run's; its partners are the later positions of its run.
    void turn(std::size_t position, std::size_t) override { at(position).turn(position); }

private:
    // The walk of the run that holds position, a position of a run.
    RunWalk& at(std::size_t position);
    void prepareAfter(std::size_t position);
    void dropPrepared();

    ImageCatalog& m_catalog;
    const PassSettings m_pass;
    SearchProgress& m_progress;
    std::unique_ptr<RunWalk> m_current;
    std::size_t m_preparedFirst { 0 };
    std::future<std::unique_ptr<RunWalk>> m_prepared;
};

} // namespace varnock
