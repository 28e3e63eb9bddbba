#pragma once

class QButtonGroup;

namespace varnock {

// Makes the checked button of group its only Tab stop, as it stays while the check moves: Tab
// into the group lands on the choice in force, so that Space there changes nothing. The other
// buttons still take the focus by click and by the arrow keys.
void keepTabStopOnChecked(QButtonGroup& group);

} // namespace varnock
