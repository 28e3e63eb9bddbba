#pragma once

// Qt 6.4's moc cannot parse the C++20 standard library headers that the engine's headers reach;
// it needs none of their declarations.
#ifndef Q_MOC_RUN
#include "desktop/qt/lists/companion_tools.h"
#include "jobs/maintenance_jobs.h"
#include "platform/desktop_shell.h"
#endif
#include "desktop/qt/lists/folder_lists.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMenu;
class QPoint;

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
    const char* text { nullptr }; // see contextMenuText
    ShownWhen shown { ShownWhen::Always };
    WhileBusy whileBusy { WhileBusy::Greyed };
    // Read only for ShownWhen::ToolFound.
    CompanionTool tool { CompanionTool::Zumbrel };
    ToolRows rows { ToolRows::CommandRow };
};

inline constexpr ContextMenuItem SEPARATOR_ITEM {};

// The entries in display order; each opening shows those that apply to its list at that moment.
inline constexpr std::array<ContextMenuItem, 21> CONTEXT_MENU_ITEMS { {
    { BROWSE_FOLDER, QT_TRANSLATE_NOOP("ListContextMenu", "フォルダ") },
    { REMOVE_SELECTED_ROW, QT_TRANSLATE_NOOP("ListContextMenu", "削除") },
    { REMOVE_ALL_ROWS, QT_TRANSLATE_NOOP("ListContextMenu", "全削除") },
    { MOVE_TO_LIST_B, QT_TRANSLATE_NOOP("ListContextMenu", "Ｂに移動"), ShownWhen::OnListA },
    { MOVE_TO_LIST_A, QT_TRANSLATE_NOOP("ListContextMenu", "Ａに移動"), ShownWhen::OnListB },
    SEPARATOR_ITEM,
    { OPEN_FOLDER, QT_TRANSLATE_NOOP("ListContextMenu", "開く"), ShownWhen::Always,
      WhileBusy::Enabled },
    { OPEN_PARENT_FOLDER, QT_TRANSLATE_NOOP("ListContextMenu", "親開く"), ShownWhen::Always,
      WhileBusy::Enabled },
    { FOLDER_CREATED_OLDEST, QT_TRANSLATE_NOOP("ListContextMenu", "作成日最古") },
    { FOLDER_MODIFIED_NEWEST, QT_TRANSLATE_NOOP("ListContextMenu", "更新日最新") },
    { DELETE_EMPTY_SUBFOLDERS, QT_TRANSLATE_NOOP("ListContextMenu", "空サブフォルダ削除") },
    SEPARATOR_ITEM,
    { SHELL_CONTEXT_MENU, QT_TRANSLATE_NOOP("ListContextMenu", "コンテキストメニュー") },
    SEPARATOR_ITEM,
    { LAUNCH_ZUMBREL, QT_TRANSLATE_NOOP("ListContextMenu", "Zumbrel開く"), ShownWhen::ToolFound,
      WhileBusy::Enabled, CompanionTool::Zumbrel },
    { LAUNCH_ZUMBREL_EVERY_ROW, QT_TRANSLATE_NOOP("ListContextMenu", "全Zumbrel開く"),
      ShownWhen::ToolFound, WhileBusy::Enabled, CompanionTool::Zumbrel, ToolRows::EveryRow },
    { LAUNCH_PEXILO, QT_TRANSLATE_NOOP("ListContextMenu", "Pexilo開く"), ShownWhen::ToolFound,
      WhileBusy::Enabled, CompanionTool::Pexilo },
    { LAUNCH_PEXILO_EVERY_ROW, QT_TRANSLATE_NOOP("ListContextMenu", "全Pexilo開く"),
      ShownWhen::ToolFound, WhileBusy::Enabled, CompanionTool::Pexilo, ToolRows::EveryRow },
    { LAUNCH_TORVANE, QT_TRANSLATE_NOOP("ListContextMenu", "Torvane開く"), ShownWhen::ToolFound,
      WhileBusy::Enabled, CompanionTool::Torvane },
    { LAUNCH_MISLOW, QT_TRANSLATE_NOOP("ListContextMenu", "Mislow開く"), ShownWhen::ToolFound,
      WhileBusy::Enabled, CompanionTool::Mislow },
    { LAUNCH_QUADREL, QT_TRANSLATE_NOOP("ListContextMenu", "Quadrel開く"), ShownWhen::ToolFound,
      WhileBusy::Enabled, CompanionTool::Quadrel },
} };

// Entries of the menu that stands in for a folder's shell context menu.
inline constexpr const char* OPEN_WITH_TEXT = QT_TRANSLATE_NOOP("ListContextMenu", "%1で開く");
inline constexpr const char* COPY_PATH_TEXT = QT_TRANSLATE_NOOP("ListContextMenu", "パスをコピー");

// Shown in the status bar when a folder cannot be opened (%1 the folder, %2 the reason) or a tool
// cannot be started (%1 the tool).
inline constexpr const char* OPEN_FAILED_TEXT =
    QT_TRANSLATE_NOOP("ListContextMenu", "開けません: %1 (%2)");
inline constexpr const char* LAUNCH_FAILED_TEXT =
    QT_TRANSLATE_NOOP("ListContextMenu", "起動できません: %1 (%2)");

// A text of the menu or of its failures (the texts above) in the program's language.
QString contextMenuText(const char* text);

// Hands a folder job on a list's folder to the job runner.
using JobHandOver = std::function<void(MaintenanceKind, const std::string& folder, ListId)>;

// The right-click menu of both folder lists and the commands it gives. Window thread only.
class ListContextMenu final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ListContextMenu)

public:
    // Opens on a right click in either of the lists' views; window owns the menus.
    ListContextMenu(FolderLists& lists, const JobFlags& flags, const ToolPaths& toolPaths,
                    DesktopShell& shell, JobHandOver startJob, QWidget& window);

    // The menu as it opens on list at this moment; the caller owns it.
    std::unique_ptr<QMenu> buildMenu(ListId list) const;
    // Shows the menu at a global position and runs the chosen entry's command before returning.
    void openMenu(ListId list, const QPoint& position);
    // Runs the command of a menu entry on pendingList; does nothing while no list is pending or
    // for an id that is no menu entry's.
    void runListCommand(int id);
    // The list the menu was opened on, from just before it shows until its command has run.
    std::optional<ListId> pendingList() const { return m_pendingList; }

signals:
    // An entry was chosen; an old notice is out of date.
    void commandGiven();
    // A shell action or a tool did not start; the text says which and why.
    void actionFailed(const QString& text);

private:
    std::optional<std::string> commandFolder(ListId list) const;
    void openFolder(ListId list, int id);
    void startMaintenanceJob(ListId list, MaintenanceKind kind);
    void showShellContextMenu(const std::string& folder);
    void copyFolderPath(const std::string& folder);
    void launchTool(ListId list, const ContextMenuItem& item);
    void reportFailure(const char* what, const std::string& subject, const ShellResult& result);

    FolderLists& m_lists;
    const JobFlags& m_flags;
    const ToolPaths m_toolPaths;
    DesktopShell& m_shell;
    JobHandOver m_startJob;
    QWidget& m_window;
    std::optional<ListId> m_pendingList;
};

} // namespace varnock
