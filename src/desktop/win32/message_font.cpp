#include "desktop/win32/message_font.h"

namespace varnock::win32 {

FontHandle createMessageFont(DpiScale scale) {
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                    scale.dpi()))
        return nullptr;
    return FontHandle(CreateFontIndirectW(&metrics.lfMessageFont));
}

void setFontOfChildren(HWND parent, HFONT font) {
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM font) {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(font));
}

} // namespace varnock::win32
