#pragma once

// The right-click menu of both folder lists as a table, which each front end builds its menu
// from: ids, texts in Japanese, on which list and when each entry shows, and its texts of failure.

#include "desktop/shared/companion_tool.h"
#include "search/folder_rows.h"
#include "texts/translation.h"

#include <array>
#include <string>

namespace varnock {

// Ids of the list commands the menu gives.
enum ListCommandId : int {
    BROWSE_FOLDER = 1026,
    DELETE_EMPTY_SUBFOLDERS = 1027,
    FOLDER_MODIFIED_NEWEST = 1030,
    MOVE_TO_LIST_B = 1031,
    MOVE_TO_LIST_A = 1032,
    REMOVE_SELECTED_ROW = 1033,
    OPEN_FOLDER = 1034,
    LAUNCH_TORVANE = 1035,
    LAUNCH_ZUMBREL = 1037,
    LAUNCH_PEXILO = 1038,
    LAUNCH_MISLOW = 1039,
    SHELL_CONTEXT_MENU = 1042,
    FOLDER_CREATED_OLDEST = 1046,
    REMOVE_ALL_ROWS = 1049,
    OPEN_PARENT_FOLDER = 1050,
    LAUNCH_ZUMBREL_EVERY_ROW = 1053,
    LAUNCH_PEXILO_EVERY_ROW = 1054,
    LAUNCH_QUADREL = 1055,
};

enum class ShownWhen { Always, OnListA, OnListB, ToolFound };
enum class WhileBusy { Greyed, Enabled };
enum class ToolRows { CommandRow, EveryRow };

// One entry of the list context menu.
struct ContextMenuItem {
    int id { 0 };                 // 0 for a separator
    const char* text { nullptr }; // see menuText
    ShownWhen shown { ShownWhen::Always };
    WhileBusy whileBusy { WhileBusy::Greyed };
    // Read only for ShownWhen::ToolFound.
    CompanionTool tool { CompanionTool::Zumbrel };
    ToolRows rows { ToolRows::CommandRow };
};

inline constexpr ContextMenuItem SEPARATOR_ITEM {};

// The entries in display order; each opening shows those that apply to its list at that moment.
inline constexpr std::array<ContextMenuItem, 21> CONTEXT_MENU_ITEMS { {
    { BROWSE_FOLDER, translatable("フォルダ") },
    { REMOVE_SELECTED_ROW, translatable("削除") },
    { REMOVE_ALL_ROWS, translatable("全削除") },
    { MOVE_TO_LIST_B, translatable("Ｂに移動"), ShownWhen::OnListA },
    { MOVE_TO_LIST_A, translatable("Ａに移動"), ShownWhen::OnListB },
    SEPARATOR_ITEM,
    { OPEN_FOLDER, translatable("開く"), ShownWhen::Always, WhileBusy::Enabled },
    { OPEN_PARENT_FOLDER, translatable("親開く"), ShownWhen::Always, WhileBusy::Enabled },
    { FOLDER_CREATED_OLDEST, translatable("作成日最古") },
    { FOLDER_MODIFIED_NEWEST, translatable("更新日最新") },
    { DELETE_EMPTY_SUBFOLDERS, translatable("空サブフォルダ削除") },
    SEPARATOR_ITEM,
    { SHELL_CONTEXT_MENU, translatable("コンテキストメニュー") },
    SEPARATOR_ITEM,
    { LAUNCH_ZUMBREL, translatable("Zumbrel開く"), ShownWhen::ToolFound, WhileBusy::Enabled,
      CompanionTool::Zumbrel },
    { LAUNCH_ZUMBREL_EVERY_ROW, translatable("全Zumbrel開く"), ShownWhen::ToolFound,
      WhileBusy::Enabled, CompanionTool::Zumbrel, ToolRows::EveryRow },
    { LAUNCH_PEXILO, translatable("Pexilo開く"), ShownWhen::ToolFound, WhileBusy::Enabled,
      CompanionTool::Pexilo },
    { LAUNCH_PEXILO_EVERY_ROW, translatable("全Pexilo開く"), ShownWhen::ToolFound,
      WhileBusy::Enabled, CompanionTool::Pexilo, ToolRows::EveryRow },
    { LAUNCH_TORVANE, translatable("Torvane開く"), ShownWhen::ToolFound, WhileBusy::Enabled,
      CompanionTool::Torvane },
    { LAUNCH_MISLOW, translatable("Mislow開く"), ShownWhen::ToolFound, WhileBusy::Enabled,
      CompanionTool::Mislow },
    { LAUNCH_QUADREL, translatable("Quadrel開く"), ShownWhen::ToolFound, WhileBusy::Enabled,
      CompanionTool::Quadrel },
} };

// Whether the entry shows in the menu of list, with the tools found beside the program.
bool menuItemShown(const ContextMenuItem& item, ListId list, const ToolPaths& tools);
// Whether it can be chosen: while a job runs only what leaves the disk alone.
bool menuItemEnabled(const ContextMenuItem& item, bool busy);
// The entry with that id; null for a separator's and any other id.
const ContextMenuItem* findMenuItem(int id);

// A text of the table in the program's language, UTF-8; "&" marks a shortcut letter.
std::string menuText(const char* text);

// The texts of the menu that stands in for a folder's shell context menu where the desktop
// has none: an application's entry, by its shown name, and the entry that copies the path.
std::string openWithText(const std::string& application);
std::string copyPathText();

// Shown when a folder (its path as shown) cannot be opened, or a tool cannot be started, and why.
std::string openFailedText(const std::string& folder, const std::string& reason);
std::string launchFailedText(const std::string& tool, const std::string& reason);
// The reason for a folder that is not there.
std::string noSuchFolderText();

} // namespace varnock
