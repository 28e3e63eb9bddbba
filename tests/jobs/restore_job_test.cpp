#include "child_process.h"
#include "jobs/restore_job.h"
#include "platform/freedesktop/trash_record.h"
#include "platform/trash.h"
#include "run_command.h"
#include "scoped_mount.h"
#include "temp_folder.h"
#include "trash_info.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace varnock {
namespace {

using testing::readWholeFile;
using testing::TempFolder;

// lstat looks at the entry itself, so a dangling link counts as existing. Any failure of the call
// reads as "not there".
bool exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

// What one run said. A record that the job passes over without a report has no entry in byRecord,
// so comparing the whole map also proves which records were left out.
struct Reported {
    RestoreTotals totals;
    std::map<std::string, RestoreOutcome> byRecord; // by the record's path
};

Reported restore(Trash& trash, const RestoreRequest& request) {
    Reported reported;
    reported.totals = restoreFromTrash(trash, request, [&](const RestoreItem& item) {
        const std::string& key = item.infoPath;
        EXPECT_FALSE(reported.byRecord.contains(key)) << key;
        reported.byRecord[key] = item.outcome;
        const bool explained = item.outcome == RestoreOutcome::Restored ||
                               item.outcome == RestoreOutcome::WouldRestore || !item.reason.empty();
        EXPECT_TRUE(explained) << key;
    });
    return reported;
}

// Reads one trash folder, as the desktop's trash reads its own, and puts back as it does.
class HandmadeTrash final : public Trash {
public:
    explicit HandmadeTrash(TrashFolder folder) : m_folder(std::move(folder)) {}
    TrashResult moveToTrash(const std::string&) override { return { false, "not for moves", {} }; }
    TrashListing listRecords(const std::vector<std::string>& folders) override {
        return recordsBelow(listTrashRecords({ m_folder }), folders);
    }

private:
    TrashFolder m_folder;
};

// A trash made by hand, so that the dates and the damage are the test's to choose.
class RestoreJobTest : public ::testing::Test {
protected:
    Reported restore(const RestoreRequest& request) {
        HandmadeTrash handmade({ trash, folder.path() });
        return varnock::restore(handmade, request);
    }

    // Creates nothing at the original path, so that place stays free unless the test fills it
    // itself.
    std::string trashed(const std::string& name, const std::string& original,
                        const std::string& date, const std::string& bytes = "bytes") const {
        return testing::addToTrash(trash, name, testing::trashInfoText(original, date), bytes);
    }

    // Matches the infoPath that the job reports, which makes it the key into Reported::byRecord.
    std::string record(const std::string& name) const {
        return trash + "/info/" + name + ".trashinfo";
    }

    RestoreRequest request(JobEffects effects) const {
        return { { folder.file("photos") }, std::nullopt, effects };
    }

