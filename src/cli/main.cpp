#include "cli/commands.h"
#include "platform/file_system.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace varnock {

namespace {

constexpr const char* USAGE =
    "usage: varnock-cli COMMAND ...\n"
    "  catalog DIR...                 list the JPEG files found and their sizes\n"
    "  find [--a DIR]... [--b DIR]... [--tolerance 32|64|96]\n"
    "       [--inside-a older|newer|none] [--inside-b older|newer|none]\n"
    "       [--between a|b|none] [--delete] [--json] [--threads N] [--plain]\n"
    "                                 find similar pictures; without --delete nothing is touched.\n"
    "                                 --threads N works on N threads (default: one per core);\n"
    "                                 --plain tests every pair one by one on one thread, the\n"
    "                                 reference the fast search is checked against: both give\n"
    "                                 the same results\n"
    "  empty-subfolders DIR [--delete] move the empty subfolders of DIR to the trash\n"
    "  created-oldest DIR [--apply]   set folder creation times from the files below them\n"
    "  modified-newest DIR [--apply]  set folder modification times from the files below them\n"
    "  restore [--since YYYY-MM-DDTHH:MM:SS] DIR... [--apply]\n"
    "                                 put back what was moved to the trash from below the DIRs\n"
    "                                 (deleted at or after --since, local time); without --apply\n"
    "                                 it only lists. Exit status: 0 when everything was (or\n"
    "                                 would be) put back, 1 when anything was not, 2 bad usage\n";

} // namespace

int reportBadArguments(const std::string& message) {
    std::fprintf(stderr, "varnock-cli: %s\n%s", message.c_str(), USAGE);
    return EXIT_BAD_ARGUMENTS;
}

bool checkFolder(const std::string& folder) {
    if (isDirectory(folder))
        return true;
    std::fprintf(stderr, "varnock-cli: no such folder: %s\n", folder.c_str());
    return false;
}

} // namespace varnock

int main(int argc, char** argv) {
    using namespace varnock;
    using Command = int (*)(const Arguments&);
    const std::map<std::string, Command> commands {
        { "catalog", runCatalogCommand },
        { "find", runFindCommand },
        { "empty-subfolders", runEmptySubfoldersCommand },
        { "created-oldest", runCreatedOldestCommand },
        { "modified-newest", runModifiedNewestCommand },
        { "restore", runRestoreCommand },
    };
    if (argc < 2)
        return reportBadArguments("a command is needed");
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(USAGE, stdout);
        return EXIT_DONE;
    }
    const auto command = commands.find(argv[1]);
    if (command == commands.end())
        return reportBadArguments(std::string("unknown command: ") + argv[1]);
    return command->second(Arguments(argv + 2, argv + argc));
}
