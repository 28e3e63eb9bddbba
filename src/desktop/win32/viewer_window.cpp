#include "desktop/win32/viewer_window.h"

#include "desktop/shared/fitted_rect.h"
#include "desktop/shared/half_rect.h"
#include "desktop/shared/viewer_statistics.h"
#include "desktop/shared/viewer_window.h"
#include "desktop/win32/control_ids.h"
#include "desktop/win32/wide_strings.h"
#include "desktop/win32/window_placement.h"

#include <commctrl.h>
#include <mutex>

namespace varnock::win32 {

namespace {

constexpr int TIP_WIDTH = 400;

PixelRect clientRect(HWND window) {
    RECT client {};
    GetClientRect(window, &client);
    return PixelRect { client.left, client.top, client.right, client.bottom };
}

RECT toRect(const PixelRect& rect) {
    return RECT { rect.left, rect.top, rect.right, rect.bottom };
}

// bitmap, which may be null, smoothly shrunk into target as a picture of pictureSize lands there.
void drawFitted(HDC dc, const Bitmap* bitmap, BitmapSize pictureSize, const PixelRect& target) {
    if (!bitmap)
        return;
    const std::optional<PixelRect> destination =
        fittedRect(pictureSize.width, pictureSize.height, target);
    if (!destination || destination->isEmpty())
        return;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // Rows of 4-byte pixels; a negative height puts row 0 at the top, as the bitmap has it.
    info.bmiHeader.biWidth = static_cast<LONG>(bitmap->stride / 4);
    info.bmiHeader.biHeight = -bitmap->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, destination->left, destination->top, destination->width(),
                  destination->height(), 0, 0, bitmap->width, bitmap->height, bitmap->pixels.get(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

ViewerWindow::ViewerWindow(HINSTANCE instance, HWND owner, SearchProgress& progress)
    : m_progress(progress) {
    registerClass(instance, VIEWER_WINDOW_CLASS, CS_HREDRAW | CS_VREDRAW, nullptr);
    const DpiScale scale = DpiScale::ofWindow(owner);
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
    RECT frame { 0, 0, scale.pixels(VIEWER_CLIENT_WIDTH), scale.pixels(VIEWER_CLIENT_HEIGHT) };
    AdjustWindowRectExForDpi(&frame, style, FALSE, WS_EX_CONTROLPARENT, scale.dpi());
    create(WS_EX_CONTROLPARENT, VIEWER_WINDOW_CLASS, wide(viewerTitle()).c_str(), style,
           frame.right - frame.left, frame.bottom - frame.top, owner, instance);
    SendMessageW(m_window, WM_SETICON, ICON_BIG, GetClassLongPtrW(owner, GCLP_HICON));
    m_statusBar = CreateWindowExW(
        0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, m_window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(VIEWER_STATUS_BAR_ID)), instance, nullptr);
    SendMessageW(m_statusBar, WM_SETFONT, SendMessageW(owner, WM_GETFONT, 0, 0), FALSE);
    m_tips = std::make_unique<Tooltip>(m_window, scale.pixels(TIP_WIDTH));
    m_tips->activate(false);
}

LRESULT ViewerWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        SendMessageW(m_statusBar, WM_SIZE, 0, 0);
        InvalidateRect(m_window, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_CLOSE:
        ShowWindow(m_window, SW_HIDE);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            ShowWindow(m_window, SW_HIDE);
        return 0;
    default:
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

int ViewerWindow::statusHeight() const {
    RECT rect {};
    GetWindowRect(m_statusBar, &rect);
    return rect.bottom - rect.top;
}

void ViewerWindow::paint() {
    PaintScope paint(m_window);
    const PixelRect client = clientRect(m_window);
    const std::lock_guard lock(m_progress.bitmapMutex);
    for (const ViewerHalf half : { ViewerHalf::Left, ViewerHalf::Right }) {
        const PixelRect area = halfRect(client, statusHeight(), half);
        const RECT fill = toRect(area);
        FillRect(paint.dc(), &fill, GetSysColorBrush(COLOR_WINDOW));
        const bool left = half == ViewerHalf::Left;
        drawFitted(paint.dc(), left ? m_progress.leftBitmap.get() : m_progress.rightBitmap.get(),
                   left ? m_progress.leftSize : m_progress.rightSize, area);
    }
}

void ViewerWindow::showStatistics() {
    SetWindowTextW(m_statusBar, wide(formatViewerStatistics(m_progress)).c_str());
    const PixelRect client = clientRect(m_window);
    {
        const std::lock_guard lock(m_progress.bitmapMutex);
        for (const ViewerHalf half : { ViewerHalf::Left, ViewerHalf::Right }) {
            const std::string& path =
                half == ViewerHalf::Left ? m_progress.leftPath : m_progress.rightPath;
            m_tips->setAreaTip(static_cast<UINT>(half),
                               toRect(halfRect(client, statusHeight(), half)), path);
        }
    }
    m_tips->activate(true);
    InvalidateRect(m_window, nullptr, TRUE);
    // The first time beside the main window; later where the user left it.
    if (!m_placed) {
        placeBesideOwner(m_window);
        m_placed = true;
    }
    ShowWindow(m_window, SW_SHOWNOACTIVATE);
}

std::string ViewerWindow::pairStatistics(const RecycleRequest& request) const {
    return request.what == RecycleWhat::File ? formatPairStatistics(m_progress, request)
                                             : std::string();
}

void ViewerWindow::releaseAndHide() {
    ShowWindow(m_window, SW_HIDE);
    m_progress.releaseViewerBitmaps();
}

} // namespace varnock::win32
