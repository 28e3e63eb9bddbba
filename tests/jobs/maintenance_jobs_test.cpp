#include "jobs/maintenance_jobs.h"
#include "platform/dry_run_file_system.h"
#include "support/path_limit.h"
#include "support/recording_window.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <pthread.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace varnock {
namespace {

using testing::RecordingWindow;
using testing::TempFolder;

struct FileSpec {
    std::string path;
    // The default is not zero, because a file time of zero takes no part in folder stamping.
    std::int64_t seconds { 1'000'000 };
};

struct LinkSpec {
    std::string path;
    std::string target; // as written into the link, relative to the link's folder
};

// Paths relative to the folder a job runs on.
struct TreeSpec {
    std::vector<std::string> folders {};
    std::vector<FileSpec> files {};
    std::vector<LinkSpec> links {};
};

// Sets the access time as well as the write time, both to a whole second, so the value read back
// has no fraction to lose.
void setModifiedTime(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Builds the tree in a new folder below temp and returns that folder's path.
std::string buildTree(const TempFolder& temp, const std::string& name, const TreeSpec& tree) {
    const std::string root = temp.makeFolder(name);
    // Parents come into being along the way: "a/b/c" alone also gives "a" and "a/b", which the
    // expected lists count on.
    for (const std::string& folder : tree.folders)
        temp.makeFolder(name + "/" + folder);
    for (const FileSpec& file : tree.files)
        temp.writeFile(name + "/" + file.path, "x");
    // The target is stored as given and is not looked up here, so "../a/q" in z-holder/l is
    // resolved from z-holder whenever the link is followed.
    for (const LinkSpec& link : tree.links)
        std::filesystem::create_directory_symlink(link.target, root + "/" + link.path);
    // Last, since writing a file changes its own time.
    for (const FileSpec& file : tree.files)
        setModifiedTime(root + "/" + file.path, file.seconds);
    return root;
}

// Gives the starting folder as "" and cuts root and one slash from the others: with root
// "/t/real", "/t/real/a/b" becomes "a/b". The search from position 0 accepts root as a prefix
// only, not further along the path.
std::string relativeTo(const std::string& root, const std::string& path) {
    if (path == root)
        return "";
    EXPECT_EQ(path.rfind(root + "/", 0), 0u) << path;
    return path.substr(root.size() + 1);
}

// Everything below root, links not followed, sorted.
std::vector<std::string> treeEntries(const std::string& root) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.push_back(relativeTo(root, entry.path().string()));
    // The iterator's order is unspecified, so two snapshots can be compared only once sorted.
    std::sort(entries.begin(), entries.end());
    return entries;
}

using TimesSnapshot = std::map<std::string, std::pair<std::optional<FileTime>, FileTime>>;

// The times of root and of every real folder below it.
TimesSnapshot folderTimes(const std::string& root) {
    // Each value is a pair with the creation time first, empty where there is none, and the last
    // write time second; the stamping test changes one half by that position.
    TimesSnapshot snapshot;
    const auto add = [&](const std::string& folder) {
        const auto times = readFolderTimes(folder);
        EXPECT_TRUE(times.has_value()) << folder;
        if (times)
            snapshot[relativeTo(root, folder)] = { times->creationTime, times->lastWriteTime };
    };
    add(root);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // is_directory looks through a link, so the second check is needed to keep a link to a
        // folder from being listed as a folder of its own.
        if (entry.is_directory() && !entry.is_symlink())
            add(entry.path().string());
    }
    return snapshot;
}

// Stands in for the trash: takes an empty folder, or a link itself, and nothing else.
bool removeEmptyFolder(const std::string& path) {
    // remove takes a single entry and does not descend. With the error code, a folder that still
    // has something in it gives false instead of an exception, and the job sees a failed recycle.
    std::error_code error;
    return std::filesystem::remove(path, error);
}

// Keeps the order of the requests, since the tests check that a folder goes after the folders
// inside it.
std::vector<std::string> recycledPaths(const RecordingWindow& window, const std::string& root) {
    std::vector<std::string> paths;
    for (const RecycleRequest& request : window.recycled()) {
        EXPECT_EQ(request.what, RecycleWhat::Folder);
        paths.push_back(relativeTo(root, request.path));
    }
    return paths;
}

