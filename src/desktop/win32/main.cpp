#include "desktop/win32/app_state.h"
#include "desktop/win32/main_window.h"
#include "desktop/win32/wide_strings.h"
#include "jobs/job_request.h"

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

namespace {

// OleInitialize to OleUninitialize: the shell's menus, drops and dialogs need it.
class OleSession {
public:
    OleSession() : m_initialised(SUCCEEDED(OleInitialize(nullptr))) {}
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;
    ~OleSession() {
        if (m_initialised)
            OleUninitialize();
    }

private:
    bool m_initialised;
};

varnock::win32::AppState readCommandLine() {
    varnock::win32::AppState state;
    int count = 0;
    // Freed with LocalFree, as CommandLineToArgvW asks.
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int index = 1; arguments && index < count; ++index)
        state.startFolders.push_back(varnock::win32::utf8(arguments[index]));
    LocalFree(arguments);
    return state;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const INITCOMMONCONTROLSEX controls { sizeof(INITCOMMONCONTROLSEX),
                                          ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                              ICC_STANDARD_CLASSES | ICC_TAB_CLASSES };
    InitCommonControlsEx(&controls);
    const OleSession ole;
    varnock::win32::MainWindow::registerClass(instance);
    // Every job thread may still be ending when the window goes: the flags outlive them all.
    static varnock::JobFlags flags;
    varnock::win32::MainWindow window(instance, readCommandLine(), flags);
    if (!window.handle())
        return 1;
    ShowWindow(window.handle(), SW_SHOWNORMAL);
    UpdateWindow(window.handle());
    MSG message {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window.handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
