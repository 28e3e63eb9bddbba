#pragma once

#include <string>
#include <windows.h>

namespace varnock::win32 {

// A tooltip control owned by a window, with one tip per control it is told of.
class Tooltip {
public:
    Tooltip(HWND owner, int maxTipWidth);
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;
    ~Tooltip() { DestroyWindow(m_tooltip); }

    HWND handle() const { return m_tooltip; }
    // The control shows text as its tip, in place of any it had.
    void setTip(HWND control, const std::string& text);
    // A tip for a rectangle of the owner's client area, by its number.
    void setAreaTip(UINT number, const RECT& area, const std::string& text);
    void activate(bool active);

private:
    HWND m_owner;
    HWND m_tooltip { nullptr };
};

} // namespace varnock::win32
