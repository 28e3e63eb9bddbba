#include "desktop/win32/window_placement.h"

#include "desktop/shared/beside_window.h"

namespace varnock::win32 {

namespace {

PixelRect pixelRect(const RECT& rect) {
    return PixelRect { rect.left, rect.top, rect.right, rect.bottom };
}

} // namespace

void placeBesideOwner(HWND window) {
    RECT owner {};
    RECT frame {};
    GetWindowRect(GetWindow(window, GW_OWNER), &owner);
    GetWindowRect(window, &frame);
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const PixelPoint place = besideWindow(pixelRect(owner), frame.right - frame.left,
                                          frame.bottom - frame.top, pixelRect(monitor.rcWork));
    SetWindowPos(window, nullptr, place.x, place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace varnock::win32
