#pragma once

#include <string>
#include <windows.h>
// After windows.h, which they need.
#include <shlobj.h>

namespace varnock::win32 {

// The shell's own context menu of a folder. While it is open its owner hands it the menu
// messages it receives (handleMenuMessage), so the shell can fill and draw its submenus.
class ShellContextMenu {
public:
    ShellContextMenu() = default;
    ShellContextMenu(const ShellContextMenu&) = delete;
    ShellContextMenu& operator=(const ShellContextMenu&) = delete;

    // Shows the menu at the cursor and runs the chosen command; returns once the menu has
    // closed. False when the shell offers no such menu for folder.
    bool show(HWND owner, const std::string& folder);
    // For a menu message of the owner: true, with the shell's answer, while the menu is open.
    bool handleMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    IContextMenu3* m_open { nullptr }; // not owned; set only while the menu is tracked
};

} // namespace varnock::win32
