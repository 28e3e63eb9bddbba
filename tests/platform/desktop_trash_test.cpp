#include "child_process.h"
#include "platform/dry_run_file_system.h"
#include "platform/file_system.h"
#include "platform/freedesktop/trash_read_back.h"
#include "platform/freedesktop/trash_record.h"
#include "platform/trash.h"
#include "platform/trash_folders.h"
#include "run_command.h"
#include "scoped_mount.h"
#include "temp_folder.h"
#include "trash_info.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <variant>

namespace varnock {
namespace {

using testing::TempFolder;

// GLib reads HOME and XDG_DATA_HOME once per process, so every trash call runs in a child process
// of its own with the environment it needs, and this process never touches GIO.
struct TrashEnvironment {
    // Takes the place of the user's HOME, so that the trash of the account running the tests is
    // left alone.
    std::string home;
    // The home trash is the Trash folder below this path. Tests also pass a path that does not
    // exist yet and a relative one.
    std::string dataHome;
    std::string workFolder; // the child's current folder
    // Nobody, so that folder permissions apply even when the tests run as root.
    testing::ChildAccount account { testing::ChildAccount::Inherited };
};

// When setup is CannotDropPrivileges, result is left at its default and says nothing about a move,
// so a test that changes the account looks at setup first.
struct TrashOutcome {
    testing::ChildSetup setup { testing::ChildSetup::Done };
    TrashResult result;
};

// The result crosses from the child as its fields joined by NUL bytes, which no path holds.
std::string encodeResult(const TrashResult& result) {
    // The separator is appended as a char, because a string literal holding just a NUL would count
    // as empty and add nothing. The text starts with M or F and so is not empty even when the
    // fields are, which leaves the empty string free to mean failure. A failed move with the error
    // "full" and no item becomes F, full and three NUL bytes.
    return std::string(result.moved ? "M" : "F") + result.error + '\0' + result.item.originalPath +
           '\0' + result.item.trashedPath + '\0' + result.item.infoPath;
}

// Reverses encodeResult. The text must not be empty, since substr(1), which drops the M or F,
// would throw. F, full and three NUL bytes give the field "full" and three empty ones.
TrashResult decodeResult(const std::string& text) {
    std::vector<std::string> fields(1);
    for (const char character : text.substr(1)) {
        if (character == '\0')
            fields.emplace_back();
        else
            fields.back().push_back(character);
    }
    fields.resize(4);
    return { text[0] == 'M', fields[0], { fields[1], fields[2], fields[3] } };
}

// Runs body in a child process whose GIO keeps its home trash where environment says.
std::optional<TrashOutcome> runTrashInChild(const TrashEnvironment& environment,
                                            const std::function<TrashResult()>& body) {
    const auto outcome = testing::runInChild(environment.account, [&] {
        // Has to come before body, since GLib keeps the first values it reads.
        testing::useTrashHome({ environment.home, environment.dataHome });
        // An empty string reports the failed chdir; the parent turns it into no outcome, and the
        // test stops at its ASSERT_TRUE.
        if (chdir(environment.workFolder.c_str()) != 0)
            return std::string();
        return encodeResult(body());
    });
    if (!outcome)
        return std::nullopt;
    if (outcome->setup == testing::ChildSetup::CannotDropPrivileges)
        return TrashOutcome { outcome->setup, {} };
    if (outcome->output.empty())
        return std::nullopt;
    return TrashOutcome { outcome->setup, decodeResult(outcome->output) };
}

std::optional<TrashOutcome> trashInChild(const TrashEnvironment& environment,
                                         const std::string& path) {
    return runTrashInChild(environment, [&] { return DesktopTrash().moveToTrash(path); });
}

using testing::entryNames;
using testing::readWholeFile;

using testing::escapePath;

// DeletionDate is local time, "YYYY-MM-DDThh:mm:ss".
std::optional<std::time_t> parseDeletionDate(const std::string& text) {
    std::tm parts {};
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &parts);
    // strptime also takes numbers without leading zeros and stops where its format ends, so both
    // the end and the length are checked. "2024-1-1T00:00:00" parses to its end but has 17
    // characters, not 19, and is refused.
    if (!end || *end != '\0' || text.size() != 19)
        return std::nullopt;
    // Lets mktime work out whether daylight saving time applied on that date; the zero left by the
    // initialiser would mean standard time and could put summer dates an hour off.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// An 8 MiB ext4 file system made with mkfsOptions and mounted at folder's "disk", or why it
// cannot be here.
std::variant<std::unique_ptr<testing::LoopMount>, std::string>
mountDisk(const TempFolder& folder, const std::string& mkfsOptions = "") {
    if (geteuid() != 0)
        return std::string("mounting a loop file system needs root");
    const std::string image = folder.writeFile("disk.img", "");
    if (truncate(image.c_str(), 8 << 20) != 0)
        return std::string("cannot make the disk image");
    const std::string disk = folder.makeFolder("disk");
    if (testing::runCommand("mkfs.ext4 -q -F " + mkfsOptions + " " + testing::shellQuoted(image) +
                            " >/dev/null 2>&1")
            .exitCode != 0)
        return std::string("mkfs.ext4 is not available");
    auto mount = std::make_unique<testing::LoopMount>(image, disk);
    if (!mount->mounted())
        return std::string("cannot mount a loop file system here");
    return mount;
}

enum class DataHome { Existing, Missing };

class DesktopTrashTest : public ::testing::Test {
protected:
    // Creates the folders it names, apart from a missing data home: there three levels are absent,
    // and the trash has to make them.
    TrashEnvironment environment(DataHome dataHome) const {
        folder.makeFolder("home");
        folder.makeFolder("work");
        if (dataHome == DataHome::Existing)
            folder.makeFolder("data");
        return { folder.file("home"),
                 dataHome == DataHome::Existing ? folder.file("data")
                                                : folder.file("absent/deeper/share"),
                 folder.file("work") };
    }

