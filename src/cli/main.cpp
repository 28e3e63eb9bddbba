#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "platform/console.h"
#include "platform/standard_streams.h"
#include "texts/translation.h"
#include "varnock_version.h"

namespace {

constexpr const char* EXIT_STATUSES = varnock::cliTranslatable(
    "Exit status:\n"
    "  0    everything asked for was done\n"
    "  1    a move, a time stamp or a putting back failed, a folder could not be read, the\n"
    "       job could not start, or standard output could not be written\n"
    "  2    bad usage\n"
    "  130  stopped by Ctrl-C (143: by SIGTERM), which winds the job down as the Stop button\n"
    "       does; the last lines still come\n");

} // namespace

int main(int argc, char** argv) {
    using namespace varnock;
    guardStandardStreams();
    setUpConsole();
    ProgramArguments arguments(argc, argv);
    setUpCliTranslations();
    CLI::App program(cliText("Find JPEG files that show the same picture, without a window."),
                     "varnock-cli");
    program.option_defaults()->group(cliText("Options"));
    program.set_version_flag("--version", "varnock " + std::string(VARNOCK_VERSION),
                             cliText("print the version and exit"));
    program.set_help_flag("-h,--help", cliText("print this help and exit"));
    program.require_subcommand(1);
    // The commands share the formatter; the longest option with its words fits the column.
    program.formatter(std::make_shared<HelpFormatter>());
    program.get_formatter()->column_width(34);
    int status = EXIT_DONE;
    addCatalogCommand(program, status);
    addFindCommand(program, status);
    addFolderJobCommands(program, status);
    addRestoreCommand(program, status);
    // The headings the library gives the commands and their options, in the program's language.
    for (CLI::App* command : program.get_subcommands({})) {
        command->group(cliText("Subcommands"));
        for (CLI::Option* option : command->get_options())
            option->group(cliText("Options"));
    }
    // Set after the commands, which would otherwise inherit it.
    program.footer(cliText(EXIT_STATUSES));
    try {
        program.parse(arguments.count(), arguments.values());
    } catch (const CLI::ParseError& error) {
        return finishOutput(answerParseError(program, error));
    }
    return finishOutput(status);
}
