#pragma once

#include <QIcon>

namespace varnock {

// The desktop's name of the program, under which an installed icon theme may hold its icon.
inline constexpr const char* PROGRAM_ID = "io.github.varnock.Varnock";

// The program's icon: the theme's where one is installed, else the one built into the program.
QIcon programIcon();

// One font family for every text, whose Latin letters and digits match its Japanese glyphs, at
// the size the desktop uses for messages; and the program's icon on every window.
void applyProgramLook();

} // namespace varnock