// Every recycled path was shown in the status bar just before it went.
void expectStatusBeforeEachRecycle(const RecordingWindow& window) {
    const auto calls = window.calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].what != "recycle")
            continue;
        // Guards the index i - 1 below: a recycle as the very first call has no status before it
        // and ends the check here.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(calls[i - 1].what, "status");
        EXPECT_EQ(calls[i - 1].text, calls[i].text);
    }
}

// Calls runMaintenanceJob directly on the test's thread, without startJob. The results are
// therefore complete when run returns, and a stop flag set beforehand is still set when the job
// begins.
class MaintenanceJobs : public ::testing::Test {
protected:
    void run(MaintenanceKind kind, const std::string& folder, RecordingWindow& window,
             JobEffects effects = JobEffects::Apply, ListId list = ListId::A) {
        const bool apply = effects == JobEffects::Apply;
        // The two setters are different types, so one is cast to the shared base to give the
        // conditional a single type.
        FileTimeSetter& times = apply ? static_cast<FileTimeSetter&>(systemTimes) : dryRunTimes;
        // A dry run's trash moves nothing; its view has the folder gone.
        if (!apply)
            window.recycler = [this](const std::string& path) {
                // Without this the parent of a recycled folder would still look occupied in a dry
                // run, and only the deepest folder of a chain of empties would be named. It
                // replaces a recycler the test may have set.
                dryRunView.remove(path);
                return true;
            };
        const FileSystemView& view = apply ? systemFileSystem() : dryRunView;
        // The request holds plain pointers to the window, the time setter and the view. That is
        // enough because the job ends before this function returns.
        const JobRequest request { maintenanceWork(kind, folder, list, { &window, &times, &view }),
                                   &flags, &window, &progress };
        runMaintenanceJob(request, progress);
    }

    TempFolder temp;
    JobFlags flags;
    SearchProgress progress;
    SystemFileTimes systemTimes;
    DryRunFileSystem dryRunView;
    // Built from dryRunView, so it has to stay declared after it.
    DryRunFileTimes dryRunTimes { dryRunView };
};

// The recycled list is in the order of removal and serves the real run and the dry run alike.
struct EmptyFolderCase {
    const char* name;
    TreeSpec tree;
    std::vector<std::string> recycled;
};

// In LinkToAFolderThatGoesFirst, a/q goes first, which empties a, so a goes too. The link
// z-holder/l then leads nowhere but is still an entry, and z-holder stays.
const EmptyFolderCase EMPTY_FOLDER_CASES[] = {
    { "ThreeDeepEmptiesGoDeepestFirst", { { "a/b/c" } }, { "a/b/c", "a/b", "a" } },
    // Each subfolder's own empties go at the end of its walk; siblings go together at the end.
    { "SiblingsAfterTheirDescendants", { { "S1/T1", "S2/T2" } }, { "S1/T1", "S2/T2", "S1", "S2" } },
    { "HiddenFileKeepsItsFolder", { { "gone" }, { { "keep/.hidden" } } }, { "gone" } },
    { "NoSubfolders", { {}, { { "file.txt" } } }, {} },
    { "FileKeepsParentButNotEmptySibling", { { "m/x" }, { { "m/file" } } }, { "m/x" } },
    // A link is an entry, never a folder to remove, whichever comes first.
    { "LinkBeforeItsEmptyFolder",
      { { "z-empty" }, {}, { { "a-link", "z-empty" } } },
      { "z-empty" } },
    // The link's folder keeps it once what it leads to has gone, in a dry run as well.
    { "LinkToAFolderThatGoesFirst",
      { { "a/q", "z-holder" }, {}, { { "z-holder/l", "../a/q" } } },
      { "a/q", "a" } },
    { "LinkAfterItsEmptyFolder",
      { { "a-empty" }, {}, { { "z-link", "a-empty" } } },
      { "a-empty" } },
};

class EmptyFolderDeletion : public MaintenanceJobs,
                            public ::testing::WithParamInterface<EmptyFolderCase> {};

