#include "cli/cli_window.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/job_session.h"
#include "cli/walk_summary.h"
#include "jobs/maintenance_jobs.h"
#include "texts/translation.h"

#include <memory>

namespace varnock {

namespace {

struct FolderJobOptions {
    std::string folder;
    JobEffects effects { JobEffects::DryRun };
    OutputFormat format { OutputFormat::Human };
};

int runFolderJob(MaintenanceKind kind, const FolderJobOptions& options) {
    SearchProgress progress;
    CliWindow window(options.format, options.effects);
    DiskTools tools(options.effects);
    JobFlags flags;
    auto request = std::make_unique<JobRequest>(
        JobRequest { maintenanceWork(kind, options.folder, ListId::A,
                                     { &tools.trash(), &tools.times(), &tools.view() }),
                     &flags, &window, &progress });
    const JobRun run = runJobToEnd(std::move(request), flags);
    if (run.started) {
        window.printTotals(kind == MaintenanceKind::DeleteEmptySubfolders ? TotalsOf::Folders
                                                                          : TotalsOf::Times);
        printWalkSummary(options.format, progress);
    }
    return exitStatus(run, window);
}

// A row of the command table; a new folder job needs a row here and, in runFolderJob, the right
// choice of totals.
struct FolderJobCommand {
    MaintenanceKind kind;
    const char* name;
    const char* description;
    // Makes the job change the disk; without it the job is a dry run.
    const char* applyFlag;
    const char* applyDescription;
};

const FolderJobCommand FOLDER_JOB_COMMANDS[] {
    { MaintenanceKind::DeleteEmptySubfolders, "empty-subfolders",
      cliTranslatable("Move the empty subfolders of DIR to the trash."), "--delete",
      cliTranslatable("move them; without it the command only lists them") },
    { MaintenanceKind::FolderCreatedOldest, "created-oldest",
      cliTranslatable("Set folder creation times below DIR from the files below them."), "--apply",
      cliTranslatable("set them; without it nothing changes") },
    { MaintenanceKind::FolderModifiedNewest, "modified-newest",
      cliTranslatable("Set folder modification times below DIR from the files below them."),
      "--apply", cliTranslatable("set them; without it nothing changes") },
};

void addFolderJobCommand(CLI::App& program, int& status, const FolderJobCommand& job) {
    auto options = std::make_shared<FolderJobOptions>();
    CLI::App* command = program.add_subcommand(job.name, cliText(job.description));
    command->add_option("DIR", options->folder, cliText("the folder to work below"))
        ->required()
        ->type_name("")
        ->check(existingFolder());
    command->add_flag_callback(
        job.applyFlag, [options] { options->effects = JobEffects::Apply; },
        cliText(job.applyDescription));
    addFormatOptions(*command, options->format, TEXT_OR_JSON,
                     cliText("print one JSON object a line"));
    command->callback(
        [options, &status, kind = job.kind] { status = runFolderJob(kind, *options); });
}

} // namespace

void addFolderJobCommands(CLI::App& program, int& status) {
    for (const FolderJobCommand& job : FOLDER_JOB_COMMANDS)
        addFolderJobCommand(program, status, job);
}

} // namespace varnock
