// What every walk, the search's and the folder jobs', leaves alone: links below the chosen
// folder, other file systems (the jobs only) and trash folders.

#include "jobs/job_runner.h"
#include "jobs/maintenance_jobs.h"
#include "platform/dry_run_file_system.h"
#include "platform/image_decoder.h"
#include "search/search_job.h"
#include "support/jpeg_writer.h"
#include "support/recording_window.h"
#include "support/scoped_mount.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace varnock {
namespace {

using testing::RecordingWindow;
using testing::TempFolder;

// Later than any file inside: it would win every newest time it took part in.
constexpr std::int64_t FAR_FUTURE = 4'000'000'000;
// Earlier than any file inside, for the oldest time.
constexpr std::int64_t FAR_PAST = 500;

// The time is used for both last access and last write. With the default seed a picture is a copy
// of the two in "keep", so a search that wrongly reaches it would pair it with them.
struct PictureSpec {
    std::string path;
    std::int64_t seconds;
    int seed { 1 }; // pictures of one seed are copies of each other
};

// A relative target is resolved from the folder holding the link: "keep/up" with ".." leads to the
// chosen folder itself.
struct LinkSpec {
    std::string path;
    std::string target; // as written into the link
};

// Paths relative to the chosen folder "chosen", beside which lies "outside".
struct WalkCase {
    // Also the test's name, so letters and digits only.
    const char* name;
    std::vector<std::string> folders {};
    std::vector<PictureSpec> pictures {};
    std::vector<LinkSpec> links {};
    std::string mountAt {};  // a tmpfs, mounted before the pictures are written
    std::string dataHome {}; // XDG_DATA_HOME for the run
    bool chosenThroughLink { false };
    // What the walks find beyond the fixed part of the tree.
    std::vector<std::string> alsoDeleted {};
    // Expected alike from the search and from the folder jobs.
    int linksNotFollowed { 0 };
    // The two pictures in "keep" are in every tree; only a case that adds pictures the search may
    // reach needs a higher number.
    int loaded { 2 };
};

// GoogleTest finds this by its name and argument types. It makes a failure show the case's name in
// place of a dump of the struct.
void PrintTo(const WalkCase& walkCase, std::ostream* out) {
    *out << walkCase.name;
}

// Twenty levels of two links each to the next level: 2^20 paths to the last one.
WalkCase diamond() {
    WalkCase result { "Diamond" };
    constexpr int LEVELS = 20;
    // The end is included, which makes 21 folders, level0 to level20, for 20 steps between them.
    for (int level = 0; level <= LEVELS; ++level)
        result.folders.push_back("level" + std::to_string(level));
    for (int level = 0; level < LEVELS; ++level) {
        // Resolved from inside the level's own folder, hence the "..": level0/a and level0/b both
        // lead to level1.
        const std::string next = "../level" + std::to_string(level + 1);
        for (const char* name : { "/a", "/b" })
            result.links.push_back({ "level" + std::to_string(level) + name, next });
    }
    // The last level holds no links and is truly empty. The others hold two links each, so they
    // are not empty and stay.
    result.alsoDeleted = { "level" + std::to_string(LEVELS) };
    // Each link counts once, 40 in all. A walk that followed them would count far more, or not
    // finish in reasonable time.
    result.linksNotFollowed = 2 * LEVELS;
    return result;
}

// Values go by position, in the order of WalkCase's members. A folder that holds nothing but a
// link, like "holder", is not empty and must stay. In "TrashFolders" the empty info folders would
// be deleted and the pictures loaded if the walk entered them; "data/Trash" counts as a trash
// because XDG_DATA_HOME points to "data". In "MountPoint" the empty "lost+found" stays, as the
// jobs do not enter the disk, while the search loads its two pictures for a total of four.
const WalkCase WALK_CASES[] = {
    { "LinkToAnOutsideFolder", {}, {}, { { "out", "../outside" } }, {}, {}, false, {}, 1 },
    { "LinksToParents", {}, {}, { { "up", ".." }, { "keep/up", ".." } }, {}, {}, false, {}, 2 },
    { "FolderHoldingOnlyALink",
      { "holder" },
      {},
      { { "holder/hollow", "../../outside/hollow" } },
      {},
      {},
      false,
      {},
      1 },
    { "DanglingLinks",
      { "holder" },
      {},
      { { "gone", "missing" }, { "holder/gone.jpg", "missing.jpg" } },
      {},
      {},
      false,
      {},
      2 },
    { "LinkToAnOutsideFile",
      {},
      {},
      { { "keep/far.jpg", "../../outside/far.jpg" } },
      {},
      {},
      false,
      {},
      1 },
    diamond(),
    // The search enters a disk mounted below the folder; the jobs do not.
    { "MountPoint",
      { "disk/lost+found" },
      { { "disk/other.jpg", FAR_FUTURE, 2 }, { "disk/sub/old.jpg", FAR_PAST, 3 } },
      {},
      "disk",
      {},
      false,
      {},
      0,
      4 },
    { "TrashFolders",
      { ".Trash-1000/info", ".Trash/1000/info", "data/Trash/info", ".Trash-x" },
      { { ".Trash-1000/files/a.jpg", FAR_PAST },
        { ".Trash/1000/files/b.jpg", FAR_FUTURE },
        { "data/Trash/files/c.jpg", FAR_FUTURE } },
      {},
      {},
      "data",
      false,
      // Not a trash: only a user id follows the dash.
      { ".Trash-x" } },
    { "ChosenFolderIsALink", {}, {}, {}, {}, {}, true },
};

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    // The old value is copied into a string, since the pointer from getenv need not survive the
    // setenv that follows. An empty value leaves the variable as it is.
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (!value.empty())
            setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again, which differs from setting it to an
    // empty text.
    ~ScopedVariable() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would put the old value back a second time, possibly in the middle of another scope.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Kept as a pointer, so the name must outlive the object; a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

// Sets the times last, because writing the file stamps it with the present. A failed assertion
// ends this helper only, and the caller goes on with the test marked as failed.
void writePicture(const std::string& path, std::int64_t seconds, int seed) {
    std::filesystem::create_directories(parentFolder(path));
    testing::writeJpegFile(path, 48, 32, testing::patternPicture(seed));
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Every entry below root with its kind and times, links not followed.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // The recursive iterator does not enter linked folders by default, and lstat describes a link,
    // not its target. The mode holds both the kind and the permissions; file contents are not
    // compared.
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        struct stat status {};
        lstat(entry.path().c_str(), &status);
        entries[entry.path().string()] = std::to_string(status.st_mode) + " " +
                                         std::to_string(status.st_mtim.tv_sec) + "." +
                                         std::to_string(status.st_mtim.tv_nsec);
    }
    return entries;
}

