#include "desktop/win32/list_context_menu.h"

#include "desktop/shared/list_menu.h"
#include "desktop/win32/gui_handles.h"
#include "desktop/win32/wide_strings.h"

namespace varnock::win32 {

int trackListContextMenu(HWND owner, ListId list, POINT at, JobsRunning jobs,
                         const ToolPaths& tools) {
    const MenuHandle menu(CreatePopupMenu());
    for (const ContextMenuItem& item : CONTEXT_MENU_ITEMS) {
        if (!menuItemShown(item, list, tools))
            continue;
        if (item.id == 0) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const bool greyed = !menuItemEnabled(item, jobs == JobsRunning::Yes);
        AppendMenuW(menu.get(), MF_STRING | (greyed ? MF_GRAYED : 0),
                    static_cast<UINT_PTR>(item.id), wide(menuText(item.text)).c_str());
    }
    // A menu of a window that is not in front would stay open after a click elsewhere.
    SetForegroundWindow(owner);
    return static_cast<int>(
        TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
}

} // namespace varnock::win32
