#pragma once

#include "desktop/win32/dpi_scale.h"
#include "desktop/win32/gui_handles.h"
#include "desktop/win32/message_window.h"
#include "desktop/win32/tooltip.h"
#include "search/job_events.h"
#include "search/search_progress.h"

#include <memory>
#include <string>
#include <windows.h>

namespace varnock::win32 {

// "画像表示": the last similar pair side by side, each picture shrunk to fit its half, its path as
// the half's tip, and the statistics line in the status bar. Owned by the main window, hidden
// rather than closed, so it keeps its place. Window thread only.
class ViewerWindow final : public MessageWindow {
public:
    ViewerWindow(HINSTANCE instance, HWND owner, SearchProgress& progress);
    // The statistics line as the search stands, the pair's tips, and the window shown.
    void showStatistics();
    // A pair's own line, as its pass stands now; empty for a folder.
    std::string pairStatistics(const RecycleRequest& request) const;
    // Start: the pictures go and the window hides.
    void releaseAndHide();

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint();
    int statusHeight() const;

    SearchProgress& m_progress;
    HWND m_statusBar { nullptr };
    std::unique_ptr<Tooltip> m_tips;
    bool m_placed { false }; // once shown, the window stays where the user leaves it
};

} // namespace varnock::win32
