#include "cli/cli_window.h"
#include "cli/commands.h"
#include "cli/job_session.h"
#include "cli/walk_summary.h"

namespace varnock {

namespace {

// DIR [FLAG] [--json]: FLAG makes the job change the disk; without it the job is a dry run.
int runMaintenance(JobKind kind, const Arguments& arguments, const std::string& applyFlag) {
    std::string folder;
    JobEffects effects = JobEffects::DryRun;
    OutputFormat format = OutputFormat::Human;
    for (const auto& argument : arguments) {
        if (argument == applyFlag)
            effects = JobEffects::Apply;
        else if (argument == "--json")
            format = OutputFormat::Json;
        else if (folder.empty() && !argument.starts_with("--"))
            folder = argument;
        else
            return reportBadArguments("unexpected argument: " + argument);
    }
    if (folder.empty())
        return reportBadArguments("a folder is needed");
    if (!checkFolder(folder))
        return EXIT_BAD_ARGUMENTS;
    SearchProgress progress;
    DesktopTrash trash;
    CliWindow window(format, effects, progress, trash);
    JobFlags flags;
    auto request = std::make_unique<JobRequest>();
    request->kind = kind;
    request->folder = folder;
    request->list = ListId::A;
    request->effects = effects;
    request->flags = &flags;
    request->window = &window;
    request->progress = &progress;
    if (!runJobToEnd(std::move(request), flags))
        return EXIT_NOT_STARTED;
    printNotFollowed(format, progress);
    return EXIT_DONE;
}

} // namespace

int runEmptySubfoldersCommand(const Arguments& arguments) {
    return runMaintenance(JobKind::JOB_DELETE_EMPTY_SUBFOLDERS, arguments, "--delete");
}

int runCreatedOldestCommand(const Arguments& arguments) {
    return runMaintenance(JobKind::JOB_FOLDER_CREATED_OLDEST, arguments, "--apply");
}

int runModifiedNewestCommand(const Arguments& arguments) {
    return runMaintenance(JobKind::JOB_FOLDER_MODIFIED_NEWEST, arguments, "--apply");
}

} // namespace varnock