TEST_P(EmptyFolderDeletion, RemovesEmptySubfoldersAndRefreshesTheRow) {
    const EmptyFolderCase& parameters = GetParam();
    const std::string root = buildTree(temp, "real", parameters.tree);
    RecordingWindow window;
    window.recycler = removeEmptyFolder;
    // A leftover value from an earlier search, so that the zero expected below can only come from
    // the job.
    progress.passNumber = 3;

    // List B is not the default of run, so the update below shows that the job passes its list on.
    run(MaintenanceKind::DeleteEmptySubfolders, root, window, JobEffects::Apply, ListId::B);

    EXPECT_EQ(progress.passNumber, 0);
    EXPECT_EQ(recycledPaths(window, root), parameters.recycled);
    std::vector<std::string> shown;
    for (const std::string& text : window.texts("status"))
        shown.push_back(relativeTo(root, text));
    // The texts must match the list exactly: the job writes nothing else to the status bar, not
    // even an empty text at its end.
    EXPECT_EQ(shown, parameters.recycled);
    expectStatusBeforeEachRecycle(window);
    // symlink_status looks at the name itself, so even a link leading nowhere would count as still
    // there.
    for (const std::string& folder : parameters.recycled)
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root + "/" + folder)))
            << folder;
    // Must hold before the last check, which reads the times of root without testing that there
    // are any.
    ASSERT_TRUE(isDirectory(root));
    const auto updates = window.dateUpdates();
    // One update is due even where nothing was recycled, as in NoSubfolders.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].list, ListId::B);
    EXPECT_EQ(updates[0].folder, root);
    // Removing a direct subfolder changes root's own write time, so the update has to carry the
    // time read after the last deletion.
    EXPECT_EQ(updates[0].times.lastWriteTime, readFolderTimes(root)->lastWriteTime);
}

