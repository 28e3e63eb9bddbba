#pragma once

#include <memory>
#include <utility>
#include <windows.h>

namespace varnock {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct FindCloser {
    void operator()(HANDLE handle) const { FindClose(handle); }
};

// Win32 reports a failed open as INVALID_HANDLE_VALUE, which these take for no handle.
template <typename Closer> class Win32Handle {
public:
    Win32Handle() = default;
    explicit Win32Handle(HANDLE handle)
        : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Win32Handle(Win32Handle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Win32Handle& operator=(Win32Handle&& other) noexcept {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    Win32Handle(const Win32Handle&) = delete;
    ~Win32Handle() {
        if (m_handle)
            Closer {}(m_handle);
    }
    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HANDLE m_handle { nullptr };
};

using FileHandle = Win32Handle<HandleCloser>;
using FindHandle = Win32Handle<FindCloser>;

struct ComReleaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
// A COM interface pointer that holds one reference.
template <typename Interface> using ComPtr = std::unique_ptr<Interface, ComReleaser>;

struct CoTaskMemFreer {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};

} // namespace varnock