    // Must stay the first member: trash and photos are made inside it by their initializers, which
    // run in the order of declaration.
    TempFolder folder;
    std::string trash { folder.makeFolder("Trash") };
    std::string photos { folder.makeFolder("photos") };
};

// Between a run and its restore, a folder below the DIR became a link to a folder outside: the
// restore walks down from the DIR without following it, names it, and leaves the item in the
// trash; nothing appears outside, neither the file nor the folders it would have needed.
TEST_F(RestoreJobTest, ALinkSwappedInForAFolderIsNeverGoneThrough) {
    const std::string outside = folder.makeFolder("outside");
    trashed("a.jpg", photos + "/sub/a.jpg", "2024-05-06T07:08:09");
    trashed("b.jpg", photos + "/sub/missing/deeper/b.jpg", "2024-05-06T07:08:09");
    std::filesystem::create_directory_symlink(outside, photos + "/sub");

    const Reported reported = restore(request(JobEffects::Apply));

    EXPECT_EQ(reported.totals.failed, 2);
    EXPECT_EQ(reported.totals.restored, 0);
    EXPECT_TRUE(testing::entryNames(outside).empty());
    EXPECT_EQ(readWholeFile(trash + "/files/a.jpg"), "bytes");
    EXPECT_EQ(readWholeFile(trash + "/files/b.jpg"), "bytes");
    EXPECT_TRUE(exists(record("a.jpg")) && exists(record("b.jpg")));
}

// A folder given by its real path finds the records written under a link's spelling of it, and
// the other way round; each item goes back to the one place both spellings name.
TEST_F(RestoreJobTest, FindsRecordsUnderTheOtherSpellingOfTheFolder) {
    const std::string linked = folder.file("linked");
    std::filesystem::create_directory_symlink(photos, linked);
    struct Spelling {
        const char* given;
        std::string folder;   // given to restore
        std::string recorded; // the folder in the records
    };
    for (const Spelling& spelling :
         { Spelling { "real path", photos, linked }, Spelling { "link", linked, photos } }) {
        SCOPED_TRACE(spelling.given);
        trashed("a.jpg", spelling.recorded + "/a.jpg", "2024-05-06T07:08:09", "a");
        trashed("b.jpg", spelling.recorded + "/sub/deeper/b.jpg", "2024-05-06T07:08:09", "b");
        RestoreRequest apply = request(JobEffects::Apply);
        apply.folders = { spelling.folder };

        const Reported reported = restore(apply);

        EXPECT_EQ(reported.totals.restored, 2);
        EXPECT_EQ(readWholeFile(photos + "/a.jpg"), "a");
        EXPECT_EQ(readWholeFile(photos + "/sub/deeper/b.jpg"), "b");
        EXPECT_TRUE(testing::entryNames(trash + "/files").empty());
        std::filesystem::remove_all(photos + "/sub");
        std::filesystem::remove(photos + "/a.jpg");
    }
}

// A racer swaps a folder below the DIR with a link to a folder outside, over and over, while the
// restore runs: whatever moment the swap hits, nothing lands outside.
TEST_F(RestoreJobTest, ARacerSwappingAFolderForALinkNeverSendsAnItemOutside) {
    constexpr int ITEMS = 200;
    constexpr int MOST_SWAPS = 200'000;
    const std::string outside = folder.makeFolder("outside");
    folder.makeFolder("photos/sub");
    for (int item = 0; item < ITEMS; ++item) {
        const std::string name = std::to_string(item) + ".jpg";
        trashed(name, photos + "/sub/" + name, "2024-05-06T07:08:09");
    }
    std::filesystem::create_directory_symlink(outside, photos + "/link");
    std::atomic<bool> done { false };
    std::thread racer([&] {
        for (int swap = 0; swap < MOST_SWAPS && !done; ++swap)
            renameat2(AT_FDCWD, (photos + "/sub").c_str(), AT_FDCWD, (photos + "/link").c_str(),
                      RENAME_EXCHANGE);
    });
    const Reported reported = restore(request(JobEffects::Apply));
    done = true;
    racer.join();

    EXPECT_TRUE(testing::entryNames(outside).empty());
    EXPECT_EQ(reported.totals.restored + reported.totals.failed, ITEMS);
    // Each item is in the folder or still in the trash.
    const std::string real =
        std::filesystem::is_symlink(photos + "/sub") ? photos + "/link" : photos + "/sub";
    for (int item = 0; item < ITEMS; ++item) {
        const std::string name = std::to_string(item) + ".jpg";
        EXPECT_NE(exists(real + "/" + name), exists(trash + "/files/" + name)) << name;
    }
}

// Each trashed item probes one limit. "edge" has exactly the since time and counts, "old" is one
// second earlier and does not. "photos2" begins with the same text as "photos" but is a different
// folder, and "itself" is the chosen folder, not something below it.
TEST_F(RestoreJobTest, PutsBackOnlyWhatCameFromBelowTheFoldersSinceTheGivenTime) {
    trashed("new.jpg", photos + "/new.jpg", "2024-05-06T07:08:09", "new");
    trashed("edge.jpg", photos + "/deeper/edge.jpg", "2024-05-06T07:00:00", "edge");
    trashed("old.jpg", photos + "/old.jpg", "2024-05-06T06:59:59");
    trashed("outside.jpg", folder.file("photos2/outside.jpg"), "2024-05-06T07:08:09");
    trashed("itself", photos, "2024-05-06T07:08:09");

    RestoreRequest dryRun = request(JobEffects::DryRun);
    dryRun.since = parseDeletionDate("2024-05-06T07:00:00");
    const Reported listed = restore(dryRun);
    // The three items that do not qualify are absent from the reports altogether; they are not
    // listed as skipped.
    EXPECT_EQ(listed.byRecord, (std::map<std::string, RestoreOutcome> {
                                   { record("edge.jpg"), RestoreOutcome::WouldRestore },
                                   { record("new.jpg"), RestoreOutcome::WouldRestore } }));
    EXPECT_EQ(listed.totals.wouldRestore, 2);
    EXPECT_TRUE(listed.totals.allDone());
    // The dry run must not have made anything, not even the folder "deeper".
    EXPECT_EQ(testing::entryNames(photos), std::vector<std::string> {});

    // Differs from the dry run in its effects alone, so the two runs must choose the same items.
    RestoreRequest apply = dryRun;
    apply.effects = JobEffects::Apply;
    const Reported done = restore(apply);
    EXPECT_EQ(done.totals.restored, 2);
    EXPECT_EQ(readWholeFile(photos + "/new.jpg"), "new");
    // The test never made "deeper": the restore has to create missing parent folders.
    EXPECT_EQ(readWholeFile(photos + "/deeper/edge.jpg"), "edge");
    EXPECT_EQ(testing::entryNames(trash + "/files"),
              (std::vector<std::string> { "itself", "old.jpg", "outside.jpg" }));
    // A restored item's record goes as well: five were written, two restored, three remain.
    EXPECT_EQ(testing::entryNames(trash + "/info").size(), 3u);
}

TEST_F(RestoreJobTest, LeavesAnItemInTheTrashWhenItsPlaceIsTaken) {
    trashed("a.jpg", photos + "/a.jpg", "2024-05-06T07:08:09", "trashed");
    folder.writeFile("photos/a.jpg", "newer");
    // Trashed twice from one path: the later one goes back, the earlier one has no place then.
    trashed("b.jpg", photos + "/b.jpg", "2024-05-06T07:08:09", "later");
    trashed("b.2.jpg", photos + "/b.jpg", "2024-05-01T00:00:00", "earlier");
    // The dry run has to come first, as applying empties part of the trash. It must also foresee
    // that b.jpg will take the place b.2.jpg wants, although nothing has moved yet.
    for (const JobEffects effects : { JobEffects::DryRun, JobEffects::Apply }) {
        const Reported reported = restore(request(effects));
        const RestoreOutcome done =
            effects == JobEffects::DryRun ? RestoreOutcome::WouldRestore : RestoreOutcome::Restored;
        EXPECT_EQ(reported.byRecord, (std::map<std::string, RestoreOutcome> {
                                         { record("a.jpg"), RestoreOutcome::SkippedExists },
                                         { record("b.jpg"), done },
                                         { record("b.2.jpg"), RestoreOutcome::SkippedExists } }));
        EXPECT_EQ(reported.totals.skippedExists, 2);
        // An item skipped because its place is taken is enough to make the run incomplete.
        EXPECT_FALSE(reported.totals.allDone());
    }
    // Neither side of a clash is lost: the newer file keeps its bytes, and the trashed one keeps
    // its own in the trash.
    EXPECT_EQ(readWholeFile(photos + "/a.jpg"), "newer");
    EXPECT_EQ(readWholeFile(photos + "/b.jpg"), "later");
    EXPECT_EQ(readWholeFile(trash + "/files/a.jpg"), "trashed");
    EXPECT_EQ(readWholeFile(trash + "/files/b.2.jpg"), "earlier");
}

// The restore goes from the latest date to the earliest. "outer" was trashed one second after
// "inner", so it returns first and "inner" then fits into it. The other way round, a parent would
// have to be made for "inner", and "outer" would find its place taken.
TEST_F(RestoreJobTest, PutsAFolderBackBeforeWhatWasTrashedFromItEarlier) {
    // As the empty-folder job trashes: the inner folder first, then the one that held it.
    folder.makeFolder("Trash/files/inner");
    folder.writeFile("Trash/info/inner.trashinfo",
                     testing::trashInfoText(photos + "/outer/inner", "2024-05-06T07:00:00"));
    folder.writeFile("Trash/files/outer/kept.txt", "kept");
    folder.writeFile("Trash/info/outer.trashinfo",
                     testing::trashInfoText(photos + "/outer", "2024-05-06T07:00:01"));
    const Reported reported = restore(request(JobEffects::Apply));
    EXPECT_EQ(reported.totals.restored, 2);
    EXPECT_TRUE(reported.totals.allDone());
    EXPECT_EQ(readWholeFile(photos + "/outer/kept.txt"), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(photos + "/outer/inner"));
}

// A record that tells no path (empty, unreadable, not a record) could be anybody's: only counted,
// it makes no failure of this restore.
TEST_F(RestoreJobTest, ReportsDamagedRecordsThatMayBeOursAndSkipsThem) {
    trashed("good.jpg", photos + "/good.jpg", "2024-05-06T07:08:09");
    trashed("undated.jpg", photos + "/undated.jpg", "never");
    trashed("elsewhere.jpg", folder.file("other/undated.jpg"), "never");
    testing::addToTrash(trash, "garbage.jpg", "\x89PNG\r\n", "x");
    testing::addToTrash(trash, "empty.jpg", "", "x");
    const Reported reported = restore(request(JobEffects::Apply));
    EXPECT_EQ(reported.byRecord,
              (std::map<std::string, RestoreOutcome> {
                  { record("good.jpg"), RestoreOutcome::Restored },
                  { trash + "/info/undated.jpg.trashinfo", RestoreOutcome::Damaged } }));
    EXPECT_EQ(reported.totals.damaged, 1);
    EXPECT_EQ(reported.totals.unplaced, 2);
    EXPECT_FALSE(reported.totals.allDone());
    trashed("undated.jpg", photos + "/undated.jpg", "2024-05-06T07:08:09");
    EXPECT_TRUE(restore(request(JobEffects::DryRun)).totals.allDone());
    EXPECT_TRUE(exists(trash + "/files/undated.jpg"));
    EXPECT_FALSE(exists(photos + "/undated.jpg"));
}

// ---------------------------------------------------------------------------------------------
// The real trash, then restore.

// Everything below root but a file system's own folders at its top (the trash, lost+found):
// kind, bytes and last-write time in nanoseconds.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    // The iterator is written out because only the iterator itself, not its entry, can be told not
    // to descend into a folder.
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto& entry = *it;
        const std::string name = entry.path().filename().string();
        // Applies at the top level only; a folder with such a name further down is compared like
        // any other.
        if (it.depth() == 0 && (name == "lost+found" || name.starts_with(".Trash"))) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat status {};
        EXPECT_EQ(lstat(entry.path().c_str(), &status), 0);
        // Seconds and nanoseconds are joined without padding, so 2000 s and 7 ns give "2000.7".
        // That is good for comparing, not for reading as a decimal number.
        const std::string time =
            std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
        const std::string content =
            S_ISDIR(status.st_mode) ? std::string("folder") : readWholeFile(entry.path());
        // The key keeps its leading slash, as in "/plain.jpg". Root itself is no entry, so its own
        // time, which changes as items leave and return, is not compared.
        entries[entry.path().string().substr(root.size())] = time + " " + content;
    }
    return entries;
}