TEST_P(EmptyFolderDeletion, DryRunNamesTheSameFoldersAndChangesNothing) {
    const EmptyFolderCase& parameters = GetParam();
    const std::string root = buildTree(temp, "dry", parameters.tree);
    const auto entriesBefore = treeEntries(root);
    const auto timesBefore = folderTimes(root);
    RecordingWindow window;

    // No recycler is set here because run installs the one for dry runs.
    run(MaintenanceKind::DeleteEmptySubfolders, root, window, JobEffects::DryRun);

    EXPECT_EQ(recycledPaths(window, root), parameters.recycled);
    expectStatusBeforeEachRecycle(window);
    EXPECT_EQ(treeEntries(root), entriesBefore);
    EXPECT_EQ(folderTimes(root), timesBefore);
    EXPECT_EQ(window.dateUpdates().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Trees, EmptyFolderDeletion, ::testing::ValuesIn(EMPTY_FOLDER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct FolderTimeCase {
    const char* name;
    MaintenanceKind kind;
    TreeSpec tree;
    // Relative folder ("" for the starting folder) and time, in the order they are stamped.
    std::vector<std::pair<std::string, std::int64_t>> stamps;
};

// Times travel upwards with the walk. In the first case sub/deep has 5000, sub takes the larger of
// 2000 and 5000, and root the larger of 1000 and 5000. A folder with no time other than zero in
// its subtree gets no stamp, like zero in ZeroTimeTakesNoPart. The oldest kind also works from the
// write times that buildTree sets.
const FolderTimeCase FOLDER_TIME_CASES[] = {
    { "NewestComesFromDeeperFiles",
      MaintenanceKind::FolderModifiedNewest,
      { {}, { { "own.txt", 1000 }, { "sub/old.txt", 2000 }, { "sub/deep/new.txt", 5000 } } },
      { { "sub/deep", 5000 }, { "sub", 5000 }, { "", 5000 } } },
    { "OldestFromFilesTwoLevelsDown",
      MaintenanceKind::FolderCreatedOldest,
      { {}, { { "a/b/x", 3000 }, { "a/b/y", 4000 } } },
      { { "a/b", 3000 }, { "a", 3000 }, { "", 3000 } } },
    { "ZeroTimeTakesNoPart",
      MaintenanceKind::FolderModifiedNewest,
      { {}, { { "zero/z", 0 }, { "mixed/z", 0 }, { "mixed/r", 3000 } } },
      { { "mixed", 3000 }, { "", 3000 } } },
    { "OldestIgnoresZeroToo",
      MaintenanceKind::FolderCreatedOldest,
      { {}, { { "d/z", 0 }, { "d/r", 3000 } } },
      { { "d", 3000 }, { "", 3000 } } },
    { "OnlyZeroTimes",
      MaintenanceKind::FolderModifiedNewest,
      { {}, { { "z", 0 }, { "d/z", 0 } } },
      {} },
    { "NoFilesForNewest", MaintenanceKind::FolderModifiedNewest, { { "a/b" } }, {} },
    { "NoFilesForOldest", MaintenanceKind::FolderCreatedOldest, { { "a/b" } }, {} },
};

// The result does not depend on the effects: a dry run must report Unsupported too, where the real
// run could not set the time.
SetTimeResult expectedStampResult(MaintenanceKind kind) {
    if (kind == MaintenanceKind::FolderCreatedOldest && !canSetCreationTime())
        return SetTimeResult::Unsupported;
    return SetTimeResult::Done;
}

class FolderTimeStamping
    : public MaintenanceJobs,
      public ::testing::WithParamInterface<std::tuple<FolderTimeCase, JobEffects>> {};

TEST_P(FolderTimeStamping, StampsEachFolderWithItsSubtreesTime) {
    const auto& [parameters, effects] = GetParam();
    const std::string root = buildTree(temp, "tree", parameters.tree);
    const auto entriesBefore = treeEntries(root);
    const auto timesBefore = folderTimes(root);
    RecordingWindow window;

    run(parameters.kind, root, window, effects);

    const bool creation = parameters.kind == MaintenanceKind::FolderCreatedOldest;
    const SetTimeResult result = expectedStampResult(parameters.kind);
    const auto stamps = window.stamps();
    ASSERT_EQ(stamps.size(), parameters.stamps.size());
    std::map<std::string, FileTime> changed;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        const auto& [folder, seconds] = parameters.stamps[i];
        const FileTime time = FileTime::fromSeconds(seconds);
        EXPECT_EQ(relativeTo(root, stamps[i].folder), folder);
        EXPECT_EQ(stamps[i].which, creation ? FolderTime::Creation : FolderTime::LastWrite);
        EXPECT_EQ(stamps[i].time, time) << folder;
        EXPECT_EQ(stamps[i].result, result) << folder;
        if (effects == JobEffects::Apply && result == SetTimeResult::Done)
            changed[folder] = time;
    }

    // Only the stamped folders' own time moved, and only in a real run that could set it.
    TimesSnapshot expectedTimes = timesBefore;
    for (const auto& [folder, time] : changed) {
        if (creation)
            expectedTimes[folder].first = time;
        else
            expectedTimes[folder].second = time;
    }
    EXPECT_EQ(folderTimes(root), expectedTimes);
    EXPECT_EQ(treeEntries(root), entriesBefore);

    const bool rootStamped = !parameters.stamps.empty() && parameters.stamps.back().first.empty();
    const auto updates = window.dateUpdates();
    ASSERT_EQ(updates.size(), rootStamped && result == SetTimeResult::Done ? 1u : 0u);
    if (!updates.empty()) {
        EXPECT_EQ(updates[0].folder, root);
        // A dry run reports the time it would have set, as the real run reads it back.
        EXPECT_EQ(updates[0].times.lastWriteTime,
                  creation ? timesBefore.at("").second : stamps.back().time);
    }

    // Where creation times cannot be set the job says so instead of failing silently.
    std::vector<std::string> expectedStatus;
    if (creation && !canSetCreationTime())
        expectedStatus.push_back(std::string(CREATION_TIME_UNSUPPORTED_TEXT));
    EXPECT_EQ(window.texts("status"), expectedStatus);
}

INSTANTIATE_TEST_SUITE_P(Trees, FolderTimeStamping,
                         ::testing::Combine(::testing::ValuesIn(FOLDER_TIME_CASES),
                                            ::testing::Values(JobEffects::Apply,
                                                              JobEffects::DryRun)),
                         [](const auto& info) {
                             // Both effects run each case, so the suffix is needed to keep the
                             // test names unique.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == JobEffects::Apply ? "" : "DryRun");
                         });

TEST_F(MaintenanceJobs, LinkCyclesStayFinite) {
    // Two links back up the walk: from each level the walk could otherwise branch twice.
    const TreeSpec tree { { "empty" },
                          { { "a/f.txt", 2000 } },
                          { { "a/up", ".." }, { "a/self", "." } } };
    {
        SCOPED_TRACE("delete empty subfolders");
        const std::string root = buildTree(temp, "deletion", tree);
        RecordingWindow window;
        window.recycler = removeEmptyFolder;
        run(MaintenanceKind::DeleteEmptySubfolders, root, window);
        EXPECT_EQ(recycledPaths(window, root), std::vector<std::string> { "empty" });
        EXPECT_TRUE(isDirectory(root + "/a"));
    }
    {
        SCOPED_TRACE("newest write time");
        const std::string root = buildTree(temp, "stamping", tree);
        RecordingWindow window;
        run(MaintenanceKind::FolderModifiedNewest, root, window);
        std::vector<std::string> stamped;
        for (const FolderStamp& stamp : window.stamps()) {
            stamped.push_back(relativeTo(root, stamp.folder));
            EXPECT_EQ(stamp.time, FileTime::fromSeconds(2000));
        }
        EXPECT_EQ(stamped, (std::vector<std::string> { "a", "" }));
    }
}

// Runs work on a thread whose stack could not hold a frame per level of a deep tree.
void runOnSmallStack(std::function<void()> work) {
    // At 1000 levels this leaves about 131 bytes for each, too little for a call per level, so a
    // recursive walk would overflow.
    constexpr std::size_t STACK_BYTES = 128 * 1024;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, STACK_BYTES), 0);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create takes;
    // the work itself travels through the argument.
    const auto body = [](void* argument) -> void* {
        (*static_cast<std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &work), 0);
    // The thread uses work through its address, so this function must not return before the thread
    // has ended.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST_F(MaintenanceJobs, DeletionWalksTreesAsDeepAsPathsAllow) {
    const std::string root = temp.makeFolder("deep");
    std::string deepest = root;
    while (deepest.size() + 2 <= testing::LONGEST_PATH_BYTES) {
        deepest += "/d";
        ASSERT_EQ(mkdir(deepest.c_str(), 0700), 0) << deepest.size();
    }
    const std::size_t depth = (deepest.size() - root.size()) / 2;
    ASSERT_GT(depth, 1000u);
    RecordingWindow window;
    window.recycler = removeEmptyFolder;

    runOnSmallStack([&] { run(MaintenanceKind::DeleteEmptySubfolders, root, window); });

    const auto recycled = window.recycled();
    ASSERT_EQ(recycled.size(), depth);
    EXPECT_EQ(recycled.front().path, deepest);
    EXPECT_EQ(recycled.back().path, root + "/d");
    EXPECT_TRUE(isDirectoryEmpty(root));
}