    // The listings catch a copy or a half-made record left behind. The work folder is included
    // because anything placed by a relative path would land there.
    void expectStaysAndNothingIsTrashed(const std::string& path, const std::string& bytes,
                                        const TrashEnvironment& used) const {
        EXPECT_EQ(readWholeFile(path), bytes);
        EXPECT_TRUE(entryNames(used.dataHome + "/Trash/files").empty());
        EXPECT_TRUE(entryNames(used.dataHome + "/Trash/info").empty());
        EXPECT_TRUE(entryNames(used.workFolder).empty());
    }

    TempFolder folder;
};

// The label goes into the test name, which cannot hold the spaces, percent signs or invalid UTF-8
// that name brings.
struct NameCase {
    const char* label;
    const char* name;
};

void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.label;
}

class TrashedName : public DesktopTrashTest,
                    public ::testing::WithParamInterface<std::tuple<NameCase, DataHome>> {};

// A data folder that does not exist yet is created where XDG_DATA_HOME says, never below the
// current folder.
TEST_P(TrashedName, LandsInTheHomeTrashWithARestorableRecord) {
    const auto [nameCase, dataHome] = GetParam();
    const TrashEnvironment used = environment(dataHome);
    const std::string bytes = "picture bytes";
    const std::string path = folder.writeFile(std::string("photos/") + nameCase.name, bytes);

    const std::time_t before = std::time(nullptr);
    const auto outcome = trashInChild(used, path);
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->result.moved) << outcome->result.error;
    EXPECT_TRUE(outcome->result.error.empty());

    EXPECT_FALSE(statPath(path));
    const std::string trash = used.dataHome + "/Trash";
    EXPECT_EQ(entryNames(trash + "/files"), std::vector<std::string> { nameCase.name });
    EXPECT_EQ(readWholeFile(trash + "/files/" + nameCase.name), bytes);
    EXPECT_EQ(outcome->result.item.originalPath, path);
    EXPECT_EQ(outcome->result.item.trashedPath, trash + "/files/" + nameCase.name);
    EXPECT_EQ(outcome->result.item.infoPath, trash + "/info/" + nameCase.name + ".trashinfo");
    const auto info = testing::readTrashInfo(trash + "/info/" + nameCase.name + ".trashinfo");
    ASSERT_EQ(info.count("Path"), 1u);
    // The record holds the path percent-escaped, so a percent sign in the name is itself escaped.
    // Otherwise a%20b.JPG would be read back as a file called "a b.JPG".
    EXPECT_EQ(info.at("Path"), escapePath(path));
    ASSERT_EQ(info.count("DeletionDate"), 1u);
    const auto deleted = parseDeletionDate(info.at("DeletionDate"));
    ASSERT_TRUE(deleted) << info.at("DeletionDate");
    // DeletionDate counts whole seconds and is written by another process, so a second of slack is
    // given on either side.
    EXPECT_GE(*deleted, before - 1);
    EXPECT_LE(*deleted, after + 1);
    EXPECT_TRUE(entryNames(used.workFolder).empty());
}

