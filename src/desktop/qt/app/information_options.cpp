#include "desktop/qt/app/information_options.h"

#include "cli/command_line.h"
#include "texts/translation.h"
#include "varnock_version.h"

#include <CLI/CLI.hpp>

namespace varnock {

namespace {

constexpr const char* DESCRIPTION =
    cliTranslatable("Varnock finds JPEG files that show the same picture and moves the surplus "
                    "copies to the trash.");

constexpr const char* FOOTER = cliTranslatable(
    "Each FOLDER becomes a ticked row of list A: a folder, a file in it, or a file:// address, as\n"
    "a file manager passes them. With a single argument a comma ends the folder text. Put -- "
    "before\n"
    "a folder whose name starts with a dash. Without a display, varnock-cli does the same work.");

} // namespace

std::optional<int> answerInformationOptions(int argumentCount, char** arguments) {
    CLI::App program(cliText(DESCRIPTION), "varnock");
    program.formatter(std::make_shared<HelpFormatter>());
    program.option_defaults()->group(cliText("Options"));
    program.set_version_flag("--version", "varnock " + std::string(VARNOCK_VERSION),
                             cliText("print the version and exit"));
    program.set_help_flag("-h,--help", cliText("print this help and exit"));
    program.allow_extras();
    std::vector<std::string> folders;
    program.add_option("FOLDER", folders, cliText("a folder to start with in list A"))
        ->type_name("");
    program.footer(cliText(FOOTER));
    try {
        program.parse(argumentCount, arguments);
    } catch (const CLI::ParseError& error) {
        // Only help and version end the program here; nothing else on the line is refused.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return program.exit(error);
    }
    return std::nullopt;
}

} // namespace varnock
