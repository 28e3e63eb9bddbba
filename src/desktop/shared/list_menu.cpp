#include "desktop/shared/list_menu.h"

#include "platform/text_format.h"

#include <algorithm>

namespace varnock {

bool menuItemShown(const ContextMenuItem& item, ListId list, const ToolPaths& tools) {
    switch (item.shown) {
    case ShownWhen::Always:
        return true;
    case ShownWhen::OnListA:
        return list == ListId::A;
    case ShownWhen::OnListB:
        return list == ListId::B;
    case ShownWhen::ToolFound:
        return !tools[static_cast<std::size_t>(item.tool)].empty();
    }
    return false;
}

bool menuItemEnabled(const ContextMenuItem& item, bool busy) {
    return !busy || item.whileBusy == WhileBusy::Enabled;
}

const ContextMenuItem* findMenuItem(int id) {
    if (id == 0)
        return nullptr;
    const auto item = std::ranges::find(CONTEXT_MENU_ITEMS, id, &ContextMenuItem::id);
    return item == CONTEXT_MENU_ITEMS.end() ? nullptr : &*item;
}

std::string menuText(const char* text) {
    return translated(text);
}

std::string openWithText(const std::string& application) {
    return formatText(translated("%sで開く"), application.c_str());
}

std::string copyPathText() {
    return translated("パスをコピー");
}

std::string openFailedText(const std::string& folder, const std::string& reason) {
    return formatText(translated("開けません: %s (%s)"), folder.c_str(), reason.c_str());
}

std::string launchFailedText(const std::string& tool, const std::string& reason) {
    return formatText(translated("起動できません: %s (%s)"), tool.c_str(), reason.c_str());
}

std::string noSuchFolderText() {
    return translated("フォルダがありません");
}

} // namespace varnock
