#pragma once

// Qt 6.4's moc cannot parse the C++20 standard library headers that the engine's headers reach;
// it needs none of their declarations.
#ifndef Q_MOC_RUN
#include "desktop/qt/lists/companion_tools.h"
#include "desktop/shared/list_menu.h"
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
    void reportFailure(const std::string& text);

    FolderLists& m_lists;
    const JobFlags& m_flags;
    const ToolPaths m_toolPaths;
    DesktopShell& m_shell;
    JobHandOver m_startJob;
    QWidget& m_window;
    std::optional<ListId> m_pendingList;
};

} // namespace varnock
