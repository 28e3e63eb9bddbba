#pragma once

#include <QWidget>

class QLabel;
class QSizeGrip;

namespace varnock {

// Width of the right part, which shows the job thread count.
inline constexpr int THREAD_PART_WIDTH = 90;

enum class JobThreads { None, Running };

// The main window's status bar: part 0 takes all but the last 90 pixels and shows what the jobs
// report; part 1 shows the job thread count, red while a job thread runs.
class StatusBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(StatusBar)

public:
    explicit StatusBar(QWidget* parent);

    void setStatusText(const QString& text);
    void setThreadText(const QString& text, JobThreads threads);
    QString partText(int index) const;
    QLabel& part(int index) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_statusPart { nullptr };
    QLabel* m_threadPart { nullptr };
    QSizeGrip* m_sizeGrip { nullptr };
};

} // namespace varnock
