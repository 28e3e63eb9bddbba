#pragma once

#include "desktop/shared/main_layout.h"

#include <windows.h>

namespace varnock::win32 {

// The layout's pixels are those of a 96-dpi screen; a window on another screen scales them.
inline constexpr UINT DESIGN_DPI = DEFAULT_DPI;

class DpiScale {
public:
    explicit DpiScale(UINT dpi = DESIGN_DPI) : m_dpi(dpi == 0 ? DESIGN_DPI : dpi) {}
    static DpiScale ofWindow(HWND window) { return DpiScale(GetDpiForWindow(window)); }
    UINT dpi() const { return m_dpi; }
    // Pixels of the layout's design at this DPI.
    int pixels(int designPixels) const {
        return scaledPixels(designPixels, static_cast<int>(m_dpi));
    }

private:
    UINT m_dpi;
};

} // namespace varnock::win32
