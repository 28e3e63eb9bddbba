#include "desktop/qt/lists/folder_list_view.h"

#include "desktop/qt/widgets/local_path.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

namespace varnock {

namespace {

// The file system's own bytes of each local file in the drop.
std::vector<std::string> localPaths(const QMimeData& mime) {
    std::vector<std::string> paths;
    for (const QUrl& url : mime.urls()) {
        if (url.isLocalFile())
            paths.push_back(localPathOf(url));
    }
    return paths;
}

// The list only notes where the items are. Accepting a drop as a move would tell the file
// manager that the items were taken over here, and some then delete their originals.
void acceptAsCopy(QDropEvent& event) {
    if (!event.mimeData()->hasUrls())
        return event.ignore();
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

} // namespace

FolderListView::FolderListView(ListId list, int folderColumnWidth, QWidget* parent)
    : QTableView(parent), m_model(list, this) {
    setModel(&m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control; within the list the arrow keys move.
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    // The end of a path is the part that tells folders apart.
    setTextElideMode(Qt::ElideMiddle);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView& header = *horizontalHeader();
    header.setSectionsClickable(true);
    header.setSortIndicatorShown(false);
    header.setHighlightSections(false);
    header.setStretchLastSection(false);
    header.setSectionResizeMode(QHeaderView::Interactive);
    header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setColumnWidth(FOLDER_COLUMN, folderColumnWidth);
    setColumnWidth(MODIFIED_COLUMN, DATE_COLUMN_WIDTH);
    setColumnWidth(CREATED_COLUMN, DATE_COLUMN_WIDTH);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    // The list's own menu is given by its owner.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void FolderListView::updateGeometries() {
    QTableView::updateGeometries();
    // The columns are sized from the window's width, which counts this view's frame too: an
    // overflow of no more than the frame is no reason for a scroll bar that hides a row.
    const int overflow = horizontalHeader()->length() - viewport()->width();
    const Qt::ScrollBarPolicy policy =
        overflow > 2 * frameWidth() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);
}

void FolderListView::dragEnterEvent(QDragEnterEvent* event) {
    acceptAsCopy(*event);
}

void FolderListView::dragMoveEvent(QDragMoveEvent* event) {
    acceptAsCopy(*event);
}

void FolderListView::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = localPaths(*event->mimeData());
    if (paths.empty())
        return event->ignore();
    acceptAsCopy(*event);
    emit pathsDropped(paths);
}

} // namespace varnock