INSTANTIATE_TEST_SUITE_P(
    AwkwardNames, TrashedName,
    ::testing::Combine(::testing::Values(NameCase { "Plain", "plain.jpg" },
                                         NameCase { "SpacePercentJapanese", "写真 100%.jpg" },
                                         NameCase { "EscapeLookalike", "a%20b.JPG" },
                                         NameCase { "NotUtf8", "\xff\xfe photo.jpg" }),
                       ::testing::Values(DataHome::Existing, DataHome::Missing)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).label) +
               (std::get<1>(info.param) == DataHome::Existing ? "_DataHomeExists"
                                                              : "_DataHomeMissing");
    });

TEST_F(DesktopTrashTest, KeepsTwoFilesOfOneNameApartWithTheirOwnRecords) {
    const TrashEnvironment used = environment(DataHome::Existing);
    const std::string first = folder.writeFile("one/same.jpg", "first");
    const std::string second = folder.writeFile("two/same.jpg", "second");
    for (const std::string& path : { first, second }) {
        const auto outcome = trashInChild(used, path);
        ASSERT_TRUE(outcome);
        ASSERT_TRUE(outcome->result.moved) << outcome->result.error;
    }
    const std::string trash = used.dataHome + "/Trash";
    const auto trashed = entryNames(trash + "/files");
    ASSERT_EQ(trashed.size(), 2u);
    // Keyed by the recorded path, so the test need not know which name GIO gave the second file
    // but still notices records that were swapped.
    std::map<std::string, std::string> restoredContents;
    for (const std::string& name : trashed) {
        const auto info = testing::readTrashInfo(trash + "/info/" + name + ".trashinfo");
        ASSERT_EQ(info.count("Path"), 1u) << name;
        restoredContents[info.at("Path")] = readWholeFile(trash + "/files/" + name);
    }
    // The second is under a name GIO made up; the result still says which.
    const auto secondOutcome = trashInChild(used, folder.writeFile("three/same.jpg", "third"));
    ASSERT_TRUE(secondOutcome && secondOutcome->result.moved);
    EXPECT_EQ(readWholeFile(secondOutcome->result.item.trashedPath), "third");
    EXPECT_NE(secondOutcome->result.item.trashedPath, trash + "/files/same.jpg");
    EXPECT_EQ(readWholeFile(trash + "/files/same.jpg"), "first");
    // The map was filled before the third file was trashed, hence two entries.
    EXPECT_EQ(restoredContents,
              (std::map<std::string, std::string> { { escapePath(first), "first" },
                                                    { escapePath(second), "second" } }));
}

TEST_F(DesktopTrashTest, MovesAnEmptyFolder) {
    const TrashEnvironment used = environment(DataHome::Existing);
    const std::string empty = folder.makeFolder("photos/empty");
    const auto outcome = trashInChild(used, empty);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result.moved) << outcome->result.error;
    EXPECT_FALSE(isDirectory(empty));
    EXPECT_TRUE(isDirectory(used.dataHome + "/Trash/files/empty"));
}

TEST_F(DesktopTrashTest, LeavesAFileInAReadOnlyFolderAndSaysWhy) {
    TrashEnvironment used = environment(DataHome::Existing);
    // Root is not held back by permission bits, so as root the child runs as nobody; otherwise the
    // current user will do.
    used.account =
        geteuid() == 0 ? testing::ChildAccount::Nobody : testing::ChildAccount::Inherited;
    const std::string path = folder.writeFile("locked/a.jpg", "kept");
    if (used.account == testing::ChildAccount::Nobody) {
        // Nobody must be able to reach and write the rest of the tree, so that the locked folder
        // is the one obstacle left.
        ASSERT_TRUE(testing::giveTreeToNobody(folder.path()));
    }
    // Comes after the file is written, since taking write permission from a folder stops entries
    // from being added to it or moved out.
    ASSERT_EQ(chmod(folder.file("locked").c_str(), 0555), 0);

    const auto outcome = trashInChild(used, path);
    ASSERT_TRUE(outcome);
    if (outcome->setup == testing::ChildSetup::CannotDropPrivileges)
        GTEST_SKIP() << "running as root and cannot become an unprivileged user";
    EXPECT_FALSE(outcome->result.moved);
    EXPECT_FALSE(outcome->result.error.empty());
    expectStaysAndNothingIsTrashed(path, "kept", used);
}

