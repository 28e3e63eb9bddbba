#pragma once

#include <string>

namespace varnock {

// The folder of the running program's executable; empty when it cannot be read.
std::string programFolder();

// Where the translation catalogues are: share/varnock/translations beside the folder of the
// executable (installed: /usr/bin next to /usr/share), or beside its parent (a build folder,
// where the programs and tests sit one level deeper). Empty when neither holds them.
std::string translationsFolder();

} // namespace varnock
