#include "platform/file_system.h"
#include "platform/trash.h"
#include "platform/windows/recycle_bin_records.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_path.h"
#include "scoped_link.h"
#include "temp_folder.h"
#include "windows_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>

namespace varnock {
namespace {

using testing::TempFolder;

std::string below(const std::string& folder, std::string_view name) {
    return *joinPath(folder, name);
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Under Wine the bin is the freedesktop.org trash of $XDG_DATA_HOME, looked at from Linux.
std::string hostTrash() {
    return environment("XDG_DATA_HOME").value_or("") + "/Trash";
}

// Wine's drive Z: is the Linux root.
std::string windowsPathOfHost(std::string hostPath) {
    for (char& c : hostPath) {
        if (c == '/')
            c = '\\';
    }
    return "Z:" + hostPath;
}

const TrashRecord* recordOf(const TrashListing& listing, const std::string& path) {
    for (const TrashRecord& record : listing.records) {
        if (samePathName(record.item.originalPath, path))
            return &record;
    }
    return nullptr;
}

class RecycleBinTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (runningUnderWine()) {
            ASSERT_TRUE(environment("XDG_DATA_HOME")) << "the tests keep Wine's bin apart";
        }
    }

    TempFolder m_folder;
    DesktopTrash m_bin;
};

TEST_F(RecycleBinTest, MovesAFileIntoTheBinWithARecordAndPutsItBack) {
    const std::string path = below(m_folder.path(), "a.jpg");
    ASSERT_TRUE(testing::writeWindowsFile(path, "picture"));
    const std::int64_t started = std::time(nullptr);
    const TrashResult result = m_bin.moveToTrash(path);
    ASSERT_TRUE(result.moved) << result.error;
    EXPECT_FALSE(entryExists(path));
    EXPECT_EQ(result.item.originalPath, path);
    EXPECT_EQ(testing::readWindowsFile(result.item.trashedPath), "picture");
    EXPECT_TRUE(entryExists(result.item.infoPath));
    if (runningUnderWine()) {
        const auto hostItem = testing::hostPathOf(result.item.trashedPath);
        ASSERT_TRUE(hostItem);
        EXPECT_EQ(hostItem->rfind(hostTrash() + "/files/", 0), 0u) << *hostItem;
        const std::string record = testing::readWindowsFile(result.item.infoPath);
        EXPECT_NE(record.find("Path=" + *testing::hostPathOf(m_folder.path())), std::string::npos)
            << record;
    }

    const TrashListing listing = m_bin.listRecords({ m_folder.path() });
    const TrashRecord* record = recordOf(listing, path);
    ASSERT_TRUE(record);
    EXPECT_TRUE(samePathName(record->item.trashedPath, result.item.trashedPath));
    EXPECT_GE(record->deletionTime, started - 2);
    EXPECT_LE(record->deletionTime, std::time(nullptr) + 2);
    // Windows names folders without regard to case; a folder beside this one holds nothing.
    std::string upperCase = m_folder.path();
    std::transform(upperCase.begin(), upperCase.end(), upperCase.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_TRUE(recordOf(m_bin.listRecords({ upperCase }), path));
    EXPECT_FALSE(recordOf(m_bin.listRecords({ m_folder.path() + "x" }), path));
    EXPECT_FALSE(recordOf(m_bin.listRecords({ TempFolder().path() }), path));

    const PutBackResult back = m_bin.putBack(result.item, {});
    EXPECT_EQ(back.outcome, PutBackOutcome::Restored) << back.error;
    EXPECT_EQ(testing::readWindowsFile(path), "picture");
    EXPECT_FALSE(entryExists(result.item.trashedPath));
    EXPECT_FALSE(entryExists(result.item.infoPath));
}

TEST_F(RecycleBinTest, TwoFilesOfOnePathAreTwoItemsAndNeitherGoesBackOverTheOther) {
    const std::string path = below(m_folder.path(), "same.jpg");
    ASSERT_TRUE(testing::writeWindowsFile(path, "first"));
    const TrashResult first = m_bin.moveToTrash(path);
    ASSERT_TRUE(first.moved) << first.error;
    ASSERT_TRUE(testing::writeWindowsFile(path, "second"));
    const TrashResult second = m_bin.moveToTrash(path);
    ASSERT_TRUE(second.moved) << second.error;
    EXPECT_FALSE(samePathName(first.item.trashedPath, second.item.trashedPath));
    EXPECT_EQ(testing::readWindowsFile(first.item.trashedPath), "first");
    EXPECT_EQ(testing::readWindowsFile(second.item.trashedPath), "second");

    EXPECT_EQ(m_bin.putBack(second.item, {}).outcome, PutBackOutcome::Restored);
    const PutBackResult refused = m_bin.putBack(first.item, {});
    EXPECT_EQ(refused.outcome, PutBackOutcome::OriginalExists);
    EXPECT_EQ(testing::readWindowsFile(path), "second");
    EXPECT_EQ(testing::readWindowsFile(first.item.trashedPath), "first");
    EXPECT_TRUE(entryExists(first.item.infoPath));
}

TEST_F(RecycleBinTest, PutBackMakesMissingFoldersAgainAndMovesFoldersToo) {
    const std::string sub = below(m_folder.path(), "sub");
    const std::string empty = below(sub, "empty");
    ASSERT_TRUE(testing::makeWindowsFolders(empty));
    const std::string file = below(sub, "a.jpg");
    ASSERT_TRUE(testing::writeWindowsFile(file, "x"));
    const TrashResult folderMove = m_bin.moveToTrash(empty);
    ASSERT_TRUE(folderMove.moved) << folderMove.error;
    EXPECT_TRUE(isDirectory(folderMove.item.trashedPath));
    const TrashResult fileMove = m_bin.moveToTrash(file);
    ASSERT_TRUE(fileMove.moved) << fileMove.error;
    ASSERT_TRUE(RemoveDirectoryW(win32Path(sub)->c_str()));

    EXPECT_EQ(m_bin.putBack(fileMove.item, {}).outcome, PutBackOutcome::Restored);
    EXPECT_EQ(m_bin.putBack(folderMove.item, {}).outcome, PutBackOutcome::Restored);
    EXPECT_EQ(testing::readWindowsFile(file), "x");
    EXPECT_TRUE(isDirectory(empty));
}

TEST_F(RecycleBinTest, PutBackNeverGoesThroughALink) {
    const std::string real = below(m_folder.path(), "real");
    ASSERT_TRUE(testing::makeWindowsFolders(real));
    const std::string link = below(m_folder.path(), "link");
    const testing::ScopedLink made(real, link, testing::LinkKind::Folder);
    ASSERT_TRUE(entryExists(link)) << "the link was not made";
    const std::string path = below(m_folder.path(), "a.jpg");
    ASSERT_TRUE(testing::writeWindowsFile(path, "x"));
    TrashResult moved = m_bin.moveToTrash(path);
    ASSERT_TRUE(moved.moved) << moved.error;

    TrashedItem throughLink = moved.item;
    throughLink.originalPath = below(below(link, "deeper"), "a.jpg");
    const PutBackResult refused = m_bin.putBack(throughLink, m_folder.path());
    EXPECT_EQ(refused.outcome, PutBackOutcome::Failed);
    EXPECT_NE(refused.error.find("link"), std::string::npos) << refused.error;
    EXPECT_FALSE(entryExists(below(real, "deeper")));
    EXPECT_TRUE(entryExists(moved.item.trashedPath));
    EXPECT_EQ(m_bin.putBack(moved.item, {}).outcome, PutBackOutcome::Restored);
}

TEST_F(RecycleBinTest, APathTooLongForTheOlderShellStaysWhereItIs) {
    if (!runningUnderWine())
        GTEST_SKIP() << "IFileOperation takes long paths";
    std::string deep = m_folder.path();
    for (int level = 0; level < 10; ++level)
        deep = below(deep, std::string(30, static_cast<char>('a' + level)));
    const std::string path = below(deep, "long.jpg");
    ASSERT_TRUE(testing::writeWindowsFile(path, "kept"));
    // A dry run is told the same beforehand.
    const auto foreseen = m_bin.foreseenRefusal(path);
    ASSERT_TRUE(foreseen);
    const TrashResult result = m_bin.moveToTrash(path);
    EXPECT_FALSE(result.moved);
    EXPECT_EQ(result.error, *foreseen);
    EXPECT_EQ(testing::readWindowsFile(path), "kept");
    EXPECT_FALSE(m_bin.foreseenRefusal(below(m_folder.path(), "short.jpg")));
}

// Run by the next test in a process of its own, as Wine reads XDG_DATA_HOME once.
TEST(RecycleBinChild, DISABLED_MovesTheFileItIsGiven) {
    const auto path = environment("VARNOCK_TEST_FILE");
    const auto resultPath = environment("VARNOCK_TEST_RESULT");
    ASSERT_TRUE(path && resultPath);
    const TrashResult result = DesktopTrash().moveToTrash(*path);
    testing::writeWindowsFile(*resultPath, (result.moved ? "moved\n" : "kept\n") + result.error);
}

TEST(RecycleBinWithoutABin, RefusesAndKeepsTheFileWhereTheShellWouldDeleteForGood) {
    if (!runningUnderWine())
        GTEST_SKIP() << "Wine's bin is the one whose folder a test can take away";
    TempFolder folder;
    const std::string path = below(folder.path(), "a.jpg");
    const std::string resultPath = below(folder.path(), "result.txt");
    // A data folder that is a file leaves Wine's bin no place, and SHFileOperationW would then
    // delete the file for good and report success.
    const std::string notAFolder = below(folder.path(), "data");
    ASSERT_TRUE(testing::writeWindowsFile(path, "picture"));
    ASSERT_TRUE(testing::writeWindowsFile(notAFolder, "x"));
    ASSERT_TRUE(
        testing::runTestInChild("RecycleBinChild.DISABLED_MovesTheFileItIsGiven",
                                { { L"XDG_DATA_HOME", *fromWtf8(*testing::hostPathOf(notAFolder)) },
                                  { L"VARNOCK_TEST_FILE", *fromWtf8(path) },
                                  { L"VARNOCK_TEST_RESULT", *fromWtf8(resultPath) } }));
    const std::string result = testing::readWindowsFile(resultPath);
    EXPECT_EQ(result.rfind("kept\n", 0), 0u) << result;
    EXPECT_GT(result.size(), 5u) << "a reason is given";
    EXPECT_EQ(testing::readWindowsFile(path), "picture");
}

TEST_F(RecycleBinTest, ARecordWhoseItemIsGoneIsListedAsDamaged) {
    if (!runningUnderWine())
        GTEST_SKIP() << "the records of a Windows bin are the system's";
    const std::string info = windowsPathOfHost(hostTrash() + "/info");
    ASSERT_TRUE(testing::makeWindowsFolders(info));
    const std::string original = below(m_folder.path(), "gone.jpg");
    ASSERT_TRUE(testing::writeWindowsFile(below(info, "gone.jpg.trashinfo"),
                                          "[Trash Info]\nPath=" + *testing::hostPathOf(original) +
                                              "\nDeletionDate=2026-01-02T03:04:05\n"));
    const TrashListing listing = m_bin.listRecords({ m_folder.path() });
    EXPECT_FALSE(recordOf(listing, original));
    const auto damaged = std::find_if(
        listing.damaged.begin(), listing.damaged.end(), [&](const DamagedTrashRecord& record) {
            return record.originalPath && samePathName(*record.originalPath, original);
        });
    EXPECT_NE(damaged, listing.damaged.end());
    DeleteFileW(win32Path(below(info, "gone.jpg.trashinfo"))->c_str());
}

std::string windowsRecord(std::uint64_t version, const std::wstring& path, bool withLength) {
    std::string bytes(24, '\0');
    const std::uint64_t size = 1234;
    const std::uint64_t deleted = 116'444'736'000'000'000ull + 10'000'000ull * 1'700'000'000ull;
    std::memcpy(bytes.data(), &version, 8);
    std::memcpy(bytes.data() + 8, &size, 8);
    std::memcpy(bytes.data() + 16, &deleted, 8);
    std::wstring stored = path + L'\0';
    if (withLength) {
        const auto units = static_cast<std::uint32_t>(stored.size());
        bytes.append(reinterpret_cast<const char*>(&units), 4);
    } else {
        stored.resize(260, L'\0');
    }
    bytes.append(reinterpret_cast<const char*>(stored.data()), stored.size() * 2);
    return bytes;
}

TEST(WindowsBinRecord, ReadsBothVersionsAndRefusesWhatIsCutShort) {
    const std::wstring path = L"C:\\photos\\\u5199\u771f.jpg";
    for (const std::string& bytes :
         { windowsRecord(2, path, true), windowsRecord(1, path, false) }) {
        const auto found = parseWindowsBinRecord(bytes);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->record.item.originalPath, toWtf8(path));
        EXPECT_EQ(found->record.deletionTime, 1'700'000'000);
        EXPECT_EQ(found->size, 1234u);
    }
    const std::string whole = windowsRecord(2, path, true);
    for (const std::string& bytes : { whole.substr(0, 20), whole.substr(0, whole.size() - 4),
                                      windowsRecord(3, path, true), windowsRecord(2, L"", true) })
        EXPECT_FALSE(parseWindowsBinRecord(bytes));
}

} // namespace
} // namespace varnock
