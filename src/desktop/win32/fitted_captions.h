#pragma once

#include "desktop/win32/dpi_scale.h"
#include "desktop/win32/gui_handles.h"

#include <map>
#include <windows.h>

namespace varnock::win32 {

// Fonts for captions too wide for their controls: the base font shrunk until the caption fits,
// never below the smallest size Japanese can be read at. Owns the smaller fonts, which must
// outlive the controls that show them.
class FittedCaptions {
public:
    // Gives control the base font when its caption fits room (pixels), else a smaller one.
    void fit(HWND control, HFONT base, int room, DpiScale scale);

private:
    HFONT fontOfHeight(int pixelHeight);

    HFONT m_base { nullptr };
    LOGFONTW m_baseLook {};
    std::map<int, FontHandle> m_fonts; // by pixel height, all of the base font's face
};

} // namespace varnock::win32
