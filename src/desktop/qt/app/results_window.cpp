#include "desktop/qt/app/results_window.h"

#include "desktop/qt/widgets/qt_rect.h"
#include "desktop/qt/widgets/wrapped_tool_tip.h"
#include "desktop/shared/beside_window.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace varnock {

namespace {

// Where a row keeps the index of the entry it shows, and a group's row the file that stays.
constexpr int ENTRY_ROLE = Qt::UserRole;
constexpr int KEPT_ROLE = Qt::UserRole + 1;
constexpr int WINDOW_WIDTH = 1040;
constexpr int WINDOW_HEIGHT = 320;
// Below these a path column or the result column would show too little to tell rows apart.
constexpr int PATH_COLUMN_MINIMUM = 120;
constexpr int RESULT_COLUMN_MINIMUM = 160;

constexpr Qt::WindowFlags RESULTS_WINDOW_FLAGS =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// A text of this window in the program's language.
QString windowText(const char* text) {
    return QString::fromStdString(resultsText(text));
}

QString fromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList rowTexts(const MoveEntry& entry) {
    const RecycleRequest& request = entry.request;
    const bool folder = request.what == RecycleWhat::Folder;
    return { fromUtf8(passText(entry)), fromPath(request.path),
             folder ? QString() : fromPath(request.keptPath), fromUtf8(sizeText(entry)),
             fromUtf8(resultText(entry)) };
}

void showEntry(QTreeWidgetItem& item, const MoveEntry& entry, std::size_t index) {
    const QStringList texts = rowTexts(entry);
    for (int column = 0; column < RESULTS_COLUMN_COUNT; ++column) {
        item.setText(column, texts[column]);
        item.setToolTip(column, wrappedToolTip(texts[column]));
    }
    item.setData(0, ENTRY_ROLE, QVariant::fromValue(static_cast<qulonglong>(index)));
}

} // namespace

ResultsWindow::ResultsWindow(JobResults& results, PutBackStarter startPutBack, QWidget* owner)
    : QWidget(owner, RESULTS_WINDOW_FLAGS), m_results(results),
      m_startPutBack(std::move(startPutBack)), m_list(new QTreeWidget(this)),
      m_summary(new QLabel(this)),
      m_putBackSelected(new QPushButton(windowText(PUT_BACK_TEXT), this)),
      m_putBackAll(new QPushButton(windowText(PUT_BACK_ALL_TEXT), this)),
      m_grouped(new QCheckBox(windowText(GROUPED_TEXT), this)),
      m_carryOut(new QPushButton(windowText(CARRY_OUT_TEXT), this)) {
    setWindowTitle(windowText(RESULTS_WINDOW_TITLE));
    setAttribute(Qt::WA_QuitOnClose, false);
    QStringList titles;
    for (const char* title : RESULTS_COLUMN_TITLES)
        titles << windowText(title);
    m_list->setHeaderLabels(titles);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Paths keep their ends visible, as the folder lists do.
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->header()->setStretchLastSection(true);
    m_summary->setTextFormat(Qt::PlainText);
    for (QPushButton* button : { m_carryOut, m_putBackSelected, m_putBackAll })
        button->setAutoDefault(true);
    m_carryOut->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_grouped);
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_carryOut);
    buttons->addWidget(m_putBackSelected);
    buttons->addWidget(m_putBackAll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (const auto index = entryOf(*item))
            emit entryActivated(*index);
    });
    connect(m_grouped, &QCheckBox::toggled, this, [this](bool grouped) {
        const std::vector<std::size_t> selected = selectedIndexes();
        m_list->setRootIsDecorated(grouped);
        m_list->clear();
        refresh();
        selectEntries(selected);
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ResultsWindow::enableButtons);
    connect(m_carryOut, &QPushButton::clicked, this, &ResultsWindow::carryOutRequested);
    connect(m_putBackSelected, &QPushButton::clicked, this, [this] { putBack(selectedIndexes()); });
    connect(m_putBackAll, &QPushButton::clicked, this, [this] {
        std::vector<std::size_t> indexes(m_results.entries().size());
        std::iota(indexes.begin(), indexes.end(), std::size_t { 0 });
        putBack(indexes);
    });
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    enableButtons();
}