// Runs each tree twice, for real and as a dry run, and expects the same findings from both. The
// fixed part of the tree gives every test something to find inside, and "outside" holds what would
// spoil the result if a link were followed.
class WalkRules : public ::testing::TestWithParam<std::tuple<WalkCase, JobEffects>> {
protected:
    void SetUp() override {
        const WalkCase& walkCase = std::get<0>(GetParam());
        const std::string chosen = temp.makeFolder("chosen");
        temp.makeFolder("outside/hollow");
        // Copies of the pictures inside, with the latest and the earliest time of all: following a
        // link here would add pairs to the search and win the newest or oldest time.
        writePicture(temp.file("outside/far.jpg"), FAR_FUTURE, 1);
        writePicture(temp.file("outside/past.jpg"), FAR_PAST, 1);
        temp.makeFolder("chosen/empty");
        // These two times are the ones expected later: 1000 is the oldest, 2000 the newest, and
        // in.jpg is the older copy.
        writePicture(temp.file("chosen/keep/in.jpg"), 1000, 1);
        writePicture(temp.file("chosen/keep/twin.jpg"), 2000, 1);
        // Comes before the case's folders and pictures, which would otherwise lie hidden under the
        // mount.
        if (!walkCase.mountAt.empty()) {
            mount = std::make_unique<testing::ScopedMount>(
                "varnock-test", temp.makeFolder("chosen/" + walkCase.mountAt), "tmpfs", 0,
                "size=1m");
            // Leaves SetUp at once, so outsideBefore stays empty; TearDown has to allow for that.
            if (!mount->mounted())
                GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
        }
        for (const std::string& folder : walkCase.folders)
            temp.makeFolder("chosen/" + folder);
        for (const PictureSpec& picture : walkCase.pictures)
            writePicture(temp.file("chosen/" + picture.path), picture.seconds, picture.seed);
        // After the folders, because a link needs its parent folder to exist. Its target need not,
        // which is how the dangling links are made.
        for (const LinkSpec& link : walkCase.links)
            std::filesystem::create_symlink(link.target, temp.file("chosen/" + link.path));
        // The path given to the walks: the real folder, or a link to it. A link chosen by the user
        // is followed, and it is not counted among the links left alone.
        folder = chosen;
        if (walkCase.chosenThroughLink) {
            folder = temp.file("alias");
            std::filesystem::create_directory_symlink(chosen, folder);
        }
        if (!walkCase.dataHome.empty())
            dataHome = std::make_unique<ScopedVariable>("XDG_DATA_HOME",
                                                        temp.file("chosen/" + walkCase.dataHome));
        // Taken once the tree is complete and before the test body runs, so any later difference
        // comes from the walk.
        outsideBefore = snapshot(temp.file("outside"));
    }

