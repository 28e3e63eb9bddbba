#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace varnock {

// Threads that take work from one search job. The job thread keeps the walk's order and its
// decisions; what it hands out here are computations whose results do not depend on when or
// where they run.
class WorkerPool final {
public:
    // threads beside the caller's own; with none, each task runs on the caller as it is handed
    // out.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threadCount() const { return static_cast<int>(m_threads.size()); }

    template <class Task> std::future<std::invoke_result_t<Task>> submit(Task task) {
        using Result = std::invoke_result_t<Task>;
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
        auto future = packaged->get_future();
        if (m_threads.empty())
            (*packaged)();
        else
            enqueue([packaged] { (*packaged)(); }, Urgency::Later);
        return future;
    }

    // Calls body(index) for every index below count, on the workers and on the calling thread,
    // at most mostAtOnce calls at a time, and returns when every call has returned; the first
    // exception a call threw is thrown here. A worker may call it too: it never waits for a task
    // that has not started.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& body,
                 std::size_t mostAtOnce = SIZE_MAX);

private:
    // A forEach's helpers go before tasks handed out earlier: its caller waits for them.
    enum class Urgency { Waited, Later };
    void enqueue(std::function<void()> task, Urgency urgency);
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping { false };
    std::vector<std::thread> m_threads;
};

} // namespace varnock
