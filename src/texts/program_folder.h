#pragma once

#include <string>

namespace varnock {

// The folder of the running program's executable; empty when it cannot be read.
std::string programFolder();

// Where the translation catalogues are: share/varnock/translations beside the folder of the
// executable (installed: /usr/bin next to /usr/share), or beside a further ancestor (a build
// folder, where the desktop program and its tests sit three levels deeper, in desktop/qt/app).
// Empty when none holds them.
std::string translationsFolder();

} // namespace varnock