    void TearDown() override {
        // A skipped case never took its first snapshot, and its links were not made.
        if (IsSkipped())
            return;
        // Nothing outside changed, and every link stayed.
        EXPECT_EQ(snapshot(temp.file("outside")), outsideBefore);
        // Asks about the link itself, so a dangling one passes as well.
        for (const LinkSpec& link : std::get<0>(GetParam()).links)
            EXPECT_TRUE(std::filesystem::is_symlink(temp.file("chosen/" + link.path))) << link.path;
    }

    const WalkCase& walkCase() const { return std::get<0>(GetParam()); }
    JobEffects effects() const { return std::get<1>(GetParam()); }
    // A case mounts at most one disk. This is the count for the folder jobs; the search enters the
    // disk and counts none.
    int expectedMountPoints() const { return walkCase().mountAt.empty() ? 0 : 1; }

    // Hands out pointers to the fixture's members, so a request is good only while the fixture
    // lives.
    JobRequest request(MaintenanceKind kind) {
        return JobRequest { maintenanceWork(kind, folder, ListId::A,
                                            { &window, &fileTimes(), &view() }),
                            &flags, &window, &progress };
    }

    // Must agree with recycleBy and fileTimes: a dry run has to read through the same view that
    // its pretended removals and times go to.
    const FileSystemView& view() const {
        return effects() == JobEffects::Apply ? systemFileSystem() : dryRunView;
    }

    // Moves for real, or for a dry run only in its view.
    void recycleBy(std::function<bool(const std::string&)> remove) {
        if (effects() == JobEffects::Apply) {
            window.recycler = std::move(remove);
            return;
        }
        // The given function is not called in a dry run. Removing the path from the view lets a
        // later look at the parent see it as gone, while the disk stays unchanged.
        window.recycler = [this](const std::string& path) {
            dryRunView.remove(path);
            return true;
        };
    }

    FileTimeSetter& fileTimes() {
        // The two setters are of different types, so one is cast to the shared base to give the
        // conditional a common type.
        return effects() == JobEffects::Apply ? static_cast<FileTimeSetter&>(systemTimes)
                                              : dryRunTimes;
    }

    // Expects the walked folder or a path below it. With the folder "/t/chosen", "/t/chosen/keep"
    // becomes "keep"; the added one drops the slash.
    std::string relative(const std::string& path) const {
        return path == folder ? "" : path.substr(folder.size() + 1);
    }

    // Declared before the mount so that it is destroyed after it, when the disk no longer lies
    // inside the folder.
    TempFolder temp;
    std::unique_ptr<testing::ScopedMount> mount;
    std::unique_ptr<ScopedVariable> dataHome;
    std::string folder;
    std::map<std::string, std::string> outsideBefore;
    JobFlags flags;
    SearchProgress progress;
    RecordingWindow window;
    SystemFileTimes systemTimes;
    // Has to come before dryRunTimes, which is built from it.
    DryRunFileSystem dryRunView;
    DryRunFileTimes dryRunTimes { dryRunView };
};