void ResultsWindow::showResults() {
    m_summary->clear();
    refresh();
    if (!m_shownBefore)
        placeBesideOwner();
    m_shownBefore = true;
    show();
    raise();
}

void ResultsWindow::placeBesideOwner() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QRect room = screen->availableGeometry();
    int wanted = 2 * m_list->frameWidth() + layout()->contentsMargins().left() +
                 layout()->contentsMargins().right() +
                 m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < RESULTS_COLUMN_COUNT; ++column)
        wanted += contentWidth(column);
    resize(std::clamp(wanted, std::min(WINDOW_WIDTH, room.width()), room.width()),
           std::min(WINDOW_HEIGHT, room.height()));
    if (!parentWidget())
        return;
    // The frame is not known before the window is shown; the owner's is the best guess.
    const QWidget& owner = *parentWidget();
    const QSize frame = owner.frameGeometry().size() - owner.size();
    const QSize framed = size() + frame;
    const PixelPoint place = besideWindow(toPixelRect(owner.frameGeometry()), framed.width(),
                                          framed.height(), toPixelRect(room));
    move(place.x, place.y);
}

int ResultsWindow::contentWidth(int column) const {
    // Item views keep this much room beside a cell's text.
    const int padding =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1);
    int width = m_list->header()->sectionSizeHint(column);
    for (QTreeWidgetItemIterator row(m_list); *row; ++row) {
        // A row of a file that stays spans the list; its text sets no column's width.
        if ((*row)->isFirstColumnSpanned())
            continue;
        // The first column gives room to the tree's branches.
        const int depth = ((*row)->parent() ? 1 : 0) + (m_list->rootIsDecorated() ? 1 : 0);
        const int indent = column == 0 ? depth * m_list->indentation() : 0;
        width = std::max(width, m_list->fontMetrics().horizontalAdvance((*row)->text(column)) +
                                    padding + 1 + indent);
    }
    return width;
}

void ResultsWindow::fitColumns() {
    const auto wanted = [this](int column) { return contentWidth(column); };
    for (const int column : { PassColumn, SizeColumn })
        m_list->setColumnWidth(column, wanted(column));
    const int room = m_list->viewport()->width() - wanted(PassColumn) - wanted(SizeColumn) -
                     std::min(wanted(ResultColumn), RESULT_COLUMN_MINIMUM);
    const int moved = wanted(MovedColumn);
    const int kept = wanted(KeptColumn);
    if (moved + kept <= room) {
        m_list->setColumnWidth(MovedColumn, moved);
        m_list->setColumnWidth(KeptColumn, kept);
        return;
    }
    // Each path column gives up room in proportion to its length; the middle of a path goes.
    const auto share = [&](int width) {
        return std::max(PATH_COLUMN_MINIMUM,
                        static_cast<int>(static_cast<long long>(room) * width / (moved + kept)));
    };
    m_list->setColumnWidth(MovedColumn, share(moved));
    m_list->setColumnWidth(KeptColumn, share(kept));
}

void ResultsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape)
        return QWidget::keyPressEvent(event);
    close();
}

void ResultsWindow::resizeEvent(QResizeEvent*) {
    fitColumns();
}

void ResultsWindow::showEvent(QShowEvent*) {
    // The list has its width only once the layout has run.
    layout()->activate();
    fitColumns();
}

void ResultsWindow::refresh() {
    fillRows(0);
}

void ResultsWindow::addNewRows() {
    // A new move may join any group, so the grouped list is made again.
    fillRows(m_grouped->isChecked() ? 0 : static_cast<std::size_t>(m_list->topLevelItemCount()));
}

