#pragma once

class QAbstractButton;

namespace varnock {

// Shows the button's caption in a smaller font, down to MINIMUM_FITTED_PIXEL_SIZE, when the
// button is too narrow for it in its parent's font; call again after every resize.
void fitButtonFont(QAbstractButton& button);

} // namespace varnock
