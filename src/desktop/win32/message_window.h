#pragma once

#include <windows.h>

namespace varnock::win32 {

// A top-level window of Varnock.exe whose messages go to an object: the object is the window's
// creation parameter and handles every message from WM_NCCREATE until WM_NCDESTROY. The window
// goes with the object, unless it went first.
class MessageWindow {
public:
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    // Null when the window could not be made, and once it is gone.
    HWND handle() const { return m_window; }

protected:
    MessageWindow() = default;
    ~MessageWindow();

    // Registers the window class once per process; the icon may be null.
    static void registerClass(HINSTANCE instance, const wchar_t* name, UINT style, HICON icon);
    // CreateWindowExW with this object as its creation parameter; handle() is set once it
    // returns, and already while WM_CREATE runs.
    void create(DWORD extendedStyle, const wchar_t* windowClass, const wchar_t* title, DWORD style,
                int width, int height, HWND owner, HINSTANCE instance);
    // Every message but WM_NCCREATE and WM_NCDESTROY, which this class answers.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    HWND m_window { nullptr };

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

} // namespace varnock::win32
