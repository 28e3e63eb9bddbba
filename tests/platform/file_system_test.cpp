#include "path_limit.h"
#include "platform/file_system.h"
#include "temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {
namespace {

using testing::TempFolder;

// ASSERT_EQ needs a function that returns void, and on failure it leaves only this helper, not the
// calling test. The target need not exist, which allows the dangling and self-pointing links.
void makeLink(const std::string& target, const std::string& link) {
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
}

void setRawTimes(const std::string& path, const timespec& access, const timespec& write) {
    const timespec times[2] = { access, write };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

timespec toTimespec(FileTime time) {
    return timespec { static_cast<time_t>(time.wholeSeconds()),
                      static_cast<long>(
                          (time.ticks - time.wholeSeconds() * FileTime::TICKS_PER_SECOND) * 100) };
}

void setTimes(const std::string& path, FileTime access, FileTime write) {
    setRawTimes(path, toTimespec(access), toTimespec(write));
}

FileTime accessTime(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return FileTime { static_cast<std::int64_t>(status.st_atim.tv_sec) *
                          FileTime::TICKS_PER_SECOND +
                      status.st_atim.tv_nsec / 100 };
}

std::vector<std::string> namesOf(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    return names;
}

const DirectoryEntry* findEntry(const std::vector<DirectoryEntry>& entries, std::string_view name) {
    for (const auto& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// The order fits folding to lower case: "_z" (0x5F) comes before "a" (0x61), while folding to
// upper case would put it after "Z" (0x5A). "A.jpg", "a.JPG" and "a.jpg" tie without case, so
// bytes decide: 'A' before 'a', then 'J' before 'j'. Bytes from 0x80 up count as unsigned and come
// last. The file system must tell case apart.
TEST(ListDirectory, SortsByNameIgnoringAsciiCaseThenByBytes) {
    TempFolder folder;
    // Created out of order; the expected order is the one below.
    const std::vector<std::string> expected = { "_z",    "a",      "A.jpg",        "a.JPG",
                                                "a.jpg", "a.jpgx", "ab",           "B.jpg",
                                                "b.jpg", "Z",      "\xc3\xa9.jpg", "\xff.jpg" };
    // Creating the files backwards keeps a listing in creation order from passing as a sorted one.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it)
        folder.writeFile(*it, "x");
    const auto entries = listDirectory(folder.path(), EntryTimes::Skip);
    ASSERT_TRUE(entries);
    EXPECT_EQ(namesOf(*entries), expected);
    for (std::size_t i = 1; i < expected.size(); ++i) {
        EXPECT_TRUE(nameLess(expected[i - 1], expected[i])) << expected[i - 1];
        EXPECT_FALSE(nameLess(expected[i], expected[i - 1])) << expected[i];
    }
    EXPECT_FALSE(nameLess("a.jpg", "a.jpg"));
}

TEST(ListDirectory, KeepsNamesThatAreNotUtf8ByteForByte) {
    TempFolder folder;
    // The bytes 0xFF and 0xFE occur in no valid UTF-8, so a text conversion along the way would
    // change or reject this name.
    const std::string name = "\xff\xfe\x80 photo.JPG";
    const std::string path = folder.writeFile(name, "bytes");
    const auto entries = listDirectory(folder.path(), EntryTimes::Read);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].name, name);
    EXPECT_FALSE((*entries)[0].isDirectory);
    EXPECT_EQ(joinPath(folder.path(), name), path);
    EXPECT_TRUE(statPath(path));
}

class ListDirectoryKinds : public ::testing::TestWithParam<EntryTimes> {};

// A link counts as what it points to; a link that leads nowhere, or only to itself, is a file
// that cannot be opened.
TEST_P(ListDirectoryKinds, TellsFoldersFromFilesThroughLinks) {
    TempFolder folder;
    const FileTime fileTime { 15'000'000'001'234'567 };
    const FileTime folderTime { 14'000'000'000'000'001 };
    const std::string file = folder.writeFile("a.jpg", "x");
    const std::string subfolder = folder.makeFolder("sub");
    const std::string jpegFolder = folder.makeFolder("x.jpg");
    makeLink(subfolder, folder.file("to-folder"));
    makeLink(file, folder.file("to-file"));
    makeLink(folder.file("missing"), folder.file("dangling"));
    makeLink(folder.file("loop"), folder.file("loop"));
    setTimes(file, fileTime, fileTime);
    setTimes(subfolder, folderTime, folderTime);
    setTimes(jpegFolder, fileTime, fileTime);

    const EntryTimes times = GetParam();
    const auto entries = listDirectory(folder.path(), times);
    ASSERT_TRUE(entries);
    struct Expected {
        const char* name;
        bool isDirectory;
        FileTime time;
        bool isLink { false };
    };
    const Expected table[] = {
        { "a.jpg", false, fileTime },         { "dangling", false, {}, true },
        { "loop", false, {}, true },          { "sub", true, folderTime },
        { "to-file", false, fileTime, true }, { "to-folder", true, folderTime, true },
        { "x.jpg", true, fileTime },
    };
    ASSERT_EQ(entries->size(), std::size(table));
    for (const auto& row : table) {
        const DirectoryEntry* entry = findEntry(*entries, row.name);
        ASSERT_TRUE(entry) << row.name;
        EXPECT_EQ(entry->isDirectory, row.isDirectory) << row.name;
        EXPECT_EQ(entry->isLink, row.isLink) << row.name;
        const FileTime expectedTime = times == EntryTimes::Read ? row.time : FileTime {};
        EXPECT_EQ(entry->lastWriteTime, expectedTime) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothTimeModes, ListDirectoryKinds,
                         ::testing::Values(EntryTimes::Skip, EntryTimes::Read));

TEST(ListDirectory, LeavesOutDotEntriesAndGivesTheReasonForWhatIsNoFolder) {
    TempFolder folder;
    const auto empty = listDirectory(folder.path(), EntryTimes::Read);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    const auto missing = listDirectory(folder.file("missing"), EntryTimes::Skip);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.reason(), "No such file or directory");
    const auto file = listDirectory(folder.writeFile("file", "x"), EntryTimes::Skip);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.reason(), "Not a directory");
    const auto stamp = statPath(folder.file("missing/a.jpg"));
    ASSERT_FALSE(stamp);
    EXPECT_EQ(stamp.reason(), "No such file or directory");
}

TEST(JoinPath, AddsOneSlash) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // An empty folder gets no slash, since "/b" would turn a relative name into one at the root.
    for (const Case& row :
         { Case { "/a", "b.jpg", "/a/b.jpg" }, Case { "/a/", "b.jpg", "/a/b.jpg" },
           Case { "/", "b", "/b" }, Case { "rel", "b", "rel/b" }, Case { "", "b", "b" } }) {
        EXPECT_EQ(joinPath(row.folder, row.name), std::optional<std::string>(row.joined))
            << row.folder << " + " << row.name;
    }
}

TEST(JoinPath, RefusesRatherThanCutsAPathBeyondTheLimit) {
    const std::string folder = "/" + std::string(4000, 'f');
    const std::string fits(testing::LONGEST_PATH_BYTES - folder.size() - 1, 'n');
    const auto longest = joinPath(folder, fits);
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->size(), testing::LONGEST_PATH_BYTES);
    EXPECT_FALSE(joinPath(folder, fits + "n"));
    EXPECT_FALSE(joinPath(std::string(testing::LONGEST_PATH_BYTES, 'f'), ""));
}

TEST(ParentFolder, DropsTheLastComponent) {
    struct Case {
        const char* path;
        const char* parent;
    };
    // A trailing slash starts no new component, so "/a/b/" gives "/a". Both "/" and a bare "a"
    // come back unchanged, so a loop that climbs with this function must stop when the path stays
    // the same.
    for (const Case& row :
         { Case { "/a/b.jpg", "/a" }, Case { "/a/b/", "/a" }, Case { "/a", "/" }, Case { "/", "/" },
           Case { "//", "/" }, Case { "a/b", "a" }, Case { "a", "a" } }) {
        EXPECT_EQ(parentFolder(row.path), row.parent) << row.path;
    }
}

TEST(FolderQueries, FollowLinksAndAnswerFalseForWhatCannotBeRead) {
    TempFolder folder;
    const std::string empty = folder.makeFolder("empty");
    const std::string hidden = folder.makeFolder("hidden");
    folder.writeFile("hidden/.file", "x");
    const std::string nested = folder.makeFolder("nested/inner");
    const std::string file = folder.writeFile("file.jpg", "x");
    makeLink(empty, folder.file("link"));
    makeLink(folder.file("missing"), folder.file("dangling"));

    EXPECT_TRUE(isDirectory(empty));
    EXPECT_TRUE(isDirectory(folder.file("link")));
    EXPECT_FALSE(isDirectory(file));
    EXPECT_FALSE(isDirectory(folder.file("dangling")));
    EXPECT_FALSE(isDirectory(folder.file("missing")));

    EXPECT_TRUE(isDirectoryEmpty(empty));
    EXPECT_TRUE(isDirectoryEmpty(nested));
    EXPECT_TRUE(isDirectoryEmpty(folder.file("link")));
    // A dot file counts as content, and so does a subfolder. A plain file and a missing path also
    // give false, so false alone does not prove that a folder holds something.
    EXPECT_FALSE(isDirectoryEmpty(hidden));
    EXPECT_FALSE(isDirectoryEmpty(folder.file("nested")));
    EXPECT_FALSE(isDirectoryEmpty(file));
    EXPECT_FALSE(isDirectoryEmpty(folder.file("missing")));
}

TEST(StatPath, IdentifiesOneFileByEveryName) {
    TempFolder folder;
    const std::string file = folder.writeFile("a.jpg", "12345");
    const std::string other = folder.writeFile("b.jpg", "12345");
    ASSERT_EQ(link(file.c_str(), folder.file("hard.jpg").c_str()), 0);
    makeLink(file, folder.file("soft.jpg"));

    const auto stamp = statPath(file);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->size, 5u);
    EXPECT_TRUE(stamp->lastWriteTime.isSet());
    // Whole stamps are compared: a hard link names the same file, and a symbolic link is followed
    // to it.
    EXPECT_EQ(statPath(folder.file("hard.jpg")), stamp);
    EXPECT_EQ(statPath(folder.file("soft.jpg")), stamp);
    EXPECT_NE(statPath(other)->identity, stamp->identity);
    EXPECT_FALSE(statPath(folder.file("missing")));
}

