#pragma once

#include <string>
#include <vector>

namespace varnock {

using Arguments = std::vector<std::string>;

// Exit codes of every command.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_NOT_STARTED = 1; // the job thread could not be started
inline constexpr int EXIT_FAILED = 1;      // something asked for was not done
inline constexpr int EXIT_BAD_ARGUMENTS = 2;

int runCatalogCommand(const Arguments& arguments);
int runFindCommand(const Arguments& arguments);
int runEmptySubfoldersCommand(const Arguments& arguments);
int runCreatedOldestCommand(const Arguments& arguments);
int runModifiedNewestCommand(const Arguments& arguments);
int runRestoreCommand(const Arguments& arguments);

// Prints "varnock-cli: message" to standard error and returns EXIT_BAD_ARGUMENTS.
int reportBadArguments(const std::string& message);

// Whether a command can use folder; when it cannot, the user is told why.
bool checkFolder(const std::string& folder);

} // namespace varnock
