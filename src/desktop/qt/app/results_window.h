#pragma once

#ifndef Q_MOC_RUN
#include "desktop/shared/results_texts.h"
#endif

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace varnock {

// The window "結果一覧": every item the last job moved to the trash or meant to, with what it
// matched and how it went, and the commands that put items back. Created hidden with the main
// window, which owns it; closing only hides it.
class ResultsWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ResultsWindow)

public:
    // Starts a job that puts the items back and tells results of each; false when none started.
    using PutBackStarter = std::function<bool(std::vector<PutBackItem>)>;
    ResultsWindow(JobResults& results, PutBackStarter startPutBack, QWidget* owner);

    // The list as the results are now, and the window brought forward.
    void showResults();
    // The list as the results are now.
    void refresh();
    // The rows of moves added since, the others as they are: a job only adds moves.
    void addNewRows();
    // Nothing is put back while a job runs: it may be moving or reading the same files.
    void setJobRunning(bool running);
    // The put-back job has ended: the list and the summary show how it went.
    void putBackFinished();
    // "この通り実行" after a preview: offered, shown but not to be pressed since a setting changed,
    // or not there at all.
    enum class CarryOut { NotOffered, SettingsChanged, Offered };
    void offerCarryOut(CarryOut offer);
    QPushButton& carryOutButton() const { return *m_carryOut; }
    // Shares the list's width out so that paths show whole where the window has room for them.
    void fitColumns();
    QTreeWidget& list() const { return *m_list; }
    QLabel& summary() const { return *m_summary; }
    QPushButton& putBackButton() const { return *m_putBackSelected; }
    QPushButton& putBackAllButton() const { return *m_putBackAll; }
    // Shows the moves under the file that stays for them instead of one row each in turn.
    QCheckBox& groupedBox() const { return *m_grouped; }
    // The entry a row shows; none for the row of a file that stays.
    static std::optional<std::size_t> entryOf(const QTreeWidgetItem& item);

signals:
    // A row was double-clicked: the entry with this index.
    void entryActivated(std::size_t index);
    // Items went back into their folders, whose dates changed.
    void itemsPutBack();
    // "この通り実行": run the previewed job for real.
    void carryOutRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void putBack(const std::vector<std::size_t>& indexes);
    void fillRows(std::size_t first);
    void fillGroupedRows();
    void selectEntries(const std::vector<std::size_t>& indexes);
    std::vector<std::size_t> selectedIndexes() const;
    // The buttons offer only what can be done: nothing while a job runs or when nothing is left.
    void enableButtons();
    // The first time, a size that shows the rows whole where the screen allows, beside the owner.
    void placeBesideOwner();
    // The width that shows the column's texts and title whole.
    int contentWidth(int column) const;

    JobResults& m_results;
    PutBackStarter m_startPutBack;
    QTreeWidget* m_list { nullptr };
    QLabel* m_summary { nullptr };
    QPushButton* m_putBackSelected { nullptr };
    QPushButton* m_putBackAll { nullptr };
    QCheckBox* m_grouped { nullptr };
    QPushButton* m_carryOut { nullptr };
    bool m_jobRunning { false };
    bool m_shownBefore { false };
};

} // namespace varnock
