#pragma once

// The viewer window's title and first size, as every front end shows it.

#include <string>

namespace varnock {

// The first client size: 310 × 135 dialog units of the system font, whose base units are 8 × 16
// pixels (a dialog unit is a quarter of the base width and an eighth of the base height); in
// pixels at 96 DPI.
inline constexpr int VIEWER_WIDTH_DIALOG_UNITS = 310;
inline constexpr int VIEWER_HEIGHT_DIALOG_UNITS = 135;
inline constexpr int SYSTEM_FONT_BASE_WIDTH = 8;
inline constexpr int SYSTEM_FONT_BASE_HEIGHT = 16;
inline constexpr int VIEWER_CLIENT_WIDTH = VIEWER_WIDTH_DIALOG_UNITS * SYSTEM_FONT_BASE_WIDTH / 4;
inline constexpr int VIEWER_CLIENT_HEIGHT =
    VIEWER_HEIGHT_DIALOG_UNITS * SYSTEM_FONT_BASE_HEIGHT / 8;

// "画像表示" in the program's language, UTF-8.
std::string viewerTitle();

} // namespace varnock