TEST_P(WalkRules, SearchFindsCopiesOnlyInside) {
    JpegDecoder decoder;
    // One row in list A, so the policy for copies inside that list is the one at work.
    window.rowTable[ListId::A] = { { folder, true } };
    recycleBy([](const std::string& path) { return std::filesystem::remove(path); });
    SearchRequest search =
        makeSearchRequest({ InsidePolicy::DeleteOlder, InsidePolicy::None, BetweenPolicy::None },
                          Tolerance::Within32, decoder, window, window);
    search.view = &view();

    runSearch(search, flags.stop, window, progress);

    EXPECT_EQ(progress.loadedCount, walkCase().loaded);
    // Only the older of the two copies inside; a copy reached through a link or in a trash
    // would have been paired too.
    EXPECT_EQ(window.recycledPaths(), std::vector<std::string> { folder + "/keep/in.jpg" });
    EXPECT_EQ(progress.linksNotFollowed, walkCase().linksNotFollowed);
    // Zero also for the case with a mounted disk, because the search goes into it.
    EXPECT_EQ(progress.mountPointsNotFollowed, 0);
}

TEST_P(WalkRules, EmptySubfoldersOnlyInside) {
    // Removes a folder only if it is empty. For one that still holds something, this form returns
    // false where the form without an error code would throw.
    recycleBy([](const std::string& path) {
        std::error_code error;
        return std::filesystem::remove(path, error);
    });

    runMaintenanceJob(request(MaintenanceKind::DeleteEmptySubfolders), progress);

    // "empty" is in each tree; the case adds what else its own tree should lose.
    std::vector<std::string> deleted { "empty" };
    deleted.insert(deleted.end(), walkCase().alsoDeleted.begin(), walkCase().alsoDeleted.end());
    std::vector<std::string> recycled;
    for (const std::string& path : window.recycledPaths())
        recycled.push_back(relative(path));
    // Folders are read in no fixed order, so both lists are sorted before they are compared.
    std::sort(recycled.begin(), recycled.end());
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(recycled, deleted);
    EXPECT_EQ(progress.linksNotFollowed, walkCase().linksNotFollowed);
    EXPECT_EQ(progress.mountPointsNotFollowed, expectedMountPoints());
}

