#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <windows.h>

namespace varnock::testing {

// Varnock.exe started by a test and driven through its windows as a user's tools would: messages
// to its controls, texts read back across the process boundary. Ends the program when it goes.
class DrivenProgram {
public:
    // Starts the program beside this test program with the arguments, already quoted.
    explicit DrivenProgram(const std::wstring& arguments);
    DrivenProgram(const DrivenProgram&) = delete;
    DrivenProgram& operator=(const DrivenProgram&) = delete;
    ~DrivenProgram();

    bool started() const { return m_process.hProcess != nullptr; }
    // The program's top-level window of the class, once it and its child lastChild exist (the
    // window is found while WM_CREATE still makes its children) and it is shown; null after the
    // timeout.
    HWND waitForWindow(const wchar_t* windowClass, int lastChild) const;
    // The window's text as WM_GETTEXT gives it, in UTF-8.
    std::string text(HWND window) const;
    // Column of a list view's row, read through a buffer in the program's memory.
    std::string listText(HWND list, int row, int column) const;
    int listCount(HWND list) const;
    // A status bar part's text; for a part its owner draws, the text its data points to.
    std::string statusText(HWND bar, int part) const;
    // The program's shown pop-up menu; null after the timeout.
    HWND waitForMenu() const;
    // Opens list's context menu at its top left corner and chooses the entry that is so many
    // steps down from the top, separators not counted, with the keyboard, as a user might.
    void chooseFromContextMenu(HWND window, HWND list, int steps) const;
    // Sends a button's click as its parent receives it.
    void click(HWND parent, int id) const;
    // The exit code once the program has ended within the timeout; none while it runs.
    std::optional<DWORD> waitForExit(std::chrono::milliseconds timeout) const;

private:
    std::wstring readRemoteText(const void* address, std::size_t maxCharacters) const;

    PROCESS_INFORMATION m_process {};
};

// Polls condition until it holds or the timeout passes; whether it held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

} // namespace varnock::testing
