#include "desktop/win32/message_window.h"

namespace varnock::win32 {

MessageWindow::~MessageWindow() {
    if (!m_window)
        return;
    // What derives from this class is gone already: the last messages go to the default handling.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
}

void MessageWindow::registerClass(HINSTANCE instance, const wchar_t* name, UINT style, HICON icon) {
    WNDCLASSEXW windowClass {};
    if (GetClassInfoExW(instance, name, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

void MessageWindow::create(DWORD extendedStyle, const wchar_t* windowClass, const wchar_t* title,
                           DWORD style, int width, int height, HWND owner, HINSTANCE instance) {
    CreateWindowExW(extendedStyle, windowClass, title, style, CW_USEDEFAULT, CW_USEDEFAULT, width,
                    height, owner, nullptr, instance, this);
}

LRESULT CALLBACK MessageWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<MessageWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->onMessage(message, wParam, lParam);
}

} // namespace varnock::win32
