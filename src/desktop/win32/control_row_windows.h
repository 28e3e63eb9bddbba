#pragma once

#include "desktop/shared/main_layout.h"
#include "desktop/win32/dpi_scale.h"
#include "desktop/win32/fitted_captions.h"
#include "desktop/win32/tooltip.h"

#include <vector>
#include <windows.h>

namespace varnock::win32 {

// The controls of the five control rows, made from their tables as children of one window; each
// keeps its table id as its child id, so GetDlgItem finds it.
class ControlRowWindows {
public:
    // Each button shows its own caption as its tip.
    ControlRowWindows(HWND parent, Tooltip& tips);
    ControlRowWindows(const ControlRowWindows&) = delete;
    ControlRowWindows& operator=(const ControlRowWindows&) = delete;

    // Places row k in band k of layout, each control at its weight's share of width, its
    // caption in font or, where it does not fit, smaller.
    void layout(const MainLayout& layout, int width, HFONT font, DpiScale scale);
    HWND control(int id) const { return GetDlgItem(m_parent, id); }
    bool isChecked(int id) const;

private:
    HWND m_parent;
    FittedCaptions m_captions;
};

} // namespace varnock::win32
