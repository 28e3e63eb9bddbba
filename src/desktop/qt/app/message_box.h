#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace varnock {

// A modal message with the single OK button, owned by owner, wide enough that the window
// manager shows its whole caption; with an icon when one is given.
void showMessage(QWidget* owner, const QString& caption, const QString& text,
                 const QIcon& icon = {});

} // namespace varnock
