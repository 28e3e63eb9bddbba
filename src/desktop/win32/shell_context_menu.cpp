#include "desktop/win32/shell_context_menu.h"

#include "desktop/win32/gui_handles.h"
#include "desktop/win32/wide_strings.h"
#include "platform/windows/win32_handles.h"

#include <memory>

namespace varnock::win32 {

namespace {

// The shell's commands get ids from 1; 0 means none was chosen.
constexpr UINT FIRST_COMMAND = 1;
constexpr UINT LAST_COMMAND = 0x7FFF;

using ItemList = std::unique_ptr<ITEMIDLIST_ABSOLUTE, CoTaskMemFreer>;

// Clears the open menu when the scope ends, however it ends.
class OpenMenuScope {
public:
    OpenMenuScope(IContextMenu3*& open, IContextMenu3* menu) : m_open(open) { m_open = menu; }
    OpenMenuScope(const OpenMenuScope&) = delete;
    OpenMenuScope& operator=(const OpenMenuScope&) = delete;
    ~OpenMenuScope() { m_open = nullptr; }

private:
    IContextMenu3*& m_open;
};

} // namespace

bool ShellContextMenu::show(HWND owner, const std::string& folder) {
    PIDLIST_ABSOLUTE parsed = nullptr;
    if (FAILED(SHParseDisplayName(wide(folder).c_str(), nullptr, &parsed, 0, nullptr)))
        return false;
    const ItemList item(parsed);
    IShellFolder* parentFolder = nullptr;
    PCUITEMID_CHILD child = nullptr;
    if (FAILED(SHBindToParent(item.get(), IID_IShellFolder, reinterpret_cast<void**>(&parentFolder),
                              &child)))
        return false;
    const ComPtr<IShellFolder> parent(parentFolder);
    IContextMenu* found = nullptr;
    if (FAILED(parent->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr,
                                     reinterpret_cast<void**>(&found))))
        return false;
    const ComPtr<IContextMenu> contextMenu(found);
    IContextMenu3* menu3 = nullptr;
    if (FAILED(contextMenu->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&menu3))))
        return false;
    const ComPtr<IContextMenu3> shellMenu(menu3);
    const MenuHandle menu(CreatePopupMenu());
    if (FAILED(shellMenu->QueryContextMenu(menu.get(), 0, FIRST_COMMAND, LAST_COMMAND, CMF_NORMAL)))
        return false;
    POINT cursor {};
    GetCursorPos(&cursor);
    SetForegroundWindow(owner);
    UINT command = 0;
    {
        const OpenMenuScope open(m_open, shellMenu.get());
        command = static_cast<UINT>(
            TrackPopupMenu(menu.get(), TPM_RETURNCMD, cursor.x, cursor.y, 0, owner, nullptr));
    }
    if (command < FIRST_COMMAND)
        return true;
    CMINVOKECOMMANDINFO invoke {};
    invoke.cbSize = sizeof invoke;
    invoke.hwnd = owner;
    invoke.lpVerb = MAKEINTRESOURCEA(command - FIRST_COMMAND);
    invoke.nShow = SW_SHOWNORMAL;
    shellMenu->InvokeCommand(&invoke);
    return true;
}

bool ShellContextMenu::handleMenuMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT& result) {
    if (!m_open)
        return false;
    // The window menu's own pop-ups are not the shell's.
    if (message == WM_INITMENUPOPUP && HIWORD(lParam) != 0)
        return false;
    result = 0;
    m_open->HandleMenuMsg2(message, wParam, lParam, &result);
    return true;
}

} // namespace varnock::win32
