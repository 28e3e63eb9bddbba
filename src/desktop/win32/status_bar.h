#pragma once

#include "desktop/win32/dpi_scale.h"

#include <string>
#include <windows.h>

namespace varnock::win32 {

enum class JobThreads { None, Running };

// The main window's status bar: part 0 the job's text, part 1 the thread count, drawn by its
// owner in red while a job thread runs.
class StatusBar {
public:
    StatusBar(HWND parent, int id);
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    HWND handle() const { return m_bar; }
    int height() const;
    // Part 1 keeps its design width at the window's DPI; part 0 takes the rest.
    void setParts(DpiScale scale);
    void setJobText(const std::string& text);
    void setThreadText(const std::string& text, JobThreads threads);
    // The parent's WM_DRAWITEM for part 1; false for any other item.
    bool drawItem(const DRAWITEMSTRUCT& item) const;

private:
    HWND m_bar { nullptr };
    std::wstring m_threadText;
    JobThreads m_threads { JobThreads::None };
};

} // namespace varnock::win32
