#pragma once

// Qt 6.4's moc cannot parse the C++20 standard library headers that the engine's headers reach;
// it needs none of their declarations.
#ifndef Q_MOC_RUN
#include "desktop/shared/folder_list_texts.h"
#include "search/job_events.h"
#endif

#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnock {

struct FolderListRow {
    std::string folder; // the bytes as added: the row's identity and the path every job takes
    bool ticked { true };
    std::string modifiedText;
    std::string createdText;
};

// The rows of one folder list.
class FolderListModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY(FolderListModel)

public:
    FolderListModel(ListId list, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const FolderListRow& row(int index) const { return m_rows.at(static_cast<std::size_t>(index)); }
    // The first row whose folder text is exactly folder.
    std::optional<int> findFolder(const std::string& folder) const;
    // The first row that stands for the same folder (see sameFolder).
    std::optional<int> findSameFolder(const std::string& folder) const;
    // Returns the new row's index.
    int appendRow(FolderListRow row);
    FolderListRow takeRow(int index);
    void removeAllRows();
    void setDates(int index, std::string modifiedText, std::string createdText);
    // Orders the rows by the bytes of one column's texts, ascending for direction +1 and
    // descending for -1. Selection and current row move with their rows.
    void sortRows(int column, int direction);

private:
    std::optional<int> findRow(const std::function<bool(const std::string&)>& matches) const;

    ListId m_list;
    std::vector<FolderListRow> m_rows;
};

} // namespace varnock
