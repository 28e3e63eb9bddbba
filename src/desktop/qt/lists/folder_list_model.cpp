#include "desktop/qt/lists/folder_list_model.h"

#include "desktop/qt/lists/added_folder.h"
#include "desktop/qt/widgets/wrapped_tool_tip.h"

#include <QFile>
#include <algorithm>
#include <numeric>
#include <string_view>

namespace varnock {

namespace {

std::string_view columnText(const FolderListRow& row, int column) {
    switch (column) {
    case MODIFIED_COLUMN:
        return row.modifiedText;
    case CREATED_COLUMN:
        return row.createdText;
    default:
        return row.folder;
    }
}

} // namespace

FolderListModel::FolderListModel(ListId list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {}

int FolderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FolderListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FOLDER_COLUMN_COUNT;
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const FolderListRow& folderRow = row(index.row());
    if (role == Qt::CheckStateRole && index.column() == FOLDER_COLUMN)
        return folderRow.ticked ? Qt::Checked : Qt::Unchecked;
    // A folder too long for its column is elided in the middle; the tooltip names it whole.
    if (role == Qt::ToolTipRole && index.column() == FOLDER_COLUMN)
        return wrappedToolTip(QFile::decodeName(QByteArray::fromStdString(folderRow.folder)));
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == FOLDER_COLUMN)
        return QFile::decodeName(QByteArray::fromStdString(folderRow.folder));
    const std::string_view text = columnText(folderRow, index.column());
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool FolderListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != FOLDER_COLUMN || role != Qt::CheckStateRole)
        return false;
    m_rows[static_cast<std::size_t>(index.row())].ticked =
        static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
    emit dataChanged(index, index, { Qt::CheckStateRole });
    return true;
}

Qt::ItemFlags FolderListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == FOLDER_COLUMN)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant FolderListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= FOLDER_COLUMN_COUNT)
        return {};
    return QString::fromStdString(folderColumnTitle(m_list, section));
}

std::optional<int>
FolderListModel::findRow(const std::function<bool(const std::string&)>& matches) const {
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](const FolderListRow& row) { return matches(row.folder); });
    if (found == m_rows.end())
        return std::nullopt;
    return static_cast<int>(found - m_rows.begin());
}

std::optional<int> FolderListModel::findFolder(const std::string& folder) const {
    return findRow([&](const std::string& rowFolder) { return rowFolder == folder; });
}

std::optional<int> FolderListModel::findSameFolder(const std::string& folder) const {
    return findRow([&](const std::string& rowFolder) { return sameFolder(rowFolder, folder); });
}

int FolderListModel::appendRow(FolderListRow row) {
    const int index = rowCount();
    beginInsertRows({}, index, index);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return index;
}

FolderListRow FolderListModel::takeRow(int index) {
    beginRemoveRows({}, index, index);
    FolderListRow taken = std::move(m_rows.at(static_cast<std::size_t>(index)));
    m_rows.erase(m_rows.begin() + index);
    endRemoveRows();
    return taken;
}

void FolderListModel::removeAllRows() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void FolderListModel::setDates(int index, std::string modifiedText, std::string createdText) {
    FolderListRow& folderRow = m_rows.at(static_cast<std::size_t>(index));
    folderRow.modifiedText = std::move(modifiedText);
    folderRow.createdText = std::move(createdText);
    emit dataChanged(this->index(index, MODIFIED_COLUMN), this->index(index, CREATED_COLUMN));
}

void FolderListModel::sortRows(int column, int direction) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // order[position] is the row that goes to that position.
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        // std::char_traits<char> compares as unsigned bytes.
        const int comparison =
            columnText(m_rows[static_cast<std::size_t>(left)], column)
                .compare(columnText(m_rows[static_cast<std::size_t>(right)], column));
        return direction > 0 ? comparison < 0 : comparison > 0;
    });
    std::vector<int> newPosition(order.size());
    std::vector<FolderListRow> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t position = 0; position < order.size(); ++position) {
        newPosition[static_cast<std::size_t>(order[position])] = static_cast<int>(position);
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(order[position])]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after.append(
            this->index(newPosition[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace varnock
