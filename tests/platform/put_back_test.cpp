#include "platform/file_system.h"
#include "platform/freedesktop/put_back.h"
#include "temp_folder.h"
#include "trash_info.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {
namespace {

using testing::readWholeFile;

// Uses lstat, which does not follow links, so a dangling link counts as present.
bool exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

class PutBackTest : public ::testing::Test {
protected:
    // A file in a hand-made trash that came from original, with a last-write time of 1000 s.
    TrashedItem trashed(const std::string& original, const std::string& bytes) const {
        const std::string trash = folder.file("Trash");
        const std::string path = testing::addToTrash(
            trash, "item", testing::trashInfoText(original, "2024-05-06T07:08:09"), bytes);
        // The second entry is the modification time. It lies far in the past, so a copy that did
        // not carry it over would show.
        const timespec times[2] = { { 1000, 0 }, { 1000, 0 } };
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return { original, path, trash + "/info/item.trashinfo" };
    }

    testing::TempFolder folder;
};

TEST_F(PutBackTest, RenamesTheFileBackWithItsTimeAndRemovesTheRecord) {
    const TrashedItem item = trashed(folder.file("photos/a b%.jpg"), "bytes");
    folder.makeFolder("photos");
    const PutBackResult result = putBack(item, {});
    EXPECT_EQ(result.outcome, PutBackOutcome::Restored) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(readWholeFile(item.originalPath), "bytes");
    EXPECT_EQ(statPath(item.originalPath)->lastWriteTime.wholeSeconds(), 1000);
    EXPECT_FALSE(exists(item.trashedPath));
    EXPECT_FALSE(exists(item.infoPath));
}

TEST_F(PutBackTest, MakesMissingParentFoldersAgain) {
    const TrashedItem item = trashed(folder.file("gone/deeper/a.jpg"), "bytes");
    EXPECT_EQ(putBack(item, {}).outcome, PutBackOutcome::Restored);
    EXPECT_EQ(readWholeFile(item.originalPath), "bytes");
}

TEST_F(PutBackTest, NeverReplacesWhatIsAtTheOriginalPath) {
    for (const char* occupant : { "file", "dangling link", "empty folder" }) {
        SCOPED_TRACE(occupant);
        const testing::TempFolder place;
        const std::string original = place.file("a.jpg");
        if (std::string(occupant) == "file")
            place.writeFile("a.jpg", "newer");
        else if (std::string(occupant) == "dangling link")
            ASSERT_EQ(symlink("nowhere", original.c_str()), 0);
        else
            place.makeFolder("a.jpg");
        const TrashedItem item = trashed(original, "trashed");
        const PutBackResult result = putBack(item, {});
        EXPECT_EQ(result.outcome, PutBackOutcome::OriginalExists);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(readWholeFile(item.trashedPath), "trashed");
        EXPECT_TRUE(exists(item.infoPath));
        if (std::string(occupant) == "file") {
            EXPECT_EQ(readWholeFile(original), "newer");
        }
    }
}

TEST_F(PutBackTest, PutsBackAWholeFolder) {
    const std::string trash = folder.file("Trash");
    folder.writeFile("Trash/files/album/inner/a.jpg", "a");
    folder.writeFile("Trash/info/album.trashinfo", "whatever");
    const TrashedItem item { folder.file("photos/album"), trash + "/files/album",
                             trash + "/info/album.trashinfo" };
    EXPECT_EQ(putBack(item, {}).outcome, PutBackOutcome::Restored);
    EXPECT_EQ(readWholeFile(folder.file("photos/album/inner/a.jpg")), "a");
    EXPECT_FALSE(exists(item.infoPath));
}

TEST_F(PutBackTest, ReportsAnItemThatIsNotInTheTrash) {
    const TrashedItem item { folder.file("a.jpg"), folder.file("Trash/files/a.jpg"),
                             folder.file("Trash/info/a.jpg.trashinfo") };
    const PutBackResult result = putBack(item, {});
    EXPECT_EQ(result.outcome, PutBackOutcome::Failed);
    EXPECT_FALSE(result.error.empty());
}

} // namespace
} // namespace varnock
