#include "desktop/qt/app/pass_progress_bar.h"

#include "desktop/qt/widgets/wrapped_tool_tip.h"
#include "search/counters_text.h"

#include <QCoreApplication>
#include <cmath>

namespace varnock {

namespace {

// Steps of the bar; finer than its width in pixels.
constexpr int BAR_STEPS = 1000;

QString barText(const char* text) {
    return QCoreApplication::translate("PassProgressBar", text);
}

} // namespace

PassProgressBar::PassProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    hide();
}

void PassProgressBar::showProgress(const SearchProgress& progress) {
    const auto share = walkedShare(progress);
    QString shown;
    if (!share) {
        // Before the walk nobody knows how many files there are.
        setRange(0, 0);
        shown = barText(QT_TRANSLATE_NOOP("PassProgressBar", "ロード=%1"))
                    .arg(progress.loadedCount.load());
    } else {
        setRange(0, BAR_STEPS);
        setValue(static_cast<int>(std::lround(*share * BAR_STEPS)));
        shown = QStringLiteral("%1%").arg(static_cast<int>(*share * 100));
        if (progress.runLength > 0)
            shown += ' ' + barText(QT_TRANSLATE_NOOP("PassProgressBar", "同サイズ=%1/%2"))
                               .arg(progress.runWalked.load())
                               .arg(progress.runLength.load());
    }
    const QString whole = QString::fromStdString(progressText(progress));
    if (shown == m_text && toolTip() == wrappedToolTip(whole))
        return;
    m_text = shown;
    setToolTip(wrappedToolTip(whole));
    update();
}

} // namespace varnock