// A chain of folders whose full path grows beyond what the platform accepts, built and removed
// through descriptors because no single path reaches its end.
class OverlongChain {
public:
    // With a slash and 200 letters a level, 25 levels add 25 × 201 = 5025 bytes, more than the
    // 4096 of Linux's PATH_MAX, while each name stays below the usual limit of 255.
    static constexpr int LEVELS = 25;

    explicit OverlongChain(const std::string& parent) : name(200, 'n') {
        descriptors.push_back(open(parent.c_str(), O_DIRECTORY | O_RDONLY));
        for (int level = 0; level < LEVELS; ++level) {
            const int folder = descriptors.back();
            // A constructor has no result to return, so a failure just leaves the chain short, and
            // the test checks length() before relying on it.
            if (mkdirat(folder, name.c_str(), 0700) != 0)
                break;
            descriptors.push_back(openat(folder, name.c_str(), O_DIRECTORY | O_RDONLY));
        }
    }

    ~OverlongChain() {
        // Goes from the deepest level up, since a folder can be removed only when empty. Each one
        // is removed through its parent's descriptor, which is therefore closed a step later.
        // Index 0 is the parent folder given to the constructor, which is closed but not removed.
        for (std::size_t level = descriptors.size() - 1; level > 0; --level) {
            close(descriptors[level]);
            unlinkat(descriptors[level - 1], name.c_str(), AT_REMOVEDIR);
        }
        close(descriptors.front());
    }

    // A copy would close the same descriptors a second time.
    OverlongChain(const OverlongChain&) = delete;
    OverlongChain& operator=(const OverlongChain&) = delete;

    // Leaves out the parent's descriptor: 26 open descriptors mean 25 folders in the chain.
    std::size_t length() const { return descriptors.size() - 1; }

    const std::string name;

private:
    std::vector<int> descriptors;
};

