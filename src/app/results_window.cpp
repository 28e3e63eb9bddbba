#include "app/results_window.h"

#include "platform/text_format.h"
#include "search/search_progress.h"
#include "widgets/one_line_tool_tip.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <numeric>

namespace varnock {

namespace {

constexpr const char* WINDOW_TITLE = "結果一覧";
constexpr std::array<const char*, ResultsWindow::COLUMN_COUNT> COLUMN_TITLES {
    "パス", "移動したもの", "一致したファイル（残す）", "大きさ", "結果"
};
constexpr const char* FOLDER_PASS_TEXT = "空サブフォルダ削除";
constexpr const char* PUT_BACK_TEXT = "元に戻す";
constexpr const char* PUT_BACK_ALL_TEXT = "全部元に戻す";
constexpr int WINDOW_WIDTH = 860;
constexpr int WINDOW_HEIGHT = 320;
constexpr int PATH_COLUMN_WIDTH = 300;

// CustomizeWindowHint turns off the default title bar hints, so just those named here apply; a
// minimize button is not among them.
constexpr Qt::WindowFlags RESULTS_WINDOW_FLAGS =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

QString fromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString resultText(const MoveEntry& entry) {
    const auto withReason = [&](const char* head) {
        return entry.reason.empty() ? QString::fromUtf8(head)
                                    : QString::fromUtf8(head) + ": " + fromUtf8(entry.reason);
    };
    switch (entry.state) {
    case MoveState::Moved:
        return QStringLiteral("移動");
    case MoveState::Refused:
        return withReason("拒否");
    case MoveState::Restored:
        return withReason("元に戻した");
    case MoveState::NotRestored:
        return withReason("戻せない");
    }
    return {};
}

QStringList rowTexts(const MoveEntry& entry) {
    const RecycleRequest& request = entry.request;
    if (request.what == RecycleWhat::Folder)
        return {
            QString::fromUtf8(FOLDER_PASS_TEXT), fromPath(request.path), {}, {}, resultText(entry)
        };
    const int pass = request.passNumber;
    const QString prefix = pass >= 0 && pass < static_cast<int>(PASS_PREFIXES.size())
                               ? QString::fromUtf8(PASS_PREFIXES[static_cast<std::size_t>(pass)])
                               : QString();
    return { prefix, fromPath(request.path), fromPath(request.keptPath),
             QStringLiteral("%1×%2").arg(keyWidth(request.key)).arg(keyHeight(request.key)),
             resultText(entry) };
}

} // namespace

ResultsWindow::ResultsWindow(JobResults& results, QWidget* owner)
    : QWidget(owner, RESULTS_WINDOW_FLAGS), m_results(results), m_list(new QTreeWidget(this)),
      m_summary(new QLabel(this)),
      m_putBackSelected(new QPushButton(QString::fromUtf8(PUT_BACK_TEXT), this)),
      m_putBackAll(new QPushButton(QString::fromUtf8(PUT_BACK_ALL_TEXT), this)) {
    setWindowTitle(QString::fromUtf8(WINDOW_TITLE));
    setAttribute(Qt::WA_QuitOnClose, false);
    QStringList titles;
    for (const char* title : COLUMN_TITLES)
        titles << QString::fromUtf8(title);
    m_list->setHeaderLabels(titles);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Paths keep their ends visible, as the folder lists do.
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->header()->setStretchLastSection(true);
    for (const int column : { MovedColumn, KeptColumn })
        m_list->setColumnWidth(column, PATH_COLUMN_WIDTH);
    m_summary->setTextFormat(Qt::PlainText);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_putBackSelected);
    buttons->addWidget(m_putBackAll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        emit entryActivated(static_cast<std::size_t>(m_list->indexOfTopLevelItem(item)));
    });
    connect(m_putBackSelected, &QPushButton::clicked, this, [this] {
        std::vector<std::size_t> indexes;
        for (QTreeWidgetItem* item : m_list->selectedItems())
            indexes.push_back(static_cast<std::size_t>(m_list->indexOfTopLevelItem(item)));
        putBack(indexes);
    });
    connect(m_putBackAll, &QPushButton::clicked, this, [this] {
        std::vector<std::size_t> indexes(m_results.entries().size());
        std::iota(indexes.begin(), indexes.end(), std::size_t { 0 });
        putBack(indexes);
    });
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

// The summary is cleared here and not in refresh, since putBack also calls refresh.
void ResultsWindow::showResults() {
    m_summary->clear();
    refresh();
    show();
    raise();
}

void ResultsWindow::refresh() {
    const auto& entries = m_results.entries();
    // Rows stay where they are, with their selection, while only their results change.
    if (m_list->topLevelItemCount() != static_cast<int>(entries.size())) {
        m_list->clear();
        for (std::size_t index = 0; index < entries.size(); ++index)
            new QTreeWidgetItem(m_list);
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        QTreeWidgetItem* item = m_list->topLevelItem(static_cast<int>(index));
        const QStringList texts = rowTexts(entries[index]);
        for (int column = 0; column < COLUMN_COUNT; ++column) {
            item->setText(column, texts[column]);
            item->setToolTip(column, oneLineToolTip(texts[column]));
        }
    }
    for (const int column : { PassColumn, SizeColumn })
        m_list->resizeColumnToContents(column);
}

void ResultsWindow::putBack(const std::vector<std::size_t>& indexes) {
    const PutBackTotals totals = m_results.putBack(indexes);
    refresh();
    m_summary->setText(QString::fromStdString(
        formatText("元に戻した=%d 戻せなかった=%d", totals.restored, totals.notRestored)));
}

} // namespace varnock
