#include "platform/dry_run_file_system.h"
#include "scoped_link.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace varnock {
namespace {

using testing::TempFolder;

std::vector<std::string> names(const Result<std::vector<DirectoryEntry>>& entries) {
    std::vector<std::string> result;
    for (const DirectoryEntry& entry :
         entries.valueOrNone().value_or(std::vector<DirectoryEntry> {}))
        result.push_back(entry.name);
    return result;
}

class DryRunView : public ::testing::Test {
protected:
    void SetUp() override {
        temp.writeFile("X/a.jpg", "a");
        temp.writeFile("X/b.jpg", "b");
        temp.writeFile("X/sub/deep/c.jpg", "c");
        temp.makeFolder("Y");
        std::filesystem::create_hard_link(temp.file("X/a.jpg"), temp.file("Y/a-again.jpg"));
        alias.emplace(temp.file("X"), temp.file("alias"), testing::LinkKind::Folder);
        ASSERT_TRUE(isDirectory(temp.file("alias")));
    }

    TempFolder temp;
    std::optional<testing::ScopedLink> alias;
    DryRunFileSystem view;
};

// A trash moves one name: the file's other hard link stays, the name is gone by every alias of
// its folder, and nothing changes on disk.
TEST_F(DryRunView, AMovedFileIsGoneByItsNameOnly) {
    view.remove(temp.file("X/a.jpg"));

    for (const char* folder : { "X", "alias", "X/sub/.." })
        EXPECT_EQ(names(view.listDirectory(temp.file(folder), EntryTimes::Skip)),
                  (std::vector<std::string> { "b.jpg", "sub" }))
            << folder;
    const auto gone = view.stat(temp.file("alias/a.jpg"));
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.reason(), "No such file or directory");
    EXPECT_TRUE(view.stat(temp.file("Y/a-again.jpg")));
    EXPECT_EQ(names(view.listDirectory(temp.file("Y"), EntryTimes::Skip)),
              std::vector<std::string> { "a-again.jpg" });
    EXPECT_TRUE(statPath(temp.file("X/a.jpg")));
}

// A moved folder takes everything below it, however it is reached, and its parent empties.
TEST_F(DryRunView, AMovedFolderTakesItsTree) {
    const testing::ScopedLink deepAlias(temp.file("X/sub/deep"), temp.file("deep-alias"),
                                        testing::LinkKind::Folder);
    ASSERT_TRUE(isDirectory(temp.file("deep-alias")));
    view.remove(temp.file("X/sub/deep"));

    EXPECT_TRUE(view.isDirectoryEmpty(temp.file("X/sub")));
    EXPECT_FALSE(view.isDirectoryEmpty(temp.file("X/sub/deep")));
    for (const char* path : { "X/sub/deep", "X/sub/deep/c.jpg", "alias/sub/deep/c.jpg",
                              "deep-alias", "deep-alias/c.jpg" }) {
        EXPECT_FALSE(view.stat(temp.file(path))) << path;
        EXPECT_FALSE(view.isDirectory(temp.file(path))) << path;
    }
    const auto listing = view.listDirectory(temp.file("deep-alias"), EntryTimes::Skip);
    // As the disk would say once the folder had gone.
    ASSERT_FALSE(listing);
    EXPECT_EQ(listing.reason(), "No such file or directory");
    EXPECT_TRUE(view.isDirectory(temp.file("X/sub")));
}

// Times the run set, and the moment a move changed a folder, are what later looks see.
TEST_F(DryRunView, FolderTimesAreTheOnesTheRunLeft) {
    const FileTime set = FileTime::fromSeconds(1000);
    view.setTime(temp.file("X/sub"), FolderTime::LastWrite, set);

    EXPECT_EQ(view.folderTimes(temp.file("alias/sub"))->lastWriteTime, set);
    EXPECT_EQ(view.stat(temp.file("X/sub"))->lastWriteTime, set);
    const auto listed = view.listDirectory(temp.file("X"), EntryTimes::Read);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->back().name, "sub");
    EXPECT_EQ(listed->back().lastWriteTime, set);
    EXPECT_NE(readFolderTimes(temp.file("X/sub"))->lastWriteTime, set);

    const FileTime before = view.folderTimes(temp.file("Y"))->lastWriteTime;
    view.remove(temp.file("Y/a-again.jpg"));
    EXPECT_GE(view.folderTimes(temp.file("Y"))->lastWriteTime, before);
    EXPECT_TRUE(view.isDirectoryEmpty(temp.file("Y")));
}

} // namespace
} // namespace varnock