TEST_F(DesktopTrashTest, RefusesARelativeDataHomeInsteadOfTrashingBelowTheCurrentFolder) {
    TrashEnvironment used = environment(DataHome::Existing);
    used.dataHome = "relative/share";
    const std::string path = folder.writeFile("photos/a.jpg", "kept");
    const auto outcome = trashInChild(used, path);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.moved);
    EXPECT_NE(outcome->result.error.find("relative/share"), std::string::npos)
        << outcome->result.error;
    // The shared helper would look up the relative path from this process's current folder, not
    // the child's, so the file and the work folder are checked directly.
    EXPECT_EQ(readWholeFile(path), "kept");
    EXPECT_TRUE(entryNames(used.workFolder).empty());
}

TEST_F(DesktopTrashTest, ReportsAMissingFile) {
    const TrashEnvironment used = environment(DataHome::Existing);
    const auto outcome = trashInChild(used, folder.file("photos/missing.jpg"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.moved);
    EXPECT_FALSE(outcome->result.error.empty());
}

// GIO keeps no trash on system mounts such as tmpfs; the file must stay and the move fail.
TEST_F(DesktopTrashTest, LeavesAFileOnATmpfsMountWhereGioKeepsNoTrash) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const TrashEnvironment used = environment(DataHome::Existing);
    const testing::ScopedMount tmpfs("varnock-test", folder.makeFolder("mount"), "tmpfs", 0,
                                     "size=1m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Written after the mount; before it, the file would lie on the outer file system, hidden
    // underneath.
    const std::string path = folder.writeFile("mount/a.jpg", "kept");
    const auto outcome = trashInChild(used, path);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.moved);
    EXPECT_FALSE(outcome->result.error.empty());
    expectStaysAndNothingIsTrashed(path, "kept", used);
    // Nor may a trash folder have been started on the mount itself.
    EXPECT_EQ(entryNames(folder.file("mount")), std::vector<std::string> { "a.jpg" });
}

// ---------------------------------------------------------------------------------------------
// Read back after the move.

// What a trash might leave behind after a move it reported as done.
struct RecordCase {
    const char* label;
    std::optional<std::string> record; // none: no record at all
};

void PrintTo(const RecordCase& row, std::ostream* out) {
    *out << row.label;
}

class IncompleteRecord : public DesktopTrashTest,
                         public ::testing::WithParamInterface<RecordCase> {};

// The move is done by hand as a stand-in for the trash, as GLib does it on a full disk.
TEST_P(IncompleteRecord, PutsTheFileBackAndReportsTheMoveFailed) {
    const TrashEnvironment used = environment(DataHome::Existing);
    const std::string path = folder.writeFile("photos/a b%.jpg", "picture");
    // Taken before the rename, while the path still leads to the file. readBackTrashed gets just
    // this and the old path, so it has to find the new name in the trash by itself.
    const auto identity = statPath(path)->identity;
    const std::string trash = used.dataHome + "/Trash";
    folder.makeFolder("data/Trash/files");
    folder.makeFolder("data/Trash/info");
    // Another name, as GIO gives when the first is taken, and an unrelated item beside it.
    testing::addToTrash(trash, "other.jpg",
                        testing::trashInfoText("/elsewhere.jpg", "2024-01-01T00:00:00"), "other");
    ASSERT_EQ(rename(path.c_str(), (trash + "/files/a b%.2.jpg").c_str()), 0);
    // Filed under the trashed name plus .trashinfo, which is what ties a record to its item, even
    // where its Path names another file.
    if (GetParam().record)
        folder.writeFile("data/Trash/info/a b%.2.jpg.trashinfo", *GetParam().record);

    const auto outcome = runTrashInChild(used, [&] { return readBackTrashed(path, identity); });
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.moved);
    EXPECT_NE(outcome->result.error.find("put back"), std::string::npos) << outcome->result.error;
    EXPECT_EQ(readWholeFile(path), "picture");
    // The spoilt record goes when the file goes back, while the unrelated item keeps both its file
    // and its record.
    EXPECT_EQ(entryNames(trash + "/files"), std::vector<std::string> { "other.jpg" });
    EXPECT_EQ(entryNames(trash + "/info"), std::vector<std::string> { "other.jpg.trashinfo" });
}

