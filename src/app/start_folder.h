#pragma once

#include <string>

namespace varnock {

// The folder text of the command line (argument 0 is the program). With exactly one argument a
// comma ends the text; with more, the first is taken whole and the rest are ignored. Empty when
// there is no argument, or when the text is too long to be a path: the program starts without it.
std::string startFolderFromArguments(int argumentCount, const char* const* arguments);

} // namespace varnock
