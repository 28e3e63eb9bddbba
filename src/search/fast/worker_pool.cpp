/*
 * Runs queued tasks on a fixed set of threads and spreads indexed loops over them. Workers sleep
 * until the shared deque has a task or the pool is stopping, and take from its front. A loop's
 * caller queues helpers, then claims indices alongside them through one atomic counter.
 */
#include "search/fast/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace varnock {

namespace {

// Shared with helpers that may start only after forEach has returned; they then find nothing
// left to do and never touch the body.
struct ForEachState {
    std::size_t count { 0 };
    std::function<void(std::size_t)> body;
    std::atomic<std::size_t> next { 0 };
    std::atomic<std::size_t> finished { 0 };
    std::mutex mutex;
    std::condition_variable allFinished;
    std::exception_ptr error;
};

void takeIndices(ForEachState& state) {
    // Each increment claims one index: with count 3, the claims 0, 1 and 2 run the body, and later
    // ones end the loop.
    for (std::size_t index = state.next++; index < state.count; index = state.next++) {
        try {
            state.body(index);
        } catch (...) {
            // Stored before the index counts as finished, so the caller sees it; the remaining
            // indices still run.
            std::lock_guard lock(state.mutex);
            if (!state.error)
                state.error = std::current_exception();
        }
        // Notifying under the mutex keeps the wake-up from falling between the caller's test and
        // its sleep.
        if (++state.finished == state.count) {
            std::lock_guard lock(state.mutex);
            state.allFinished.notify_all();
        }
    }
}

} // namespace

WorkerPool::WorkerPool(int threads) {
    for (int thread = 0; thread < threads; ++thread)
        m_threads.emplace_back([this] { serve(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void WorkerPool::enqueue(std::function<void()> task, Urgency urgency) {
    {
        std::lock_guard lock(m_mutex);
        if (urgency == Urgency::Waited)
            m_tasks.push_front(std::move(task));
        else
            m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void WorkerPool::serve() {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            // Tasks handed out before the end still run: their futures are waited for.
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Run without the lock, so a task may itself enqueue.
        task();
    }
}

void WorkerPool::forEach(std::size_t count, const std::function<void(std::size_t)>& body,
                         std::size_t mostAtOnce) {
    if (count == 0)
        return;
    auto state = std::make_shared<ForEachState>();
    state->count = count;
    state->body = body;
    // The caller is one of the runners: 8 threads, count 10 and mostAtOnce 4 give 3 helpers. Zero
    // mostAtOnce counts as 1, so the subtraction cannot wrap.
    const std::size_t helpers =
        std::min({ m_threads.size(), count - 1, std::max<std::size_t>(mostAtOnce, 1) - 1 });
    for (std::size_t helper = 0; helper < helpers; ++helper)
        enqueue([state] { takeIndices(*state); }, Urgency::Waited);
    takeIndices(*state);
    std::unique_lock lock(state->mutex);
    state->allFinished.wait(lock, [&] { return state->finished == state->count; });
    if (state->error)
        std::rethrow_exception(state->error);
}

} // namespace varnock
