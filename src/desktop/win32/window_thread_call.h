#pragma once

#include <cassert>
#include <functional>
#include <type_traits>
#include <windows.h>

namespace varnock::win32 {

// Answered by a window procedure that hands its message to answerWindowThreadCall.
inline constexpr UINT WM_APP_WINDOW_THREAD_CALL = WM_APP + 1;

// Runs function on window's thread and returns its result once it has run there; the calling job
// thread waits, so the function may use what the caller holds on its stack.
template <typename Function> auto callOnWindowThread(HWND window, Function function) {
    assert(GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId() &&
           "a call from the window thread would wait for itself");
    using Result = std::invoke_result_t<Function>;
    if constexpr (std::is_void_v<Result>) {
        std::function<void()> call = function;
        SendMessageW(window, WM_APP_WINDOW_THREAD_CALL, 0, reinterpret_cast<LPARAM>(&call));
    } else {
        Result result {};
        std::function<void()> call = [&] { result = function(); };
        SendMessageW(window, WM_APP_WINDOW_THREAD_CALL, 0, reinterpret_cast<LPARAM>(&call));
        return result;
    }
}

inline LRESULT answerWindowThreadCall(LPARAM call) {
    (*reinterpret_cast<std::function<void()>*>(call))();
    return 1;
}

} // namespace varnock::win32