// The last record is well formed but belongs to another file, so parsing alone is not enough: its
// Path has to be compared with the original.
INSTANTIATE_TEST_SUITE_P(
    Records, IncompleteRecord,
    ::testing::Values(RecordCase { "Missing", std::nullopt }, RecordCase { "Empty", "" },
                      RecordCase { "NoDeletionDate", "[Trash Info]\nPath=/x\n" },
                      RecordCase {
                          "NamesAnotherFile",
                          testing::trashInfoText("/elsewhere.jpg", "2024-01-01T00:00:00") }),
    [](const auto& info) { return std::string(info.param.label); });

// The real trash, with its record spoilt between the move and the read-back.
TEST_F(DesktopTrashTest, ARecordSpoiltAfterTheMovePutsTheFileBack) {
    const TrashEnvironment used = environment(DataHome::Existing);
    const std::string path = folder.writeFile("photos/a.jpg", "picture");
    const auto identity = statPath(path)->identity;
    const auto outcome = runTrashInChild(used, [&] {
        const TrashResult moved = DesktopTrash().moveToTrash(path);
        if (!moved.moved)
            return moved;
        // Truncating leaves a record with its header and neither Path nor DeletionDate.
        std::ofstream(moved.item.infoPath, std::ios::trunc) << "[Trash Info]\n";
        return readBackTrashed(path, identity);
    });
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.moved);
    EXPECT_FALSE(outcome->result.error.empty());
    expectStaysAndNothingIsTrashed(path, "picture", used);
}

// With one free inode GLib 2.74 makes the record's file, fails to fill it, and reports success.
TEST_F(DesktopTrashTest, RefusesWhenTheFileSystemHasNoInodesLeftForTheRecord) {
    const auto mount = mountDisk(folder, "-N 64");
    if (const auto* reason = std::get_if<std::string>(&mount))
        GTEST_SKIP() << *reason;
    // Home, trash and photos on the one disk, so that GIO uses the home trash there.
    const TrashEnvironment used { folder.makeFolder("disk/home"),
                                  folder.makeFolder("disk/home/.local/share"),
                                  folder.file("work") };
    folder.makeFolder("work");
    folder.makeFolder("disk/home/.local/share/Trash/files");
    folder.makeFolder("disk/home/.local/share/Trash/info");
    const std::string path = folder.writeFile("disk/photos/a.jpg", "picture");
    for (int i = 0;; ++i) {
        const int file = open(folder.file("disk/inode" + std::to_string(i)).c_str(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0)
            break;
        close(file);
    }
    ASSERT_EQ(unlink(folder.file("disk/inode0").c_str()), 0);

    const auto outcome = trashInChild(used, path);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.moved);
    EXPECT_NE(outcome->result.error.find("inodes"), std::string::npos) << outcome->result.error;
    expectStaysAndNothingIsTrashed(path, "picture", used);
}

// A file system that counts neither blocks nor inodes (ramfs, as some FUSE file systems) is not
// full: what is not known is not taken for none.
TEST_F(DesktopTrashTest, MovesOnAFileSystemThatKeepsNoCountOfBlocks) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a ramfs needs root";
    const testing::ScopedMount ramfs("varnock-test", folder.makeFolder("disk"), "ramfs", 0,
                                     nullptr);
    if (!ramfs.mounted())
        GTEST_SKIP() << "cannot mount a ramfs here";
    struct statvfs status {};
    ASSERT_EQ(statvfs(folder.file("disk").c_str(), &status), 0);
    ASSERT_EQ(status.f_blocks, 0u) << "this ramfs counts its blocks";
    const TrashEnvironment used { folder.makeFolder("disk/home"),
                                  folder.makeFolder("disk/home/.local/share"),
                                  folder.makeFolder("work") };
    const std::string path = folder.writeFile("disk/photos/a.jpg", "picture");

    const auto outcome = trashInChild(used, path);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result.moved) << outcome->result.error;
    EXPECT_EQ(readWholeFile(outcome->result.item.trashedPath), "picture");
    EXPECT_FALSE(entryExists(path));
}

