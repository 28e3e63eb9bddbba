#include "desktop/win32/fitted_captions.h"

#include "desktop/shared/fitted_font.h"
#include "desktop/win32/wide_strings.h"

#include <cstdlib>

namespace varnock::win32 {

namespace {

// GetDC to ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() { ReleaseDC(m_window, m_dc); }
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

int textWidth(HDC dc, HFONT font, const std::wstring& text) {
    const SelectedObject selected(dc, font);
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

} // namespace

HFONT FittedCaptions::fontOfHeight(int pixelHeight) {
    FontHandle& font = m_fonts[pixelHeight];
    if (!font) {
        LOGFONTW look = m_baseLook;
        look.lfHeight = -pixelHeight;
        look.lfWidth = 0;
        font.reset(CreateFontIndirectW(&look));
    }
    return font.get();
}

void FittedCaptions::fit(HWND control, HFONT base, int room, DpiScale scale) {
    if (base != m_base) {
        // The base changed (another DPI): every smaller font was of the old one.
        m_fonts.clear();
        m_base = base;
        m_baseLook = {};
        GetObjectW(base, sizeof m_baseLook, &m_baseLook);
    }
    const int naturalHeight = std::abs(m_baseLook.lfHeight);
    const std::wstring caption = windowText(control);
    HFONT chosen = base;
    if (base && naturalHeight > 0 && !caption.empty()) {
        const WindowDc dc(control);
        const int height = fittedFontSize(
            naturalHeight, scale.pixels(MINIMUM_FITTED_PIXEL_SIZE), room,
            [&](int candidate) { return textWidth(dc.get(), fontOfHeight(candidate), caption); });
        if (height != naturalHeight)
            chosen = fontOfHeight(height);
    }
    if (reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) != chosen)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
}

} // namespace varnock::win32
