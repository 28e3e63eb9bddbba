#pragma once

namespace CLI {
class App;
}

namespace varnock {

// Exit codes of every command.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_NOT_STARTED = 1; // the job thread could not be started
inline constexpr int EXIT_FAILED = 1;      // something asked for was not done
inline constexpr int EXIT_BAD_ARGUMENTS = 2;

// Each adds its commands to the program's parser. The command the command line names runs once
// the whole line is parsed and sets status to its exit code.
void addCatalogCommand(CLI::App& program, int& status);
void addFindCommand(CLI::App& program, int& status);
// empty-subfolders, created-oldest and modified-newest.
void addFolderJobCommands(CLI::App& program, int& status);
void addRestoreCommand(CLI::App& program, int& status);

} // namespace varnock
