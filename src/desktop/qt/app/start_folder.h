#pragma once

#include <string>
#include <vector>

namespace varnock {

// The folder texts of the command line (argument 0 is the program), as a file manager passes
// them: paths or file:// addresses, several at once. An argument that names an existing folder
// or file, or is a file:// address, is taken whole. Otherwise only the first argument counts, and
// with no other argument a comma ends it; later arguments that name nothing are ignored. A text
// too long to be a path is ignored too: the program starts without it. A first argument "--" is
// not a folder text; the rules apply to the arguments after it.
std::vector<std::string> startFoldersFromArguments(int argumentCount, const char* const* arguments);

} // namespace varnock
