#pragma once

#ifndef Q_MOC_RUN
#include "search/search_progress.h"
#endif

#include <QProgressBar>

namespace varnock {

// Where the running search pass is, shown in place of that pass's result line until the pass
// writes its result there: while it reads its folders, the files read so far; during its
// comparison walk, the share of the walk left behind and where the walk is in its run of
// pictures of one size. The whole progress text is its tooltip.
class PassProgressBar final : public QProgressBar {
    Q_OBJECT
    Q_DISABLE_COPY(PassProgressBar)

public:
    explicit PassProgressBar(QWidget* parent);

    void showProgress(const SearchProgress& progress);
    QString text() const override { return m_text; }

private:
    QString m_text;
};

} // namespace varnock
