#pragma once

#include <QFont>
#include <QLabel>

namespace varnock {

// Whether a label may show a long text in a smaller font before it elides it.
enum class FontShrink { No, Allowed };

// The smallest font a shrinking label uses, in pixels: below it Japanese glyphs cannot be read.
inline constexpr int MINIMUM_FITTED_PIXEL_SIZE = 9;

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

    // How the current text is drawn at the current width.
    Fit fit() const;
    bool isElided() const { return fit().text != text(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;

    FontShrink m_shrink;
};

} // namespace varnock
