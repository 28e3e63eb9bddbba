#include "cli/cli_window.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/job_session.h"
#include "cli/walk_summary.h"

#include <memory>

namespace varnock {

namespace {

struct FolderJobOptions {
    std::string folder;
    JobEffects effects { JobEffects::DryRun };
    OutputFormat format { OutputFormat::Human };
};

int runFolderJob(JobKind kind, const FolderJobOptions& options) {
    SearchProgress progress;
    DesktopTrash trash;
    CliWindow window(options.format, options.effects, progress, trash);
    JobFlags flags;
    auto request = std::make_unique<JobRequest>();
    request->kind = kind;
    request->folder = options.folder;
    request->list = ListId::A;
    request->effects = options.effects;
    request->flags = &flags;
    request->window = &window;
    request->progress = &progress;
    if (!runJobToEnd(std::move(request), flags))
        return EXIT_NOT_STARTED;
    printNotFollowed(options.format, progress);
    return EXIT_DONE;
}

struct FolderJobCommand {
    JobKind kind;
    const char* name;
    const char* description;
    // Makes the job change the disk; without it the job is a dry run.
    const char* applyFlag;
    const char* applyDescription;
};

const FolderJobCommand FOLDER_JOB_COMMANDS[] {
    { JobKind::JOB_DELETE_EMPTY_SUBFOLDERS, "empty-subfolders",
      "Move the empty subfolders of DIR to the trash.", "--delete",
      "move them; without it the command only lists them" },
    { JobKind::JOB_FOLDER_CREATED_OLDEST, "created-oldest",
      "Set folder creation times below DIR from the files below them.", "--apply",
      "set them; without it nothing changes" },
    { JobKind::JOB_FOLDER_MODIFIED_NEWEST, "modified-newest",
      "Set folder modification times below DIR from the files below them.", "--apply",
      "set them; without it nothing changes" },
};

void addFolderJobCommand(CLI::App& program, int& status, const FolderJobCommand& job) {
    auto options = std::make_shared<FolderJobOptions>();
    CLI::App* command = program.add_subcommand(job.name, job.description);
    command->add_option("DIR", options->folder, "the folder to work below")
        ->required()
        ->type_name("")
        ->check(existingFolder());
    command->add_flag_callback(
        job.applyFlag, [options] { options->effects = JobEffects::Apply; }, job.applyDescription);
    command->add_flag_callback(
        "--json", [options] { options->format = OutputFormat::Json; },
        "print one JSON object a line");
    command->callback(
        [options, &status, kind = job.kind] { status = runFolderJob(kind, *options); });
}

} // namespace

void addFolderJobCommands(CLI::App& program, int& status) {
    for (const FolderJobCommand& job : FOLDER_JOB_COMMANDS)
        addFolderJobCommand(program, status, job);
}

} // namespace varnock
