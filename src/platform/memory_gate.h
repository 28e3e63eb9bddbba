#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace varnock {

// Bytes that work running side by side may hold at once. Work that would go beyond them waits
// until others hand theirs back; work that finds nobody else inside goes ahead whatever it needs.
class MemoryGate final {
public:
    explicit MemoryGate(std::uint64_t capacity) : m_capacity(capacity) {}
    MemoryGate(const MemoryGate&) = delete;
    MemoryGate& operator=(const MemoryGate&) = delete;

    // The bytes held for one piece of work until it is destroyed.
    class Pass final {
    public:
        Pass() = default;
        Pass(Pass&& other) noexcept : m_gate(other.m_gate), m_bytes(other.m_bytes) {
            other.m_gate = nullptr;
        }
        Pass& operator=(Pass&&) = delete;
        Pass(const Pass&) = delete;
        ~Pass() {
            if (m_gate)
                m_gate->leave(m_bytes);
        }

    private:
        friend class MemoryGate;
        Pass(MemoryGate* gate, std::uint64_t bytes) : m_gate(gate), m_bytes(bytes) {}
        MemoryGate* m_gate { nullptr };
        std::uint64_t m_bytes { 0 };
    };

    Pass enter(std::uint64_t bytes) {
        std::unique_lock lock(m_mutex);
        m_left.wait(lock, [&] { return m_held == 0 || m_held + bytes <= m_capacity; });
        m_held += bytes;
        return Pass(this, bytes);
    }

private:
    void leave(std::uint64_t bytes) {
        {
            std::lock_guard lock(m_mutex);
            m_held -= bytes;
        }
        m_left.notify_all();
    }

    std::uint64_t m_capacity;
    std::uint64_t m_held { 0 };
    std::mutex m_mutex;
    std::condition_variable m_left;
};

} // namespace varnock
