#include "platform/file_system.h"
#include "platform/folder_walk.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_path.h"
#include "scoped_link.h"
#include "temp_folder.h"
#include "windows_files.h"

#include <gtest/gtest.h>

namespace varnock {
namespace {

using testing::TempFolder;

std::string below(const std::string& folder, std::string_view name) {
    return *joinPath(folder, name);
}

using testing::entryNames;

TEST(WindowsPaths, GoToTheCallsAbsoluteAndWithTheLongPrefix) {
    const std::pair<std::string, std::wstring> cases[] = {
        { "C:\\photos\\a.jpg", L"\\\\?\\C:\\photos\\a.jpg" },
        { "C:/photos/a.jpg", L"\\\\?\\C:\\photos\\a.jpg" },
        { "C:\\photos\\old\\..\\a.jpg", L"\\\\?\\C:\\photos\\a.jpg" },
        // A device name is a plain file name once the prefix is there.
        { "C:\\photos\\CON.jpg", L"\\\\?\\C:\\photos\\CON.jpg" },
        { "\\\\server\\share\\a.jpg", L"\\\\?\\UNC\\server\\share\\a.jpg" },
        { "\\\\?\\C:\\photos\\a.jpg", L"\\\\?\\C:\\photos\\a.jpg" },
        { "C:\\photos\\\\a.jpg\\", L"\\\\?\\C:\\photos\\a.jpg" },
        { "C:\\..\\a.jpg", L"\\\\?\\C:\\a.jpg" },
        { "\\\\server\\share\\..\\a.jpg", L"\\\\?\\UNC\\server\\share\\a.jpg" },
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(win32Path(path), expected) << path;
    EXPECT_FALSE(win32Path("C:\\\xff.jpg"));
    // Relative paths start from the current folder.
    const auto here = win32Path(".");
    ASSERT_TRUE(here);
    EXPECT_EQ(win32Path("a.jpg"), *here + L"\\a.jpg");
    EXPECT_EQ(win32Path(toWtf8(here->substr(4, 2)) + "sub\\..\\a.jpg"), *here + L"\\a.jpg");
    EXPECT_EQ(withoutLongPrefix(L"\\\\?\\UNC\\server\\share\\a"), L"\\\\server\\share\\a");
    EXPECT_EQ(withoutLongPrefix(L"\\\\?\\C:\\a"), L"C:\\a");
}

TEST(WindowsPaths, JoinAndParentKeepTheRoot) {
    const std::pair<std::string, std::string> parents[] = {
        { "C:\\photos\\a.jpg", "C:\\photos" },
        { "C:\\photos\\", "C:\\" },
        { "C:\\photos", "C:\\" },
        { "C:\\", "C:\\" },
        { "C:/photos/a.jpg", "C:/photos" },
        { "\\\\server\\share\\a.jpg", "\\\\server\\share\\" },
        { "\\\\server\\share\\", "\\\\server\\share\\" },
        { "\\\\?\\C:\\photos\\a.jpg", "\\\\?\\C:\\photos" },
        { "\\\\?\\C:\\a", "\\\\?\\C:\\" },
        { "a.jpg", "a.jpg" },
    };
    for (const auto& [path, parent] : parents)
        EXPECT_EQ(parentFolder(path), parent) << path;
    EXPECT_EQ(joinPath("C:\\photos", "a.jpg"), "C:\\photos\\a.jpg");
    EXPECT_EQ(joinPath("C:\\", "a.jpg"), "C:\\a.jpg");
    EXPECT_EQ(joinPath("C:/photos/", "a.jpg"), "C:/photos/a.jpg");
    EXPECT_EQ(joinPath("", "a.jpg"), "a.jpg");
    // Far beyond 260 units is fine; beyond what the wide calls take is refused, never cut.
    EXPECT_TRUE(joinPath("C:\\" + std::string(5000, 'a'), "b.jpg"));
    EXPECT_FALSE(joinPath("C:\\" + std::string(32'760, 'a'), "b.jpg"));
}

TEST(WindowsFileSystem, ListsAndStampsAFileFarBeyond260Characters) {
    TempFolder folder;
    std::string deep = folder.path();
    for (int level = 0; level < 16; ++level)
        deep = below(deep, std::string(30, static_cast<char>('a' + level)));
    const std::string file = below(deep, "long.jpg");
    ASSERT_GT(file.size(), 500u);
    ASSERT_TRUE(testing::writeWindowsFile(file, "12345"));
    const auto entries = listDirectory(deep, EntryTimes::Read);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].name, "long.jpg");
    EXPECT_TRUE((*entries)[0].lastWriteTime.isSet());
    const auto stamp = statPath(file);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->size, 5u);
    EXPECT_TRUE(isExistingNonDirectory(file));
    EXPECT_TRUE(isDirectory(deep));
    EXPECT_FALSE(isDirectoryEmpty(deep));
    // To the 100 ns that Windows keeps.
    const FileTime time { FileTime::fromSeconds(1'600'000'000).ticks + 1'234'567 };
    EXPECT_EQ(setLastWriteTime(deep, time), SetTimeResult::Done);
    EXPECT_EQ(readFolderTimes(deep)->lastWriteTime, time);
}

TEST(WindowsFileSystem, NamesOutsideAnyCodePageComeBackAsTheyWere) {
    TempFolder folder;
    const std::vector<std::string> names = {
        "\xc3\xa9t\xc3\xa9.jpg",                // French
        "\xe5\x86\x99\xe7\x9c\x9f.JPG",         // Japanese
        "\xd1\x84\xd0\xbe\xd1\x82\xd0\xbe.Jpg", // Russian, outside code page 932's kana
        "\xf0\x9f\x98\x80.jpg",                 // beyond the Basic Multilingual Plane
    };
    for (const std::string& name : names)
        ASSERT_TRUE(testing::writeWindowsFile(below(folder.path(), name), name)) << name;
    auto expected = names;
    std::sort(expected.begin(), expected.end(), nameLess);
    EXPECT_EQ(entryNames(folder.path()), expected);
    for (const std::string& name : names)
        EXPECT_EQ(testing::readWindowsFile(below(folder.path(), name)), name) << name;
}

TEST(WindowsFileSystem, ALoneSurrogateInANameRoundTrips) {
    TempFolder folder;
    const std::string name = "a\xed\xa0\x80.jpg";
    if (!testing::writeWindowsFile(below(folder.path(), name), "x")) {
        ASSERT_TRUE(runningUnderWine()) << "Windows takes any UTF-16 units in a name";
        GTEST_SKIP() << "Wine cannot give a lone surrogate a Linux name";
    }
    EXPECT_EQ(entryNames(folder.path()), std::vector<std::string> { name });
    EXPECT_TRUE(statPath(below(folder.path(), name)));
}

TEST(WindowsFileSystem, ListsEveryCaseOfJpgByItsOwnNameInAStableOrder) {
    TempFolder folder;
    // "*.jpg" given to Windows would also match d.jpgx (and a.jpeg by its short name).
    const std::vector<std::string> expected = { "a.JPG", "b.jpg", "c.Jpg", "d.jpgx", "e.jpeg" };
    for (auto it = expected.rbegin(); it != expected.rend(); ++it)
        ASSERT_TRUE(testing::writeWindowsFile(below(folder.path(), *it), "x"));
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(entryNames(folder.path()), expected);
}

TEST(WindowsFileSystem, TwoPathsToOneFileHaveOneIdentity) {
    TempFolder folder;
    const std::string file = below(folder.path(), "a.jpg");
    const std::string copy = below(folder.path(), "copy.jpg");
    const std::string hardLink = below(folder.path(), "hard.jpg");
    ASSERT_TRUE(testing::writeWindowsFile(file, "same"));
    ASSERT_TRUE(testing::writeWindowsFile(copy, "same"));
    ASSERT_TRUE(CreateHardLinkW(win32Path(hardLink)->c_str(), win32Path(file)->c_str(), nullptr));
    const auto identity = statPath(file)->identity;
    for (const std::string& spelling :
         { below(folder.path(), "A.JPG"), folder.path() + "\\.\\a.jpg",
           folder.path() + "/sub/../a.jpg", hardLink }) {
        const auto stamp = statPath(spelling);
        ASSERT_TRUE(stamp) << spelling;
        EXPECT_EQ(stamp->identity, identity) << spelling;
    }
    EXPECT_NE(statPath(copy)->identity, identity);
}

TEST(WindowsFileSystem, AFolderLinkIsAnEntryTheWalkNeverEnters) {
    TempFolder folder;
    const std::string target = below(folder.path(), "real");
    ASSERT_TRUE(testing::writeWindowsFile(below(target, "a.jpg"), "x"));
    const std::string chosen = below(folder.path(), "chosen");
    ASSERT_TRUE(testing::makeWindowsFolders(chosen));
    const std::string link = below(chosen, "link");
    const testing::ScopedLink made(target, link, testing::LinkKind::Folder);
    ASSERT_TRUE(entryExists(link)) << "the link was not made";
    const auto entries = listDirectory(chosen, EntryTimes::Read);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_TRUE((*entries)[0].isLink);
    EXPECT_TRUE((*entries)[0].isDirectory);

    struct Visitor final : FolderVisitor {
        Result<std::vector<DirectoryEntry>> listFolder(const FolderHandle& handle,
                                                       const std::string&) override {
            return handle.list(EntryTimes::Skip);
        }
        void enterFolder(const std::string& folder) override { entered.push_back(folder); }
        void visitFile(const DirectoryEntry& entry) override { files.push_back(entry.name); }
        void leaveFolder(const WalkedFolder&, const std::vector<DirectoryEntry>&) override {}
        std::vector<std::string> entered;
        std::vector<std::string> files;
    } visitor;
    const std::atomic<bool> stop { false };
    const NotFollowed notFollowed =
        walkFolderTree(systemFileSystem(), chosen, OtherFileSystems::Enter, stop, visitor);
    EXPECT_EQ(notFollowed.links, 1);
    EXPECT_EQ(visitor.entered, std::vector<std::string> { chosen });
    EXPECT_TRUE(visitor.files.empty());

    // A chosen folder that is itself a link is the user's choice, and is walked.
    Visitor throughLink;
    walkFolderTree(systemFileSystem(), link, OtherFileSystems::Enter, stop, throughLink);
    EXPECT_EQ(throughLink.files, std::vector<std::string> { "a.jpg" });
}

TEST(WindowsFileSystem, SetsFolderTimesAndSaysWhereCreationTimesCannotBeSet) {
    TempFolder folder;
    const std::string sub = below(folder.path(), "sub");
    ASSERT_TRUE(testing::makeWindowsFolders(sub));
    const FileTime written { FileTime::fromSeconds(1'500'000'000).ticks + 1 };
    EXPECT_EQ(setLastWriteTime(sub, written), SetTimeResult::Done);
    EXPECT_EQ(readFolderTimes(sub)->lastWriteTime, written);

    const FileTime created = FileTime::fromSeconds(1'400'000'000);
    const auto before = readFolderTimes(sub)->creationTime;
    const SetTimeResult result = setCreationTime(sub, created).result;
    const auto after = readFolderTimes(sub)->creationTime;
    if (runningUnderWine()) {
        // Wine answers TRUE and keeps the time Linux gave the folder.
        EXPECT_FALSE(canSetCreationTime());
        EXPECT_EQ(result, SetTimeResult::Unsupported);
        EXPECT_EQ(after, before);
    } else {
        EXPECT_TRUE(canSetCreationTime());
        EXPECT_EQ(result, SetTimeResult::Done);
        EXPECT_EQ(after, created);
    }
    const SetTimeOutcome missing = setLastWriteTime(below(folder.path(), "missing"), written);
    EXPECT_EQ(missing, SetTimeResult::Failed);
    EXPECT_FALSE(missing.reason.empty());
}

} // namespace
} // namespace varnock