// Rows stay where they are, with their selection, while only their results change.
void ResultsWindow::fillRows(std::size_t first) {
    if (m_grouped->isChecked())
        return fillGroupedRows();
    const auto& entries = m_results.entries();
    if (m_list->topLevelItemCount() > static_cast<int>(entries.size())) {
        m_list->clear();
        first = 0;
    }
    while (m_list->topLevelItemCount() < static_cast<int>(entries.size()))
        new QTreeWidgetItem(m_list);
    for (std::size_t index = first; index < entries.size(); ++index) {
        showEntry(*m_list->topLevelItem(static_cast<int>(index)), entries[index], index);
    }
    fitColumns();
    enableButtons();
}

// Each file that stays, with the rows of what went for it below it; then the folders. The rows
// are made again, keeping the selection of the entries and which groups were closed.
void ResultsWindow::fillGroupedRows() {
    const auto& entries = m_results.entries();
    const std::vector<std::size_t> selected = selectedIndexes();
    QSet<QString> closed;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (item->childCount() > 0 && !item->isExpanded())
            closed.insert(item->data(0, KEPT_ROLE).toString());
    }
    m_list->clear();
    for (const MoveGroup& group : m_results.groups()) {
        auto* head = new QTreeWidgetItem(m_list);
        const QString kept = fromPath(group.kept);
        head->setFirstColumnSpanned(true);
        head->setText(0, fromUtf8(groupRowText(kept.toStdString(), group.moves.size())));
        head->setToolTip(0, wrappedToolTip(kept));
        head->setData(0, KEPT_ROLE, kept);
        for (const std::size_t index : group.moves)
            showEntry(*new QTreeWidgetItem(head), entries[index], index);
        head->setExpanded(!closed.contains(kept));
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].request.what == RecycleWhat::Folder)
            showEntry(*new QTreeWidgetItem(m_list), entries[index], index);
    }
    selectEntries(selected);
    fitColumns();
    enableButtons();
}

void ResultsWindow::selectEntries(const std::vector<std::size_t>& indexes) {
    for (QTreeWidgetItemIterator row(m_list); *row; ++row) {
        const auto index = entryOf(**row);
        (*row)->setSelected(index && std::ranges::find(indexes, *index) != indexes.end());
    }
}

std::optional<std::size_t> ResultsWindow::entryOf(const QTreeWidgetItem& item) {
    const QVariant index = item.data(0, ENTRY_ROLE);
    if (!index.isValid())
        return std::nullopt;
    return static_cast<std::size_t>(index.toULongLong());
}

void ResultsWindow::offerCarryOut(CarryOut offer) {
    m_carryOut->setVisible(offer != CarryOut::NotOffered);
    m_carryOut->setEnabled(offer == CarryOut::Offered);
}

void ResultsWindow::setJobRunning(bool running) {
    m_jobRunning = running;
    enableButtons();
}

std::vector<std::size_t> ResultsWindow::selectedIndexes() const {
    std::vector<std::size_t> indexes;
    for (const QTreeWidgetItem* item : m_list->selectedItems()) {
        if (const auto index = entryOf(*item))
            indexes.push_back(*index);
    }
    return indexes;
}

void ResultsWindow::enableButtons() {
    const auto& entries = m_results.entries();
    const std::vector<std::size_t> selected = selectedIndexes();
    const bool anySelected = std::ranges::any_of(selected, [&](std::size_t index) {
        return index < entries.size() && mayPutBack(entries[index]);
    });
    m_putBackSelected->setEnabled(!m_jobRunning && anySelected);
    m_putBackAll->setEnabled(!m_jobRunning && m_results.anyToPutBack());
}

void ResultsWindow::putBack(const std::vector<std::size_t>& indexes) {
    std::vector<PutBackItem> items = m_results.startPutBack(indexes);
    refresh();
    if (items.empty() || !m_startPutBack(std::move(items)))
        putBackFinished();
}

void ResultsWindow::putBackFinished() {
    const PutBackTotals& totals = m_results.putBackTotals();
    refresh();
    if (totals.restored > 0)
        emit itemsPutBack();
    m_summary->setText(fromUtf8(putBackSummary(totals)));
}

} // namespace varnock
