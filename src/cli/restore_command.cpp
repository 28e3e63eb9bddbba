#include "cli/commands.h"
#include "cli/terminal_text.h"
#include "jobs/restore_job.h"
#include "platform/trash_record.h"

#include <cstdio>

namespace varnock {

namespace {

struct RestoreArguments {
    RestoreRequest request;
    std::string problem; // empty when the arguments are good
};

RestoreArguments parseRestoreArguments(const Arguments& arguments) {
    RestoreArguments parsed;
    RestoreRequest& request = parsed.request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--apply") {
            request.effects = JobEffects::Apply;
        } else if (argument == "--since") {
            request.since =
                i + 1 < arguments.size() ? parseDeletionDate(arguments[++i]) : std::nullopt;
            if (!request.since)
                parsed.problem = "--since needs a local time as YYYY-MM-DDTHH:MM:SS";
        } else if (argument.starts_with("--") || argument.empty()) {
            parsed.problem = "unexpected argument: " + argument;
        } else {
            request.folders.push_back(argument);
        }
        if (!parsed.problem.empty())
            return parsed;
    }
    if (request.folders.empty())
        parsed.problem = "a folder is needed";
    return parsed;
}

void printItem(const RestoreItem& item) {
    const std::string path = terminalText(item.originalPath);
    switch (item.outcome) {
    case RestoreOutcome::Restored:
        std::printf("restored %s\n", path.c_str());
        if (!item.reason.empty())
            std::fprintf(stderr, "%s: %s\n", path.c_str(), terminalText(item.reason).c_str());
        return;
    case RestoreOutcome::WouldRestore:
        std::printf("would restore %s\n", path.c_str());
        return;
    case RestoreOutcome::SkippedExists:
        std::fprintf(stderr, "not restored, already exists: %s\n", path.c_str());
        return;
    case RestoreOutcome::Damaged:
        std::fprintf(stderr, "damaged trash record skipped: %s: %s\n",
                     terminalText(item.infoPath).c_str(), terminalText(item.reason).c_str());
        return;
    case RestoreOutcome::Failed:
        std::fprintf(stderr, "not restored: %s: %s\n", path.c_str(),
                     terminalText(item.reason).c_str());
        return;
    }
}

} // namespace

int runRestoreCommand(const Arguments& arguments) {
    RestoreArguments parsed = parseRestoreArguments(arguments);
    if (!parsed.problem.empty())
        return reportBadArguments(parsed.problem);
    RestoreRequest& request = parsed.request;
    request.trashes = trashFoldersFor(request.folders);
    const bool dryRun = request.effects == JobEffects::DryRun;
    const RestoreTotals totals = restoreFromTrash(request, [](const RestoreItem& item) {
        printItem(item);
        std::fflush(stdout);
    });
    if (dryRun)
        std::printf("dry run: nothing was moved\n");
    std::printf("%s %d, already exist %d, damaged records %d, failed %d\n",
                dryRun ? "would restore" : "restored",
                dryRun ? totals.wouldRestore : totals.restored, totals.skippedExists,
                totals.damaged, totals.failed);
    return totals.allDone() ? EXIT_DONE : EXIT_FAILED;
}

} // namespace varnock
