#include "cli/cli_window.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/job_session.h"
#include "cli/walk_summary.h"
#include "platform/image_decoder.h"
#include "search/policies.h"

#include <memory>

namespace varnock {

namespace {

struct FindOptions {
    std::vector<std::string> foldersA;
    std::vector<std::string> foldersB;
    int threshold { THRESHOLD_32 };
    int policyA { POLICY_DELETE_OLDER };
    int policyB { POLICY_NONE };
    int policyAB { POLICY_DELETE_B };
    JobEffects effects { JobEffects::DryRun };
    OutputFormat format { OutputFormat::Human };
    SearchTuning tuning;
};

const ChoiceTable<int> TOLERANCES { { "32", THRESHOLD_32 },
                                    { "64", THRESHOLD_64 },
                                    { "96", THRESHOLD_96 } };
const ChoiceTable<int> INSIDE_POLICIES { { "older", POLICY_DELETE_OLDER },
                                         { "newer", POLICY_DELETE_NEWER },
                                         { "none", POLICY_NONE } };
const ChoiceTable<int> BETWEEN_POLICIES { { "a", POLICY_DELETE_A },
                                          { "b", POLICY_DELETE_B },
                                          { "none", POLICY_NONE } };

// More would only cost memory: each thread may hold a picture.
constexpr int MAX_THREADS = 1024;

int runFind(const FindOptions& options) {
    // With all three policies "none" the desktop program starts nothing either.
    if (options.policyA == POLICY_NONE && options.policyB == POLICY_NONE &&
        options.policyAB == POLICY_NONE)
        return EXIT_DONE;
    SearchProgress progress;
    DesktopTrash trash;
    CliWindow window(options.format, options.effects, progress, trash);
    for (const auto& folder : options.foldersA)
        window.addFolder(ListId::A, folder);
    for (const auto& folder : options.foldersB)
        window.addFolder(ListId::B, folder);
    JpegDecoder decoder;
    JobFlags flags;
    auto request = std::make_unique<JobRequest>();
    request->kind = JobKind::JOB_FIND_SIMILAR;
    request->policyA = options.policyA;
    request->policyB = options.policyB;
    request->policyAB = options.policyAB;
    request->threshold = options.threshold;
    request->effects = options.effects;
    request->tuning = options.tuning;
    // Nothing here shows a pair's pictures.
    request->tuning.pictures = PairPictures::NotShown;
    request->flags = &flags;
    request->window = &window;
    request->progress = &progress;
    request->decoder = &decoder;
    if (!runJobToEnd(std::move(request), flags))
        return EXIT_NOT_STARTED;
    printNotFollowed(options.format, progress);
    return EXIT_DONE;
}

} // namespace

void addFindCommand(CLI::App& program, int& status) {
    auto options = std::make_shared<FindOptions>();
    CLI::App* command = program.add_subcommand(
        "find",
        "Find similar pictures below the folders and move the surplus copies to the trash.");
    command->footer("Without --delete nothing is touched: the command shows what a real run "
                    "would do.");
    for (auto [name, folders, description] :
         { std::tuple { "--a", &options->foldersA, "a folder of list A; may be given again" },
           std::tuple { "--b", &options->foldersB, "a folder of list B; may be given again" } })
        command->add_option(name, *folders, description)
            ->type_name("DIR")
            // One folder each time the option is given, as often as it is given.
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->allow_extra_args(false)
            ->check(existingFolder());
    addChoice(*command, "--tolerance", options->threshold, TOLERANCES,
              "how far apart two pictures' colours may be");
    addChoice(*command, "--inside-a", options->policyA, INSIDE_POLICIES,
              "which copy of a pair inside list A goes");
    addChoice(*command, "--inside-b", options->policyB, INSIDE_POLICIES,
              "which copy of a pair inside list B goes");
    addChoice(*command, "--between", options->policyAB, BETWEEN_POLICIES,
              "which list's copy of a pair between the lists goes");
    command->add_flag_callback(
        "--delete", [options] { options->effects = JobEffects::Apply; },
        "move the surplus copies to the trash");
    command->add_flag_callback(
        "--json", [options] { options->format = OutputFormat::Json; },
        "print each deletion and pass as one JSON object a line");
    addCount(*command, "--threads", options->tuning.threads, MAX_THREADS,
             "work on N threads, 1 to " + std::to_string(MAX_THREADS) + " (default: one per core)");
    command->add_flag_callback(
        "--plain", [options] { options->tuning.method = WalkMethod::Plain; },
        "test every pair one by one on one thread; the fast search gives the same results");
    command->callback([options, &status] {
        if (options->foldersA.empty() && options->foldersB.empty())
            throw CLI::RequiredError("a folder (--a DIR or --b DIR)");
        status = runFind(*options);
    });
}

} // namespace varnock
