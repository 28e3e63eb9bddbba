#include "child_process.h"
#include "platform/file_system.h"
#include "platform/trash.h"
#include "scoped_mount.h"
#include "temp_folder.h"
#include "trash_info.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {
namespace {

using testing::TempFolder;

// GLib reads HOME and XDG_DATA_HOME once per process, so every trash call runs in a child process
// of its own with the environment it needs, and this process never touches GIO.
struct TrashEnvironment {
    std::string home;
    std::string dataHome;
    std::string workFolder; // the child's current folder
    // Nobody, so that folder permissions apply even when the tests run as root.
    testing::ChildAccount account { testing::ChildAccount::Inherited };
};

struct TrashOutcome {
    testing::ChildSetup setup { testing::ChildSetup::Done };
    TrashResult result;
};

std::optional<TrashOutcome> trashInChild(const TrashEnvironment& environment,
                                         const std::string& path) {
    const auto outcome = testing::runInChild(environment.account, [&] {
        testing::useTrashHome({ environment.home, environment.dataHome });
        if (chdir(environment.workFolder.c_str()) != 0)
            return std::string();
        const TrashResult result = DesktopTrash().moveToTrash(path);
        return std::string(result.moved ? "M" : "F") + result.error;
    });
    if (!outcome)
        return std::nullopt;
    if (outcome->setup == testing::ChildSetup::CannotDropPrivileges)
        return TrashOutcome { outcome->setup, {} };
    if (outcome->output.empty())
        return std::nullopt;
    return TrashOutcome { outcome->setup,
                          { outcome->output[0] == 'M', outcome->output.substr(1), {} } };
}

using testing::entryNames;
using testing::readWholeFile;

using testing::escapePath;

// DeletionDate is local time, "YYYY-MM-DDThh:mm:ss".
std::optional<std::time_t> parseDeletionDate(const std::string& text) {
    std::tm parts {};
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &parts);
    if (!end || *end != '\0' || text.size() != 19)
        return std::nullopt;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

enum class DataHome { Existing, Missing };

class DesktopTrashTest : public ::testing::Test {
protected:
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

    void expectStaysAndNothingIsTrashed(const std::string& path, const std::string& bytes,
                                        const TrashEnvironment& used) const {
        EXPECT_EQ(readWholeFile(path), bytes);
        EXPECT_TRUE(entryNames(used.dataHome + "/Trash/files").empty());
        EXPECT_TRUE(entryNames(used.dataHome + "/Trash/info").empty());
        EXPECT_TRUE(entryNames(used.workFolder).empty());
    }

    TempFolder folder;
};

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
    const auto info = testing::readTrashInfo(trash + "/info/" + nameCase.name + ".trashinfo");
    ASSERT_EQ(info.count("Path"), 1u);
    EXPECT_EQ(info.at("Path"), escapePath(path));
    ASSERT_EQ(info.count("DeletionDate"), 1u);
    const auto deleted = parseDeletionDate(info.at("DeletionDate"));
    ASSERT_TRUE(deleted) << info.at("DeletionDate");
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
    std::map<std::string, std::string> restoredContents;
    for (const std::string& name : trashed) {
        const auto info = testing::readTrashInfo(trash + "/info/" + name + ".trashinfo");
        ASSERT_EQ(info.count("Path"), 1u) << name;
        restoredContents[info.at("Path")] = readWholeFile(trash + "/files/" + name);
    }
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
    used.account =
        geteuid() == 0 ? testing::ChildAccount::Nobody : testing::ChildAccount::Inherited;
    const std::string path = folder.writeFile("locked/a.jpg", "kept");
    if (used.account == testing::ChildAccount::Nobody) {
        ASSERT_TRUE(testing::giveTreeToNobody(folder.path()));
    }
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
    const std::string path = folder.writeFile("mount/a.jpg", "kept");
    const auto outcome = trashInChild(used, path);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.moved);
    EXPECT_FALSE(outcome->result.error.empty());
    expectStaysAndNothingIsTrashed(path, "kept", used);
    EXPECT_EQ(entryNames(folder.file("mount")), std::vector<std::string> { "a.jpg" });
}

} // namespace
} // namespace varnock
