#include "desktop/qt/app/status_bar.h"

#include "desktop/qt/widgets/fitted_label.h"

#include <QLabel>
#include <QSizeGrip>

namespace varnock {

namespace {

// Of part 0's room, what the part of the passed-over items takes while it is shown.
constexpr double PASSED_OVER_SHARE = 0.45;

FittedLabel* makePart(QWidget* parent) {
    auto* label = new FittedLabel(FontShrink::No, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

} // namespace

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), m_statusPart(makePart(this)), m_threadPart(makePart(this)),
      m_passedOverPart(makePart(this)), m_sizeGrip(new QSizeGrip(this)) {
    m_passedOverPart->hide();
}

void StatusBar::setStatusText(const QString& text) {
    m_showsNotice = false;
    // A deletion text ends with its file; its counters before it stay readable.
    m_statusPart->setPathText(text);
}

void StatusBar::showNotice(const QString& text) {
    m_showsNotice = true;
    m_statusPart->setPathText(text);
}

void StatusBar::clearNotice() {
    if (m_showsNotice)
        setStatusText(QString());
}

void StatusBar::setThreadText(const QString& text, JobThreads threads) {
    QPalette palette = m_threadPart->palette();
    palette.setColor(QPalette::WindowText, threads == JobThreads::Running ? Qt::red : Qt::black);
    m_threadPart->setPalette(palette);
    m_threadPart->setText(text);
}

void StatusBar::setPassedOverText(const QString& text) {
    if (text == m_passedOverPart->text())
        return;
    const bool shownBefore = !m_passedOverPart->text().isEmpty();
    m_passedOverPart->setText(text);
    if (shownBefore != !text.isEmpty())
        layoutParts();
}

QString StatusBar::passedOverText() const {
    return m_passedOverPart->text();
}

QString StatusBar::partText(int index) const {
    return part(index).text();
}

QLabel& StatusBar::part(int index) const {
    return index == 0 ? *m_statusPart : *m_threadPart;
}

QSize StatusBar::sizeHint() const {
    return QSize(THREAD_PART_WIDTH, fontMetrics().height() + 6);
}

void StatusBar::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void StatusBar::layoutParts() {
    const int statusWidth = std::max(0, width() - THREAD_PART_WIDTH);
    const bool showsPassedOver = !m_passedOverPart->text().isEmpty();
    const int passedOverWidth =
        showsPassedOver ? static_cast<int>(statusWidth * PASSED_OVER_SHARE) : 0;
    m_statusPart->setGeometry(0, 0, statusWidth - passedOverWidth, height());
    m_passedOverPart->setGeometry(statusWidth - passedOverWidth, 0, passedOverWidth, height());
    m_passedOverPart->setVisible(showsPassedOver);
    m_threadPart->setGeometry(statusWidth, 0, width() - statusWidth, height());
    const QSize grip = m_sizeGrip->sizeHint();
    m_sizeGrip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(),
                            grip.height());
    m_sizeGrip->raise();
}

} // namespace varnock
