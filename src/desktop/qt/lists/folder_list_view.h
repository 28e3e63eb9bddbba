#pragma once

#include "desktop/qt/lists/folder_list_model.h"

#include <QTableView>
#include <string>
#include <vector>

namespace varnock {

// One folder list on screen: a row per folder with its tick box and dates. Files and folders
// dropped on it from a file manager are handed on as paths.
class FolderListView final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY(FolderListView)

public:
    // folderColumnWidth: the width of the folder column, fixed at creation.
    FolderListView(ListId list, int folderColumnWidth, QWidget* parent);

    FolderListModel& folderModel() { return m_model; }
    const FolderListModel& folderModel() const { return m_model; }

signals:
    // The local paths of one drop, in drop order, as the bytes the file system uses.
    void pathsDropped(const std::vector<std::string>& paths);

protected:
    void updateGeometries() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    FolderListModel m_model;
};

} // namespace varnock