// Which trash the files end up in: the one under the home folder, or one at the top of the file
// system that holds them.
enum class TrashPlace { Home, TopDirectory };

class RealTrashRoundTrip : public ::testing::TestWithParam<TrashPlace> {};

// Trashes part of a tree with the desktop trash, then puts it back: the tree is as it was.
TEST_P(RealTrashRoundTrip, LeavesTheTreeByteAndTimeIdentical) {
    const TempFolder folder;
    std::string root = folder.makeFolder("photos");
    std::optional<testing::LoopMount> disk;
    if (GetParam() == TrashPlace::TopDirectory) {
        // The files on a file system of their own, away from HOME: GIO uses $topdir/.Trash-$uid.
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a loop file system needs root";
        const std::string image = folder.writeFile("disk.img", "");
        ASSERT_EQ(truncate(image.c_str(), 8 << 20), 0);
        if (testing::runCommand("mkfs.ext4 -q -F " + testing::shellQuoted(image) +
                                " >/dev/null 2>&1")
                .exitCode != 0)
            GTEST_SKIP() << "mkfs.ext4 is not available";
        disk.emplace(image, root);
        if (!disk->mounted())
            GTEST_SKIP() << "cannot mount a loop file system here";
    }
    const std::vector<std::string> names = { "plain.jpg", "a b%20c 100%.jpg", "line\nbreak.jpg",
                                             "\xff\xfe.jpg", "写真.jpg" };
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string path = folder.writeFile("photos/" + names[i], "picture " + names[i]);
        const timespec times[2] = { { 1000 + static_cast<long>(i), 5 },
                                    { 2000 + static_cast<long>(i), 7 } };
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    folder.writeFile("photos/album %/inner\n.jpg", "inner");
    folder.makeFolder("photos/album %/empty");
    const auto before = snapshot(root);

    const testing::TrashHome trashHome { folder.makeFolder("home"),
                                         folder.file("home/.local/share") };
    const auto outcome = testing::runInChild(testing::ChildAccount::Inherited, [&] {
        testing::useTrashHome(trashHome);
        DesktopTrash trash;
        std::string failures;
        for (const std::string& name : names) {
            const TrashResult result = trash.moveToTrash(root + "/" + name);
            if (!result.moved || result.item.trashedPath.empty())
                failures += name + ": " + result.error + "\n";
        }
        if (!trash.moveToTrash(root + "/album %").moved)
            failures += "album\n";
        const RestoreRequest request { { root }, std::nullopt, JobEffects::Apply };
        const RestoreTotals totals = restoreFromTrash(trash, request, [](const RestoreItem&) {});
        return failures + "restored " + std::to_string(totals.restored) +
               (totals.allDone() ? "" : " not all done");
    });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->output, "restored 6");
    EXPECT_EQ(snapshot(root), before);
}

INSTANTIATE_TEST_SUITE_P(Trashes, RealTrashRoundTrip,
                         ::testing::Values(TrashPlace::Home, TrashPlace::TopDirectory),
                         [](const auto& info) {
                             // The text becomes part of the test's name, where GoogleTest takes no
                             // spaces or punctuation.
                             return info.param == TrashPlace::Home ? "HomeTrash"
                                                                   : "TopDirectoryTrash";
                         });

} // namespace
} // namespace varnock
