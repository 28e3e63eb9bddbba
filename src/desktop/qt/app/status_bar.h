#pragma once

#include "desktop/shared/main_layout.h"

#include <QWidget>

class QLabel;
class QSizeGrip;

namespace varnock {

class FittedLabel;

enum class JobThreads { None, Running };

// The main window's status bar: part 0 takes all but the last 90 pixels and shows what the jobs
// report, a long text elided in the middle so that the file name at its end stays visible; part 1
// shows the job thread count, red while a job thread runs. Once a job has ended, a part of its own
// between them shows what its walks passed over, when they passed over anything.
class StatusBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(StatusBar)

public:
    explicit StatusBar(QWidget* parent);

    // What a job reports; it replaces any notice.
    void setStatusText(const QString& text);
    // What the program says itself about a command it refused or that failed; the next command
    // clears it.
    void showNotice(const QString& text);
    void clearNotice();
    void setThreadText(const QString& text, JobThreads threads);
    // An empty text hides the part.
    void setPassedOverText(const QString& text);
    QString passedOverText() const;
    QString partText(int index) const;
    QLabel& part(int index) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    FittedLabel* m_statusPart { nullptr };
    QLabel* m_threadPart { nullptr };
    QLabel* m_passedOverPart { nullptr };
    QSizeGrip* m_sizeGrip { nullptr };
    bool m_showsNotice { false };
};

} // namespace varnock
