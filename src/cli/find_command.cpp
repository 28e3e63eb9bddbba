#include "cli/cli_window.h"
#include "cli/commands.h"
#include "cli/job_session.h"
#include "cli/walk_summary.h"
#include "platform/image_decoder.h"
#include "search/policies.h"

#include <map>
#include <optional>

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

std::optional<int> lookUp(const std::map<std::string, int>& table, const std::string& word) {
    const auto found = table.find(word);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

const std::map<std::string, int> TOLERANCES { { "32", THRESHOLD_32 },
                                              { "64", THRESHOLD_64 },
                                              { "96", THRESHOLD_96 } };
const std::map<std::string, int> INSIDE_POLICIES { { "older", POLICY_DELETE_OLDER },
                                                   { "newer", POLICY_DELETE_NEWER },
                                                   { "none", POLICY_NONE } };
const std::map<std::string, int> BETWEEN_POLICIES { { "a", POLICY_DELETE_A },
                                                    { "b", POLICY_DELETE_B },
                                                    { "none", POLICY_NONE } };

// More would only cost memory: each thread may hold a picture.
constexpr int MAX_THREADS = 1024;

// 1 to MAX_THREADS; none for anything else.
std::optional<int> parseThreadCount(const std::string& text) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int count = std::stoi(text);
    if (count < 1 || count > MAX_THREADS)
        return std::nullopt;
    return count;
}

// None after reporting the problem.
std::optional<FindOptions> parseFindOptions(const Arguments& arguments) {
    FindOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--delete") {
            options.effects = JobEffects::Apply;
            continue;
        }
        if (option == "--json") {
            options.format = OutputFormat::Json;
            continue;
        }
        if (option == "--plain") {
            options.tuning.method = WalkMethod::Plain;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            reportBadArguments("unknown option or missing value: " + option);
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        std::optional<int> code = 0;
        if (option == "--a")
            options.foldersA.push_back(value);
        else if (option == "--b")
            options.foldersB.push_back(value);
        else if (option == "--tolerance" && (code = lookUp(TOLERANCES, value)))
            options.threshold = *code;
        else if (option == "--inside-a" && (code = lookUp(INSIDE_POLICIES, value)))
            options.policyA = *code;
        else if (option == "--inside-b" && (code = lookUp(INSIDE_POLICIES, value)))
            options.policyB = *code;
        else if (option == "--between" && (code = lookUp(BETWEEN_POLICIES, value)))
            options.policyAB = *code;
        else if (option == "--threads" && (code = parseThreadCount(value)))
            options.tuning.threads = *code;
        else {
            reportBadArguments("bad option or value: " + option + " " + value);
            return std::nullopt;
        }
    }
    if (options.foldersA.empty() && options.foldersB.empty()) {
        reportBadArguments("find needs at least one folder (--a DIR or --b DIR)");
        return std::nullopt;
    }
    for (const auto* folders : { &options.foldersA, &options.foldersB }) {
        for (const auto& folder : *folders) {
            if (!checkFolder(folder))
                return std::nullopt;
        }
    }
    return options;
}

} // namespace

int runFindCommand(const Arguments& arguments) {
    const auto options = parseFindOptions(arguments);
    if (!options)
        return EXIT_BAD_ARGUMENTS;
    // With all three policies "none" the desktop program starts nothing either.
    if (options->policyA == POLICY_NONE && options->policyB == POLICY_NONE &&
        options->policyAB == POLICY_NONE)
        return EXIT_DONE;
    SearchProgress progress;
    DesktopTrash trash;
    CliWindow window(options->format, options->effects, progress, trash);
    for (const auto& folder : options->foldersA)
        window.addFolder(ListId::A, folder);
    for (const auto& folder : options->foldersB)
        window.addFolder(ListId::B, folder);
    JpegDecoder decoder;
    JobFlags flags;
    auto request = std::make_unique<JobRequest>();
    request->kind = JobKind::JOB_FIND_SIMILAR;
    request->policyA = options->policyA;
    request->policyB = options->policyB;
    request->policyAB = options->policyAB;
    request->threshold = options->threshold;
    request->effects = options->effects;
    request->tuning = options->tuning;
    // Nothing here shows a pair's pictures.
    request->tuning.pictures = PairPictures::NotShown;
    request->flags = &flags;
    request->window = &window;
    request->decoder = &decoder;
    request->progress = &progress;
    if (!runJobToEnd(std::move(request), flags))
        return EXIT_NOT_STARTED;
    printNotFollowed(options->format, progress);
    return EXIT_DONE;
}

} // namespace varnock