TEST(FolderTimes, SetsTheWriteTimeToTheTickAndLeavesTheAccessTime) {
    TempFolder folder;
    const std::string target = folder.makeFolder("target");
    const FileTime access = FileTime::fromSeconds(1'000'000'000);
    setTimes(target, access, access);
    // Before 1970 too, where the seconds and the ticks have different signs.
    for (const FileTime time :
         { FileTime { 16'000'000'001'234'567 }, FileTime { 1 }, FileTime { -15 } }) {
        ASSERT_EQ(setLastWriteTime(target, time), SetTimeResult::Done) << time.ticks;
        const auto times = readFolderTimes(target);
        ASSERT_TRUE(times);
        EXPECT_EQ(times->lastWriteTime, time);
        EXPECT_EQ(statPath(target)->lastWriteTime, time);
        EXPECT_EQ(accessTime(target), access);
    }
    EXPECT_EQ(setLastWriteTime(folder.file("missing"), FileTime { 1 }), SetTimeResult::Failed);
    EXPECT_FALSE(readFolderTimes(folder.file("missing")));
}

// A time finer than a tick reads as the tick it falls in, counted down, so that two times within
// one tick are equal and every platform reads the same time.
TEST(FileTimes, NanosecondsAreRoundedDownToTheirTick) {
    TempFolder folder;
    const std::string file = folder.writeFile("a.jpg", "x");
    const std::string twin = folder.writeFile("b.jpg", "x");
    struct Case {
        timespec written;
        std::int64_t ticks;
    };
    for (const Case row :
         { Case { { 1'500'000'000, 123'456'789 }, 15'000'000'001'234'567 },
           Case { { 1'500'000'000, 99 }, 15'000'000'000'000'000 },
           Case { { -2, 999'999'999 }, -10'000'001 }, Case { { -1, 0 }, -10'000'000 } }) {
        setRawTimes(file, row.written, row.written);
        const auto stamp = statPath(file);
        ASSERT_TRUE(stamp);
        EXPECT_EQ(stamp->lastWriteTime.ticks, row.ticks)
            << row.written.tv_sec << "." << row.written.tv_nsec;
        const auto listed = listDirectory(folder.path(), EntryTimes::Read);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->front().lastWriteTime.ticks, row.ticks);
    }
    setRawTimes(file, { 1'000, 10 }, { 1'000, 10 });
    setRawTimes(twin, { 1'000, 90 }, { 1'000, 90 });
    EXPECT_EQ(statPath(file)->lastWriteTime, statPath(twin)->lastWriteTime);
    setRawTimes(twin, { 1'000, 100 }, { 1'000, 100 });
    EXPECT_LT(statPath(file)->lastWriteTime, statPath(twin)->lastWriteTime);
}

TEST(FolderTimes, CreationTimeIsReadWhereKeptButNeverSet) {
    TempFolder folder;
    const auto times = readFolderTimes(folder.path());
    ASSERT_TRUE(times);
    // Not every file system reports a creation time, so its absence is no failure. Where present,
    // it cannot be later than the last write to this new folder.
    if (times->creationTime) {
        EXPECT_LE(*times->creationTime, times->lastWriteTime);
    }
    EXPECT_FALSE(canSetCreationTime());
    EXPECT_EQ(setCreationTime(folder.path(), FileTime { 1 }), SetTimeResult::Unsupported);
}

} // namespace
} // namespace varnock