// ---------------------------------------------------------------------------------------------
// Which trashes a folder's records are read from.

// A file on a file system of its own goes to that file system's trash: below a sticky .Trash that
// is there, else a .Trash-$uid made for it; its record names it from the top folder, and reads
// back as the file's own.
TEST_F(DesktopTrashTest, MovesAFileOfAnotherFileSystemIntoItsTopDirectoryTrash) {
    const std::string uid = std::to_string(getuid());
    for (const bool sharedTrash : { false, true }) {
        SCOPED_TRACE(sharedTrash ? ".Trash/$uid" : ".Trash-$uid");
        const TempFolder disks;
        const auto mount = mountDisk(disks);
        if (const auto* reason = std::get_if<std::string>(&mount))
            GTEST_SKIP() << *reason;
        const std::string disk = disks.file("disk");
        if (sharedTrash) {
            disks.makeFolder("disk/.Trash");
            ASSERT_EQ(chmod((disk + "/.Trash").c_str(), 01777), 0);
        }
        const std::string path = disks.writeFile("disk/photos/a b.jpg", "picture");
        const std::string trash = disk + (sharedTrash ? "/.Trash/" + uid : "/.Trash-" + uid);

        const auto outcome = trashInChild(environment(DataHome::Existing), path);
        ASSERT_TRUE(outcome);
        ASSERT_TRUE(outcome->result.moved) << outcome->result.error;
        EXPECT_EQ(outcome->result.item.trashedPath, trash + "/files/a b.jpg");
        EXPECT_EQ(readWholeFile(trash + "/files/a b.jpg"), "picture");
        EXPECT_EQ(testing::readTrashInfo(trash + "/info/a b.jpg.trashinfo").at("Path"),
                  "photos/a%20b.jpg");
        EXPECT_EQ(entryNames(trash + "/info"), std::vector<std::string> { "a b.jpg.trashinfo" });
        const TrashInfo info = loadTrashInfo(trash + "/info/a b.jpg.trashinfo", disk);
        EXPECT_EQ(info.originalPath, path) << info.problem;
    }
}

enum class TopTrash { Both, NotSticky, TrashIsALink, OwnedByAnother };

class TopDirectoryTrashes : public DesktopTrashTest,
                            public ::testing::WithParamInterface<TopTrash> {};

// $topdir/.Trash/$uid only below a sticky .Trash that is no link, $topdir/.Trash-$uid only when it
// is this user's: anything else may be another user's trap.
TEST_P(TopDirectoryTrashes, AreReadOnlyWhenTheyPassTheChecks) {
    const auto mount = mountDisk(folder);
    if (const auto* reason = std::get_if<std::string>(&mount))
        GTEST_SKIP() << *reason;
    const std::string disk = folder.file("disk");
    const std::string uid = std::to_string(getuid());
    const std::string shared = disk + "/.Trash";
    const std::string own = disk + "/.Trash-" + uid;
    folder.makeFolder("disk/photos/deeper");
    folder.makeFolder(std::string("disk/") +
                      (GetParam() == TopTrash::TrashIsALink ? "elsewhere" : ".Trash") + "/" + uid);
    folder.makeFolder("disk/.Trash-" + uid);
    if (GetParam() == TopTrash::TrashIsALink) {
        ASSERT_EQ(symlink("elsewhere", shared.c_str()), 0);
        ASSERT_EQ(chmod((disk + "/elsewhere").c_str(), 01777), 0);
    } else {
        ASSERT_EQ(chmod(shared.c_str(), GetParam() == TopTrash::NotSticky ? 0777 : 01777), 0);
    }
    if (GetParam() == TopTrash::OwnedByAnother) {
        ASSERT_EQ(chown(own.c_str(), testing::NOBODY, testing::NOBODY), 0);
    }

    const TrashEnvironment used = environment(DataHome::Existing);
    const auto outcome = testing::runInChild(used.account, [&] {
        testing::useTrashHome({ used.home, used.dataHome });
        std::string listed;
        for (const TrashFolder& trash : trashFoldersFor({ disk + "/photos/deeper", disk + "/x" }))
            listed += trash.path + " from " + trash.base + "\n";
        return listed;
    });
    ASSERT_TRUE(outcome);
    std::string expected;
    if (GetParam() == TopTrash::Both || GetParam() == TopTrash::OwnedByAnother)
        expected += shared + "/" + uid + " from " + disk + "\n";
    if (GetParam() != TopTrash::OwnedByAnother)
        expected += own + " from " + disk + "\n";
    EXPECT_EQ(outcome->output, expected);
}

