#include "desktop/qt/lists/context_menu.h"

#include "desktop/qt/lists/companion_tools.h"
#include "platform/file_system.h"

#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace varnock {

namespace {

constexpr const char* URI_LIST_TYPE = "text/uri-list";

std::size_t toolIndex(CompanionTool tool) {
    return static_cast<std::size_t>(tool);
}

// The path as the user reads it, UTF-8.
std::string displayPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path)).toStdString();
}

QString shownText(const std::string& text) {
    return QString::fromStdString(text);
}

// Menu texts take "&" as the mark of a shortcut letter; a name shows its own.
QString withShownAmpersands(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

ListContextMenu::ListContextMenu(FolderLists& lists, const JobFlags& flags,
                                 const ToolPaths& toolPaths, DesktopShell& shell,
                                 JobHandOver startJob, QWidget& window)
    : QObject(&window), m_lists(lists), m_flags(flags), m_toolPaths(toolPaths), m_shell(shell),
      m_startJob(std::move(startJob)), m_window(window) {
    for (const ListId list : { ListId::A, ListId::B }) {
        FolderListView& view = m_lists.view(list);
        // The view reports the click in the coordinates of its viewport.
        connect(&view, &QWidget::customContextMenuRequested, this,
                [this, &view, list](const QPoint& position) {
                    openMenu(list, view.viewport()->mapToGlobal(position));
                });
    }
}

std::unique_ptr<QMenu> ListContextMenu::buildMenu(ListId list) const {
    auto menu = std::make_unique<QMenu>(&m_window);
    const bool busy = m_flags.busy;
    for (const ContextMenuItem& item : CONTEXT_MENU_ITEMS) {
        if (!menuItemShown(item, list, m_toolPaths))
            continue;
        QAction* action =
            item.id == 0 ? menu->addSeparator() : menu->addAction(shownText(menuText(item.text)));
        action->setData(item.id);
        action->setEnabled(menuItemEnabled(item, busy));
    }
    return menu;
}

void ListContextMenu::openMenu(ListId list, const QPoint& position) {
    // The command of a menu opened before is still running (a dialog or a menu of its own).
    if (m_pendingList)
        return;
    const std::unique_ptr<QMenu> menu = buildMenu(list);
    m_pendingList = list;
    m_window.activateWindow();
    const QAction* chosen = menu->exec(position);
    if (chosen)
        runListCommand(chosen->data().toInt());
    m_pendingList.reset();
}

void ListContextMenu::runListCommand(int id) {
    const ContextMenuItem* item = findMenuItem(id);
    if (!m_pendingList || !item)
        return;
    const ListId list = *m_pendingList;
    emit commandGiven();
    switch (id) {
    case BROWSE_FOLDER:
        return m_lists.browseForFolder(list);
    case REMOVE_SELECTED_ROW:
        return m_lists.removeSelectedRow(list);
    case REMOVE_ALL_ROWS:
        return m_lists.removeAllRows(list);
    case MOVE_TO_LIST_A:
    case MOVE_TO_LIST_B:
        return m_lists.moveRowToOtherList(list);
    case OPEN_FOLDER:
    case OPEN_PARENT_FOLDER:
        return openFolder(list, id);
    case FOLDER_CREATED_OLDEST:
        return startMaintenanceJob(list, MaintenanceKind::FolderCreatedOldest);
    case FOLDER_MODIFIED_NEWEST:
        return startMaintenanceJob(list, MaintenanceKind::FolderModifiedNewest);
    case DELETE_EMPTY_SUBFOLDERS:
        return startMaintenanceJob(list, MaintenanceKind::DeleteEmptySubfolders);
    case SHELL_CONTEXT_MENU:
        if (const auto folder = commandFolder(list))
            showShellContextMenu(*folder);
        return;
    default:
        if (item->shown == ShownWhen::ToolFound)
            launchTool(list, *item);
        return;
    }
}

std::optional<std::string> ListContextMenu::commandFolder(ListId list) const {
    const auto row = m_lists.commandRow(list);
    if (!row)
        return std::nullopt;
    return m_lists.folderRow(list, *row).folder;
}

void ListContextMenu::openFolder(ListId list, int id) {
    const auto folder = commandFolder(list);
    if (!folder)
        return;
    // A root is its own parent.
    const std::string target =
        id == OPEN_PARENT_FOLDER ? parentFolder(*folder) : withoutTrailingSeparator(*folder);
    if (!isDirectory(target))
        return reportFailure(openFailedText(displayPath(target), noSuchFolderText()));
    const ShellResult result = m_shell.openFolder(target);
    if (!result.done)
        reportFailure(openFailedText(displayPath(target), result.error));
}

void ListContextMenu::startMaintenanceJob(ListId list, MaintenanceKind kind) {
    if (m_flags.busy)
        return;
    const auto folder = commandFolder(list);
    if (!folder)
        return;
    m_startJob(kind, *folder, list);
}

// The desktop has no context menu of its own for a folder; what it does offer for one is the
// applications registered to open folders, and the folder's path to paste elsewhere. A folder
// that is not there gets no menu.
void ListContextMenu::showShellContextMenu(const std::string& folder) {
    if (!isDirectory(folder))
        return;
    const std::vector<FolderApplication> applications = m_shell.folderApplications();
    QMenu menu(&m_window);
    for (std::size_t index = 0; index < applications.size(); ++index) {
        QAction* action =
            menu.addAction(withShownAmpersands(shownText(openWithText(applications[index].name))));
        action->setData(static_cast<int>(index));
    }
    if (!applications.empty())
        menu.addSeparator();
    const QAction* copy = menu.addAction(shownText(copyPathText()));
    m_window.activateWindow();
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return;
    if (chosen == copy)
        return copyFolderPath(folder);
    const FolderApplication& application =
        applications[static_cast<std::size_t>(chosen->data().toInt())];
    const ShellResult result = m_shell.openFolderWith(application.id, folder);
    if (!result.done)
        reportFailure(openFailedText(displayPath(folder), result.error));
}

void ListContextMenu::copyFolderPath(const std::string& folder) {
    const QByteArray bytes = QByteArray::fromStdString(folder);
    const QString text = QString::fromUtf8(bytes);
    const std::string uri = fileUri(folder);
    // The clipboard owns what it is given.
    auto* mime = new QMimeData;
    // A name that is not UTF-8 has no text that names it; its URI names it exactly.
    mime->setText(text.toUtf8() == bytes ? text : QString::fromStdString(uri));
    mime->setData(QString::fromLatin1(URI_LIST_TYPE), QByteArray::fromStdString(uri + "\r\n"));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void ListContextMenu::launchTool(ListId list, const ContextMenuItem& item) {
    const std::string& tool = m_toolPaths[toolIndex(item.tool)];
    if (tool.empty())
        return;
    std::vector<std::string> folders;
    if (item.rows == ToolRows::CommandRow) {
        if (const auto folder = commandFolder(list))
            folders.push_back(*folder);
    } else {
        for (int row = 0; row < m_lists.rowCount(list); ++row)
            folders.push_back(m_lists.folderRow(list, row).folder);
    }
    for (const std::string& folder : folders) {
        const ShellResult result = launchCompanionTool(m_shell, tool, folder);
        // What keeps the tool from starting on one row keeps it from starting on the next.
        if (!result.done)
            return reportFailure(launchFailedText(displayPath(tool), result.error));
    }
}

void ListContextMenu::reportFailure(const std::string& text) {
    emit actionFailed(shownText(text));
}

} // namespace varnock
