#include "desktop/qt/app/pass_progress_bar.h"

#include "desktop/qt/widgets/wrapped_tool_tip.h"
#include "desktop/shared/pass_progress_text.h"
#include "search/counters_text.h"

namespace varnock {

PassProgressBar::PassProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    hide();
}

void PassProgressBar::showProgress(const SearchProgress& progress) {
    const PassProgressShown bar = passProgressShown(progress);
    if (bar.step) {
        setRange(0, PASS_PROGRESS_STEPS);
        setValue(*bar.step);
    } else {
        // Before the walk nobody knows how many files there are.
        setRange(0, 0);
    }
    const QString shown = QString::fromStdString(bar.text);
    const QString whole = QString::fromStdString(progressText(progress));
    if (shown == m_text && toolTip() == wrappedToolTip(whole))
        return;
    m_text = shown;
    setToolTip(wrappedToolTip(whole));
    update();
}

} // namespace varnock
