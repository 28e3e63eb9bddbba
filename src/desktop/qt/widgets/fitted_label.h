#pragma once

#include "desktop/shared/fitted_font.h"

#include <QFont>
#include <QLabel>

namespace varnock {

// Whether a label may show a long text in a smaller font before it elides it.
enum class FontShrink { No, Allowed };

// A one-line plain-text label that never cuts off the end of its text: a text too wide is shown
// smaller (down to MINIMUM_FITTED_PIXEL_SIZE) where allowed, and past that elided in the middle,
// with the whole text as its tooltip.
class FittedLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY(FittedLabel)

public:
    struct Fit {
        QFont font;
        QString text; // what is drawn: the text, or the text elided in the middle
    };

    explicit FittedLabel(FontShrink shrink, QWidget* parent = nullptr);

    // A text that ends with a path ("... 削除=1 /photos/a.jpg"): when it is too wide, its part
    // before the path stays whole and the path gives up its middle, or failing that its start,
    // as long as its file name can still be shown whole; otherwise the whole text is elided in
    // the middle as any other.
    void setPathText(const QString& text);

    // How the current text is drawn at the current width.
    Fit fit() const;
    bool isElided() const { return fit().text != text(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
    QString keptHeadText(const QFontMetrics& metrics, int room) const;

    FontShrink m_shrink;
    qsizetype m_pathStart { -1 }; // where the path of a text set by setPathText begins
};

} // namespace varnock
