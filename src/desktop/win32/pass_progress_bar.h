#pragma once

#include "search/search_progress.h"

#include <windows.h>

namespace varnock::win32 {

// The bar over the running pass's result line: how far its walk is, or while nobody knows how
// many files there are, that something moves, with the pass's counters written across it.
class PassProgressBar {
public:
    explicit PassProgressBar(HWND parent);
    PassProgressBar(const PassProgressBar&) = delete;
    PassProgressBar& operator=(const PassProgressBar&) = delete;

    HWND handle() const { return m_bar; }
    // Over resultLine, as progress stands.
    void showOver(HWND resultLine, const SearchProgress& progress);
    void hide();

private:
    HWND m_bar { nullptr };
    bool m_moving { false }; // the marquee runs
};

} // namespace varnock::win32
