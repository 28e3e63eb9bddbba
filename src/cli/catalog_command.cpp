#include "cli/cli_window.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/standard_output.h"
#include "cli/terminal_text.h"
#include "cli/walk_summary.h"
#include "platform/image_decoder.h"
#include "platform/text_format.h"
#include "search/image_catalog.h"
#include "texts/translation.h"

#include <memory>

namespace varnock {

namespace {

int runCatalog(const std::vector<std::string>& folders, OutputFormat format) {
    SearchProgress progress;
    CliWindow window(format, JobEffects::DryRun);
    JpegDecoder decoder;
    // Cataloguing reads no rows and moves nothing.
    SearchContext context { &window, nullptr, nullptr, &decoder, {} };
    const std::atomic<bool> stop { false };
    ImageCatalog catalog;
    catalog.stopFlag = &stop;
    catalog.context = &context;
    for (const auto& folder : folders)
        scanFolderTree(folder, catalog, progress);
    completeCatalog(catalog);
    for (std::size_t position = 0; position < catalog.size(); ++position) {
        const SizeKey key = catalog.sortedKeys[position];
        if (format == OutputFormat::Json)
            writeOutputLine(formatText(
                "{\"event\":\"file\",\"path\":%s,\"width\":%d,\"height\":%d}",
                jsonString(catalog.pathAt(position)).c_str(), keyWidth(key), keyHeight(key)));
        else if (format == OutputFormat::Human)
            writeOutputLine(formatText("%d\t%d\t%s", keyWidth(key), keyHeight(key),
                                       terminalText(catalog.pathAt(position)).c_str()));
    }
    if (format != OutputFormat::Json)
        writeOutputLine(formatText(cliText("catalogued %zu"), catalog.size()));
    printWalkSummary(format, progress, true);
    releaseCatalog(catalog);
    return window.anythingFailed() ? EXIT_FAILED : EXIT_DONE;
}

} // namespace

void addCatalogCommand(CLI::App& program, int& status) {
    auto folders = std::make_shared<std::vector<std::string>>();
    auto format = std::make_shared<OutputFormat>(OutputFormat::Human);
    CLI::App* command = program.add_subcommand(
        "catalog", cliText("List the JPEG files found below the folders, with their sizes."));
    command->add_option("DIR", *folders, cliText("a folder to catalogue, with its subfolders"))
        ->required()
        ->type_name("")
        ->check(existingFolder());
    addFormatOptions(*command, *format, TEXT_OR_JSON, cliText("print one JSON object a line"));
    command->callback([folders, format, &status] { status = runCatalog(*folders, *format); });
}

} // namespace varnock
