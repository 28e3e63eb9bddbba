#pragma once

#include "desktop/shared/job_results.h"
#include "desktop/win32/dpi_scale.h"
#include "desktop/win32/message_window.h"

#include <cstddef>
#include <functional>
#include <vector>
#include <windows.h>

namespace varnock::win32 {

// Asked to put these entries back; the work is a job's, on the job thread.
using PutBackStarter = std::function<void(std::vector<std::size_t>)>;
// Asked to carry out the preview the rows show.
using CarryOutStarter = std::function<void()>;

// "結果一覧": what the last job moved or kept back, a row for each, and the buttons "元に戻す"
// (the selected rows) and "全部元に戻す". Owned by the main window. Window thread only.
class ResultsWindow final : public MessageWindow {
public:
    ResultsWindow(HINSTANCE instance, HWND owner, const JobResults& results, PutBackStarter putBack,
                  CarryOutStarter carryOut);
    void show();
    // All rows again, as the entries stand.
    void refresh();
    // Rows for the entries added since the last call.
    void addNewRows();
    void setJobRunning(bool running);
    // "この通り実行": hidden without a preview, greyed once the settings differ from its own.
    enum class CarryOut { NotOffered, SettingsChanged, Offered };
    void offerCarryOut(CarryOut offer);
    void showSummary(const std::string& text);

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void layout();
    void updateButtons();
    std::vector<std::size_t> selectedEntries() const;

    const JobResults& m_results;
    PutBackStarter m_putBack;
    CarryOutStarter m_carryOut;
    HWND m_list { nullptr };
    HWND m_putBackSelected { nullptr };
    HWND m_putBackAll { nullptr };
    HWND m_carryOutButton { nullptr };
    HWND m_summary { nullptr };
    DpiScale m_scale;
    bool m_jobRunning { false };
    bool m_placed { false }; // once shown, the window stays where the user leaves it
};

} // namespace varnock::win32