std::string topTrashName(const ::testing::TestParamInfo<TopTrash>& info) {
    // In the order of TopTrash's enumerators, because the value is used as the index. A new
    // enumerator needs its name in the same place, or the lookup reads past the array.
    const char* names[] = { "Both", "NotSticky", "TrashIsALink", "OwnedByAnother" };
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Checks, TopDirectoryTrashes,
                         ::testing::Values(TopTrash::Both, TopTrash::NotSticky,
                                           TopTrash::TrashIsALink, TopTrash::OwnedByAnother),
                         topTrashName);

// Which folders are trash folders or lie in one: the home trash by what it is, whatever path leads
// to it, and the top-directory trashes by their names; a name that only looks like one is none.
TEST(TrashFolderHolding, KnowsEveryTrashAndWhatLiesInIt) {
    TempFolder folder;
    const std::string uid = std::to_string(getuid());
    const std::string own = ".Trash-" + uid;
    for (const std::string& made :
         std::vector<std::string> { "data/Trash/files/sub", own + "/files",
                                    ".Trash/" + uid + "/info", ".Trash-abc", "pictures/Trash" })
        folder.makeFolder(made);
    std::filesystem::create_directory_symlink(folder.file(own + "/files"), folder.file("alias"));
    std::filesystem::create_directory_symlink(folder.file("data"), folder.file("data-alias"));
    const struct {
        std::string chosen;
        std::optional<std::string> trash;
    } cases[] = {
        { "data/Trash", "data/Trash" },
        { "data/Trash/files/sub", "data/Trash" },
        { "data-alias/Trash/files", "data/Trash" },
        { own, own },
        { own + "/files", own },
        { "alias", own },
        { ".Trash/" + uid + "/info", ".Trash/" + uid },
        { "data", std::nullopt },
        { ".Trash", std::nullopt },
        { ".Trash-abc", std::nullopt },
        { "pictures/Trash", std::nullopt },
    };
    const auto outcome = testing::runInChild(testing::ChildAccount::Inherited, [&] {
        setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
        std::string found;
        for (const auto& trashCase : cases)
            found += trashFolderHolding(folder.file(trashCase.chosen)).value_or("none") + "\n";
        return found;
    });
    ASSERT_TRUE(outcome);
    std::string expected;
    for (const auto& trashCase : cases)
        expected += (trashCase.trash ? folder.file(*trashCase.trash) : "none") + "\n";
    EXPECT_EQ(outcome->output, expected);
}

// A dry run's trash: every item counts as moved, and nothing on disk changes.
TEST(RecordingTrash, TakesEveryItemAndTouchesNone) {
    TempFolder temp;
    const std::string file = temp.writeFile("a.jpg", "bytes");
    const std::string missing = temp.file("missing.jpg");
    DryRunFileSystem view;
    RecordingTrash trash { view };
    // The missing path and the whole folder are accepted just like the file, and are recorded in
    // the order given.
    for (const std::string& path : { file, missing, temp.path() })
        EXPECT_TRUE(trash.moveToTrash(path).moved) << path;
    EXPECT_EQ(trash.paths(), (std::vector<std::string> { file, missing, temp.path() }));
    EXPECT_EQ(readWholeFile(file), "bytes");
    EXPECT_TRUE(isDirectory(temp.path()));
    // Only the dry run's view has them gone.
    EXPECT_FALSE(view.stat(file));
    EXPECT_FALSE(view.isDirectory(temp.path()));
}

} // namespace
} // namespace varnock
