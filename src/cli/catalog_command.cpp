#include "cli/cli_window.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "cli/terminal_text.h"
#include "cli/walk_summary.h"
#include "platform/image_decoder.h"
#include "platform/text_format.h"
#include "search/image_catalog.h"

#include <memory>

namespace varnock {

namespace {

int runCatalog(const std::vector<std::string>& folders) {
    SearchProgress progress;
    CliWindow window(OutputFormat::Human, JobEffects::DryRun);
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
        writeOutputLine(formatText("%d\t%d\t%s", keyWidth(key), keyHeight(key),
                                   terminalText(catalog.pathAt(position)).c_str()));
    }
    writeOutputLine(formatText("catalogued %zu", catalog.size()));
    printNotFollowed(OutputFormat::Human, progress);
    releaseCatalog(catalog);
    return window.anythingFailed() ? EXIT_FAILED : EXIT_DONE;
}

} // namespace

void addCatalogCommand(CLI::App& program, int& status) {
    auto folders = std::make_shared<std::vector<std::string>>();
    CLI::App* command = program.add_subcommand(
        "catalog", "List the JPEG files found below the folders, with their sizes.");
    command->add_option("DIR", *folders, "a folder to catalogue, with its subfolders")
        ->required()
        ->type_name("")
        ->check(existingFolder());
    command->callback([folders, &status] { status = runCatalog(*folders); });
}

} // namespace varnock
