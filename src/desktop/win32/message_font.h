#pragma once

#include "desktop/win32/dpi_scale.h"
#include "desktop/win32/gui_handles.h"

namespace varnock::win32 {

// The font of message boxes, the one the user chose for reading text, at the window's DPI. Null
// when the system tells none; the controls then show the system font.
FontHandle createMessageFont(DpiScale scale);

// Sends WM_SETFONT to every child of parent.
void setFontOfChildren(HWND parent, HFONT font);

} // namespace varnock::win32
