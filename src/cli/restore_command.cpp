#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/standard_output.h"
#include "cli/terminal_text.h"
#include "jobs/restore_job.h"
#include "platform/local_time.h"
#include "platform/text_format.h"
#include "platform/trash.h"
#include "texts/translation.h"

#include <cstdio>
#include <memory>

namespace varnock {

namespace {

const char* resultName(RestoreOutcome outcome) {
    switch (outcome) {
    case RestoreOutcome::Restored:
        return "restored";
    case RestoreOutcome::WouldRestore:
        return "dry-run";
    case RestoreOutcome::SkippedExists:
        return "exists";
    case RestoreOutcome::Damaged:
        return "damaged";
    case RestoreOutcome::Failed:
        break;
    }
    return "failed";
}

void printJsonItem(const RestoreItem& item) {
    const std::string path =
        item.originalPath.empty() ? std::string("null") : jsonString(item.originalPath);
    const std::string reason = item.reason.empty() ? "" : ",\"reason\":" + jsonString(item.reason);
    writeOutputLine(formatText(
        "{\"event\":\"restore\",\"path\":%s,\"record\":%s,\"result\":\"%s\"%s}", path.c_str(),
        jsonString(item.infoPath).c_str(), resultName(item.outcome), reason.c_str()));
}

// Standard error names what was left, in every format.
void printItem(const RestoreItem& item, OutputFormat format) {
    const std::string path = terminalText(item.originalPath);
    if (format == OutputFormat::Json)
        printJsonItem(item);
    const bool listed = format == OutputFormat::Human;
    switch (item.outcome) {
    case RestoreOutcome::Restored:
        if (listed)
            writeOutputLine(formatText(cliText("restored %s"), path.c_str()));
        if (!item.reason.empty())
            std::fprintf(stderr, "%s: %s\n", path.c_str(), terminalText(item.reason).c_str());
        return;
    case RestoreOutcome::WouldRestore:
        if (listed)
            writeOutputLine(formatText(cliText("would restore %s"), path.c_str()));
        return;
    case RestoreOutcome::SkippedExists:
        std::fprintf(stderr, cliText("not restored, already exists: %s\n"), path.c_str());
        return;
    case RestoreOutcome::Damaged:
        std::fprintf(stderr, cliText("damaged trash record skipped: %s: %s\n"),
                     terminalText(item.infoPath).c_str(), terminalText(item.reason).c_str());
        return;
    case RestoreOutcome::Failed:
        std::fprintf(stderr, cliText("not restored: %s: %s\n"), path.c_str(),
                     terminalText(item.reason).c_str());
        return;
    }
}

int runRestore(RestoreRequest& request, OutputFormat format) {
    const bool dryRun = request.effects == JobEffects::DryRun;
    std::atomic<bool> stop { false };
    request.stop = &stop;
    stopOnOutputFailure(&stop);
    DesktopTrash trash;
    const RestoreTotals totals = restoreFromTrash(
        trash, request, [format](const RestoreItem& item) { printItem(item, format); });
    stopOnOutputFailure(nullptr);
    if (totals.unplaced > 0)
        std::fputs(formatText(cliText("varnock-cli: %d trash records tell no path and were left "
                                      "alone\n"),
                              totals.unplaced)
                       .c_str(),
                   stderr);
    if (format == OutputFormat::Json)
        return totals.allDone() ? EXIT_DONE : EXIT_FAILED;
    if (dryRun)
        writeOutputLine(cliText("dry run: nothing was put back"));
    writeOutputLine(formatText(dryRun ? cliText("would restore %d, already exist %d, damaged "
                                                "records %d, failed %d")
                                      : cliText("restored %d, already exist %d, damaged records "
                                                "%d, failed %d"),
                               dryRun ? totals.wouldRestore : totals.restored, totals.skippedExists,
                               totals.damaged, totals.failed));
    return totals.allDone() ? EXIT_DONE : EXIT_FAILED;
}

} // namespace

void addRestoreCommand(CLI::App& program, int& status) {
    auto request = std::make_shared<RestoreRequest>();
    CLI::App* command = program.add_subcommand(
        "restore", cliText("Put back what was moved to the trash from below the folders."));
    command->footer(
        cliText("Nothing is put back over an existing file. Exit status: 0 when everything "
                "was (or would be) put back, 1 when anything was not, 2 bad usage."));
    command
        ->add_option("DIR", request->folders, cliText("items from below this folder are put back"))
        ->required()
        ->type_name("")
        // Below an empty path would be everywhere.
        ->check(CLI::Validator(
            [](const std::string& folder) {
                return folder.empty() ? cliText("an empty folder name") : "";
            },
            ""));
    const CLI::Validator localTime(
        [](const std::string& text) {
            return parseDeletionDate(text)
                       ? ""
                       : cliText("not a local time YYYY-MM-DDTHH:MM:SS: ") + text;
        },
        "");
    command
        ->add_option_function<std::string>(
            "--since",
            [request](const std::string& text) { request->since = parseDeletionDate(text); },
            cliText("only what was moved at or after this local time (default: everything)"))
        ->type_name("YYYY-MM-DDTHH:MM:SS")
        ->check(localTime);
    command->add_flag_callback(
        "--apply", [request] { request->effects = JobEffects::Apply; },
        cliText("put them back; without it the command only lists them"));
    auto format = std::make_shared<OutputFormat>(OutputFormat::Human);
    addFormatOptions(*command, *format, TEXT_OR_JSON, cliText("print one JSON object a line"));
    command->callback([request, format, &status] { status = runRestore(*request, *format); });
}

} // namespace varnock
