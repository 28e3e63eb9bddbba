#include "cli/cli_window.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/csv_text.h"
#include "cli/job_session.h"
#include "cli/progress_estimate.h"
#include "cli/standard_output.h"
#include "cli/walk_summary.h"
#include "platform/console.h"
#include "platform/image_decoder.h"
#include "platform/text_format.h"
#include "search/counters_text.h"
#include "search/path_patterns.h"
#include "search/policies.h"
#include "texts/translation.h"

#include <memory>

namespace varnock {

namespace {

struct FindOptions {
    std::vector<std::string> foldersA;
    // Folders named without --a, which belong to list A as well.
    std::vector<std::string> foldersNamed;
    std::vector<std::string> foldersB;
    Tolerance tolerance { Tolerance::Within32 };
    SearchPolicies policies { InsidePolicy::DeleteOlder, InsidePolicy::None,
                              BetweenPolicy::DeleteB };
    JobEffects effects { JobEffects::DryRun };
    OutputFormat format { OutputFormat::Human };
    bool groups { false };
    bool verbose { false };
    SearchTuning tuning;
    std::vector<std::string> excluded;
};

const ChoiceTable<OutputFormat> FORMATS { { "text", OutputFormat::Human },
                                          { "json", OutputFormat::Json },
                                          { "csv", OutputFormat::Csv } };
const ChoiceTable<Tolerance> TOLERANCES { { "32", Tolerance::Within32 },
                                          { "64", Tolerance::Within64 },
                                          { "96", Tolerance::Within96 } };
const ChoiceTable<InsidePolicy> INSIDE_POLICIES { { "older", InsidePolicy::DeleteOlder },
                                                  { "newer", InsidePolicy::DeleteNewer },
                                                  { "smaller", InsidePolicy::DeleteSmaller },
                                                  { "none", InsidePolicy::None } };
const ChoiceTable<BetweenPolicy> BETWEEN_POLICIES { { "a", BetweenPolicy::DeleteA },
                                                    { "b", BetweenPolicy::DeleteB },
                                                    { "smaller", BetweenPolicy::DeleteSmaller },
                                                    { "none", BetweenPolicy::None } };

// More would only cost memory: each thread may hold a picture.
constexpr int MAX_THREADS = 1024;

int runFind(const FindOptions& options) {
    // With all three policies "none" the desktop program starts nothing either.
    if (!options.policies.searchesAnything())
        return EXIT_DONE;
    SearchProgress progress;
    CliWindow window(options.format, options.effects);
    if (options.groups)
        window.showGroups();
    std::vector<int> decidingPasses;
    for (const auto& [pass, decides] :
         { std::pair { 1, options.policies.insideA != InsidePolicy::None },
           std::pair { 2, options.policies.insideB != InsidePolicy::None },
           std::pair { 3, options.policies.between != BetweenPolicy::None } }) {
        if (decides)
            decidingPasses.push_back(pass);
    }
    window.setDecidingPasses(std::move(decidingPasses));
    FolderTable rows;
    for (const auto* folders : { &options.foldersA, &options.foldersNamed }) {
        for (const auto& folder : *folders)
            rows.add(ListId::A, folder);
    }
    for (const auto& folder : options.foldersB)
        rows.add(ListId::B, folder);
    JpegDecoder decoder;
    DiskTools tools(options.effects);
    JobFlags flags;
    SearchRequest work = makeSearchRequest(options.policies, options.tolerance, decoder, rows,
                                           tools.trash(), options.tuning);
    work.view = &tools.view();
    const PathPatterns excluded(options.excluded);
    work.excluded = &excluded;
    if (options.effects == JobEffects::DryRun)
        work.movesWording = MovesWording::WouldMove;
    // Nothing here shows a pair's pictures.
    work.tuning.pictures = PairPictures::NotShown;
    auto request = std::make_unique<JobRequest>(JobRequest { work, &flags, &window, &progress });
    if (options.format == OutputFormat::Csv)
        writeOutputLine(moveTableHeader());
    // A progress line is for someone watching; a log or a program reading JSON gets none.
    const bool showsProgress = options.format == OutputFormat::Human && standardErrorIsTerminal();
    ProgressEstimate estimate(options.policies, Clock::now());
    const auto showProgress = [&] {
        const std::string text = progressText(progress);
        // Outside a pass, as between the catalogue and the walk, there is nothing to estimate.
        window.showProgress(text.empty() ? text : text + estimate.text(progress, Clock::now()));
    };
    const JobRun run =
        runJobToEnd(std::move(request), flags,
                    showsProgress ? std::function<void()>(showProgress) : std::function<void()> {});
    window.endProgress();
    if (run.started) {
        window.printTotals(TotalsOf::Pictures);
        printWalkSummary(options.format, progress, options.verbose);
    }
    return exitStatus(run, window);
}

} // namespace

void addFindCommand(CLI::App& program, int& status) {
    auto options = std::make_shared<FindOptions>();
    CLI::App* command = program.add_subcommand(
        "find",
        cliText(
            "Find similar pictures below the folders and move the surplus copies to the trash."));
    command->footer(
        cliText("Without --delete nothing is touched: the command shows what a real run "
                "would do."));
    command->add_option("DIR", options->foldersNamed, cliText("a folder of list A, as with --a"))
        ->type_name("")
        ->check(existingFolder());
    for (auto [name, folders, description] :
         { std::tuple { "-a,--a", &options->foldersA,
                        cliText("a folder of list A; may be given again") },
           std::tuple { "-b,--b", &options->foldersB,
                        cliText("a folder of list B; may be given again") } })
        command->add_option(name, *folders, description)
            ->type_name("DIR")
            // One folder each time the option is given, as often as it is given.
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->allow_extra_args(false)
            ->check(existingFolder());
    addChoice(*command, "-t,--tolerance", options->tolerance, TOLERANCES,
              cliText("how far apart two pictures' colours may be"));
    addChoice(*command, "--inside-a", options->policies.insideA, INSIDE_POLICIES,
              cliText("which copy of a pair inside list A goes; smaller: the file of fewer bytes, "
                      "the older one of two of one size"));
    addChoice(*command, "--inside-b", options->policies.insideB, INSIDE_POLICIES,
              cliText("which copy of a pair inside list B goes; smaller: as for --inside-a"));
    addChoice(*command, "--between", options->policies.between, BETWEEN_POLICIES,
              cliText("which list's copy of a pair between the lists goes; smaller: the file of "
                      "fewer bytes, the copy in B of two of one size"));
    CLI::Option* apply = command->add_flag_callback(
        "--delete", [options] { options->effects = JobEffects::Apply; },
        cliText("move the surplus copies to the trash"));
    command
        ->add_flag_callback(
            "-n,--dry-run", [] {}, cliText("change nothing, as without --delete; not with it"))
        ->excludes(apply);
    command
        ->add_option(
            "--exclude", options->excluded,
            cliText("leave out what below the folders matches GLOB (a name, or a path below a "
                    "folder when GLOB holds a /); may be given again"))
        ->type_name("GLOB")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    addFormatOptions(*command, options->format, FORMATS,
                     cliText("print each deletion and pass as one JSON object a line"));
    command->add_flag_callback(
        "--verbose", [options] { options->verbose = true; },
        cliText("name each file passed over: .jpeg, .jpe and .jfif files, and .jpg files that "
                "cannot be read"));
    command->add_flag_callback(
        "--groups", [options] { options->groups = true; },
        cliText("at the end, each file that stays and the files that went for it"));
    addCount(
        *command, "--threads", options->tuning.threads, MAX_THREADS,
        formatText(cliText("work on N threads, 1 to %d (default: one per core)"), MAX_THREADS));
    command->add_flag_callback(
        "--plain", [options] { options->tuning.method = WalkMethod::Plain; },
        cliText(
            "test every pair one by one on one thread; the fast search gives the same results"));
    command->callback([options, &status] {
        if (options->foldersA.empty() && options->foldersB.empty() && options->foldersNamed.empty())
            throw CLI::RequiredError(cliText("a folder (DIR, --a DIR or --b DIR)"));
        status = runFind(*options);
    });
}

} // namespace varnock
