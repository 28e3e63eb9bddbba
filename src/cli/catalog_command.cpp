#include "cli/cli_window.h"
#include "cli/commands.h"
#include "cli/walk_summary.h"
#include "platform/image_decoder.h"
#include "search/image_catalog.h"

#include <cstdio>

namespace varnock {

int runCatalogCommand(const Arguments& arguments) {
    if (arguments.empty())
        return reportBadArguments("catalog needs at least one folder");
    for (const auto& folder : arguments) {
        if (!checkFolder(folder))
            return EXIT_BAD_ARGUMENTS;
    }
    SearchProgress progress;
    DesktopTrash trash;
    CliWindow window(OutputFormat::Human, JobEffects::DryRun, progress, trash);
    JpegDecoder decoder;
    SearchContext context { &window, &decoder, {} };
    const std::atomic<bool> stop { false };
    ImageCatalog catalog;
    catalog.stopFlag = &stop;
    catalog.context = &context;
    for (const auto& folder : arguments)
        scanFolderTree(folder, catalog, progress);
    completeCatalog(catalog);
    for (std::size_t position = 0; position < catalog.size(); ++position) {
        const SizeKey key = catalog.sortedKeys[position];
        std::printf("%d\t%d\t%s\n", keyWidth(key), keyHeight(key),
                    catalog.pathAt(position).c_str());
    }
    std::printf("catalogued %zu\n", catalog.size());
    printNotFollowed(OutputFormat::Human, progress);
    releaseCatalog(catalog);
    return EXIT_DONE;
}

} // namespace varnock
