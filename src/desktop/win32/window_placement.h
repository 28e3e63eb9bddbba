#pragma once

#include <windows.h>

namespace varnock::win32 {

// Moves window beside its owner, covering none of it where the owner's screen has room.
void placeBesideOwner(HWND window);

} // namespace varnock::win32
