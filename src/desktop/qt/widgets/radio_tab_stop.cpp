#include "desktop/qt/widgets/radio_tab_stop.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace varnock {

namespace {

void placeTabStop(const QButtonGroup& group) {
    for (QAbstractButton* button : group.buttons())
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

void keepTabStopOnChecked(QButtonGroup& group) {
    placeTabStop(group);
    QObject::connect(&group, &QButtonGroup::buttonToggled, &group,
                     [&group](QAbstractButton*, bool checked) {
                         if (checked)
                             placeTabStop(group);
                     });
}

} // namespace varnock