TEST_F(MaintenanceJobs, EntriesWhosePathWouldBeTooLongAreSkippedNotCut) {
    const std::string root = buildTree(temp, "long", { { "empty" } });
    const OverlongChain chain { root };
    // A shorter chain might fit within the limit, and the test would then prove nothing.
    ASSERT_EQ(chain.length(), static_cast<std::size_t>(OverlongChain::LEVELS));
    RecordingWindow window;
    window.recycler = removeEmptyFolder;

    run(MaintenanceKind::DeleteEmptySubfolders, root, window);

    // The deepest folder within reach still holds the one beyond it, so the chain stays.
    EXPECT_EQ(recycledPaths(window, root), std::vector<std::string> { "empty" });
    EXPECT_TRUE(isDirectory(root + "/" + chain.name));
}

TEST_F(MaintenanceJobs, StopDuringALevelsDeletionsEndsThatLevelOnly) {
    const std::string root = buildTree(temp, "stop", { { "X/A/T1", "X/A/T2", "Y/U" } });
    RecordingWindow window;
    window.recycler = [this](const std::string& path) {
        // Raised while T1 is being recycled. T2 belongs to the same level and still goes, but X/A
        // stays although it is now empty, and the walk never gets to removing Y/U.
        flags.stop = true;
        return removeEmptyFolder(path);
    };

    run(MaintenanceKind::DeleteEmptySubfolders, root, window);

    EXPECT_EQ(recycledPaths(window, root), (std::vector<std::string> { "X/A/T1", "X/A/T2" }));
    EXPECT_TRUE(isDirectoryEmpty(root + "/X/A"));
    EXPECT_TRUE(isDirectory(root + "/Y/U"));
    // A stopped deletion does not refresh the row, even though folders have gone.
    EXPECT_TRUE(window.dateUpdates().empty());
}

// Presses Stop as soon as the first folder has been stamped.
class StopOnFirstStamp final : public RecordingWindow {
public:
    explicit StopOnFirstStamp(JobFlags& flags) : m_flags(flags) {}

    void folderStamped(const FolderStamp& stamp) override {
        // Records the stamp before raising stop, so the first stamp is in the list as well.
        RecordingWindow::folderStamped(stamp);
        m_flags.stop = true;
    }

private:
    // Has to be the same flags that run puts into the request, or the job would not see the stop.
    JobFlags& m_flags;
};

TEST_F(MaintenanceJobs, StopStillStampsCutWalksButNotTheStartingFolder) {
    const std::string root = buildTree(
        temp, "stop", { {}, { { "s/d1/f", 1000 }, { "s/d2/g", 2000 }, { "t/h", 3000 } } });
    const auto timesBefore = folderTimes(root);
    StopOnFirstStamp window { flags };

    run(MaintenanceKind::FolderModifiedNewest, root, window);

    const FileTime first = FileTime::fromSeconds(1000);
    const auto stamps = window.stamps();
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(relativeTo(root, stamps[0].folder), "s/d1");
    EXPECT_EQ(relativeTo(root, stamps[1].folder), "s");
    EXPECT_EQ(stamps[1].time, first);
    const auto timesAfter = folderTimes(root);
    EXPECT_EQ(timesAfter.at("s").second, first);
    EXPECT_EQ(timesAfter.at(""), timesBefore.at(""));
    EXPECT_EQ(timesAfter.at("s/d2"), timesBefore.at("s/d2"));
    EXPECT_TRUE(window.dateUpdates().empty());
}

TEST_F(MaintenanceJobs, StopBeforeTheStartChangesNothing) {
    for (const MaintenanceKind kind :
         { MaintenanceKind::DeleteEmptySubfolders, MaintenanceKind::FolderCreatedOldest,
           MaintenanceKind::FolderModifiedNewest }) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The number of the kind goes into the name, so each round has a new tree.
        const std::string root = buildTree(temp, "stopped" + std::to_string(static_cast<int>(kind)),
                                           { { "empty" }, { { "d/f", 1000 } } });
        const auto timesBefore = folderTimes(root);
        RecordingWindow window;
        window.recycler = removeEmptyFolder;
        // Set before run, which does not clear it, so the job finds the stop already there when it
        // begins.
        flags.stop = true;

        run(kind, root, window);

        EXPECT_TRUE(window.recycled().empty());
        EXPECT_TRUE(window.stamps().empty());
        EXPECT_TRUE(window.dateUpdates().empty());
        EXPECT_EQ(folderTimes(root), timesBefore);
    }
}

} // namespace
} // namespace varnock