TEST_P(WalkRules, FolderTimesOnlyFromInside) {
    for (const auto& [kind, seconds] :
         { std::pair { MaintenanceKind::FolderCreatedOldest, std::int64_t { 1000 } },
           std::pair { MaintenanceKind::FolderModifiedNewest, std::int64_t { 2000 } } }) {
        SCOPED_TRACE(static_cast<int>(kind));
        RecordingWindow stamps;
        SearchProgress counts;
        JobRequest job = request(kind);
        job.events = &stamps;
        job.progress = &counts;

        runMaintenanceJob(job, counts);

        std::vector<std::pair<std::string, std::int64_t>> stamped;
        for (const FolderStamp& stamp : stamps.stamps())
            stamped.emplace_back(relative(stamp.folder), stamp.time.wholeSeconds());
        const std::vector<std::pair<std::string, std::int64_t>> expected { { "keep", seconds },
                                                                           { "", seconds } };
        EXPECT_EQ(stamped, expected);
        EXPECT_EQ(counts.linksNotFollowed, walkCase().linksNotFollowed);
        EXPECT_EQ(counts.mountPointsNotFollowed, expectedMountPoints());
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, WalkRules,
                         ::testing::Combine(::testing::ValuesIn(WALK_CASES),
                                            ::testing::Values(JobEffects::Apply,
                                                              JobEffects::DryRun)),
                         [](const auto& info) {
                             // Gives names such as "Diamond" and "DiamondDryRun". Without the
                             // ending both runs of a tree would share a name, which GoogleTest
                             // rejects.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == JobEffects::Apply ? "" : "DryRun");
                         });

// The first folder moved to the trash may create the home trash below the folder being walked.
TEST(WalkRulesTrash, AHomeTrashMadeDuringTheWalkIsNotWalked) {
    TempFolder temp;
    const std::string root = temp.makeFolder("chosen");
    temp.makeFolder("chosen/a/empty");
    temp.makeFolder("chosen/data");
    // Puts the home trash at chosen/data/Trash, which does not exist when the walk begins.
    const ScopedVariable dataHome { "XDG_DATA_HOME", temp.file("chosen/data") };
    RecordingWindow window;
    // As the desktop trash does: the folder goes below files/, its record below info/.
    window.recycler = [&](const std::string& path) {
        temp.makeFolder("chosen/data/Trash/info");
        const std::string name = path.substr(path.rfind('/') + 1);
        // The number of items recycled so far goes at the end of the name, which keeps two folders
        // of the same name from meeting in the trash. A rename is enough, as both places lie in
        // one temporary folder.
        std::filesystem::rename(path, temp.makeFolder("chosen/data/Trash/files") + "/" + name +
                                          "." + std::to_string(window.recycled().size()));
        return true;
    };
    JobFlags flags;
    SearchProgress progress;
    // No time setter is given, since deleting empty folders sets no times.
    const JobRequest request { maintenanceWork(MaintenanceKind::DeleteEmptySubfolders, root,
                                               ListId::A, { &window, nullptr }),
                               &flags, &window, &progress };

    runMaintenanceJob(request, progress);

    // "a" becomes empty only once "a/empty" has left, so it follows it. Had the walk entered the
    // new trash, its empty info folder or the folders just moved there would be listed too.
    EXPECT_EQ(window.recycledPaths(),
              (std::vector<std::string> { root + "/a/empty", root + "/a" }));
}

// A trash folder, or a folder inside one, chosen as the folder of a job: the trash's items would
// be paired with each other or with copies outside, moved within the trash or stamped, and their
// records orphaned. No job walks it.
TEST(WalkRulesTrash, NoJobWalksAChosenTrashFolder) {
    const std::string uid = std::to_string(getuid());
    for (const std::string& trash :
         { std::string("data/Trash"), ".Trash-" + uid, ".Trash/" + uid }) {
        for (const std::string chosenPart : { "", "/files" }) {
            const std::string chosenName = trash + chosenPart;
            SCOPED_TRACE(chosenName);
            TempFolder temp;
            const ScopedVariable dataHome { "XDG_DATA_HOME", temp.file("data") };
            writePicture(temp.file(trash + "/files/a.jpg"), 1000, 1);
            writePicture(temp.file(trash + "/files/sub/a.jpg"), 2000, 1);
            temp.makeFolder(trash + "/files/empty");
            temp.writeFile(trash + "/info/a.jpg.trashinfo", "[Trash Info]\n");
            const std::string chosen = temp.file(chosenName);
            const auto before = snapshot(temp.path());

            JpegDecoder decoder;
            RecordingWindow window;
            JobFlags flags;
            SearchProgress progress;
            window.rowTable[ListId::A] = { { chosen, true } };
            SearchRequest search = makeSearchRequest(
                { InsidePolicy::DeleteOlder, InsidePolicy::None, BetweenPolicy::None },
                Tolerance::Within32, decoder, window, window);
            runSearch(search, flags.stop, window, progress);
            SystemFileTimes times;
            for (const MaintenanceKind kind :
                 { MaintenanceKind::DeleteEmptySubfolders, MaintenanceKind::FolderCreatedOldest,
                   MaintenanceKind::FolderModifiedNewest }) {
                const JobRequest job { maintenanceWork(kind, chosen, ListId::A,
                                                       { &window, &times, &systemFileSystem() }),
                                       &flags, &window, &progress };
                runMaintenanceJob(job, progress);
            }

            EXPECT_EQ(progress.loadedCount, 0);
            EXPECT_TRUE(window.recycled().empty());
            EXPECT_TRUE(window.stamps().empty());
            EXPECT_EQ(
                window.texts("not-walked"),
                std::vector<std::string>(4, chosen + ": a trash folder or in one, never searched"));
            EXPECT_EQ(snapshot(temp.path()), before);
        }
    }
}

} // namespace
} // namespace varnock
