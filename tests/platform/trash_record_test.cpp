#include "platform/freedesktop/trash_record.h"
#include "temp_folder.h"
#include "trash_info.h"

#include <ctime>
#include <gtest/gtest.h>

namespace varnock {
namespace {

// std::tm counts years from 1900 and months from 0. With tm_isdst at -1, mktime itself decides
// whether summer time applied.
std::int64_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

TEST(DeletionDate, ReadsLocalTimeAndRefusesEverythingElse) {
    EXPECT_EQ(parseDeletionDate("2024-02-29T23:59:07"), localSeconds(2024, 2, 29, 23, 59, 7));
    EXPECT_EQ(parseDeletionDate("1999-01-01T00:00:00"), localSeconds(1999, 1, 1, 0, 0, 0));
    for (const char* bad : { "", "2024-02-29", "2024-02-29 23:59:07", "2024-02-29T23:59:07Z",
                             "2024-13-01T00:00:00", "2024-00-01T00:00:00", "2024-01-01T24:00:00",
                             "2024-1-01T00:00:000", "2024-01-01T00:00:+1", "２０２４-01-01T00:00",
                             "2026-02-30T00:00:00", "2025-02-29T12:00:00", "2024-04-31T00:00:00" })
        EXPECT_FALSE(parseDeletionDate(bad)) << bad;
}

// A row can have a path and still not be complete, as when only the date is missing or bad.
struct InfoCase {
    const char* label;
    std::string text;
    std::optional<std::string> path; // expected original path, base "/mnt/disk"
    bool complete;
};

// googletest finds this by its name and prints the label in place of the raw text, which may hold
// bytes that are not UTF-8.
void PrintTo(const InfoCase& row, std::ostream* out) {
    *out << row.label;
}

class TrashInfoText : public ::testing::TestWithParam<InfoCase> {};

TEST_P(TrashInfoText, GivesThePathAndDateOrSaysWhatIsWrong) {
    const InfoCase& row = GetParam();
    const TrashInfo info = parseTrashInfo(row.text, "/mnt/disk");
    EXPECT_EQ(info.originalPath, row.path);
    EXPECT_EQ(info.problem.empty(), row.complete) << info.problem;
    if (row.complete) {
        EXPECT_EQ(info.deletionTime, localSeconds(2024, 5, 6, 7, 8, 9));
    }
}

const std::string DATE = "DeletionDate=2024-05-06T07:08:09\n";

// Only the Path inside [Trash Info] counts, and a second one there leaves the path unknown. An
// escaped climb, %2E%2E, is refused just as a plain one is, and so is an escaped NUL. Carriage
// returns at line ends and spaces around the equals sign do not become part of the path.
INSTANTIATE_TEST_SUITE_P(
    Records, TrashInfoText,
    ::testing::Values(
        InfoCase { "Absolute", "[Trash Info]\nPath=/home/u/a.jpg\n" + DATE, "/home/u/a.jpg", true },
        InfoCase { "RelativeToTheTopDirectory", "[Trash Info]\nPath=photos/a.jpg\n" + DATE,
                   "/mnt/disk/photos/a.jpg", true },
        InfoCase { "SpacePercentNewlineNotUtf8",
                   "[Trash Info]\nPath=/p/a%20b%25c%0Ad%FF%E5%86%99.jpg\n" + DATE,
                   "/p/a b%c\nd\xff\xe5\x86\x99.jpg", true },
        InfoCase {
            "RawUtf8AndCommentsAndOtherGroups",
            "# written by hand\n[Other]\nPath=/wrong\n\n[Trash Info]\r\nPath = /p/写真.jpg\r\n" +
                DATE + "[Later]\nPath=/wrong\n",
            "/p/写真.jpg", true },
        InfoCase { "Empty", "", std::nullopt, false },
        InfoCase { "NoGroup", "Path=/p/a.jpg\n" + DATE, std::nullopt, false },
        InfoCase { "NoPath", "[Trash Info]\n" + DATE, std::nullopt, false },
        InfoCase { "EmptyPath", "[Trash Info]\nPath=\n" + DATE, std::nullopt, false },
        InfoCase { "NoDate", "[Trash Info]\nPath=/p/a.jpg\n", "/p/a.jpg", false },
        InfoCase { "BadDate", "[Trash Info]\nPath=/p/a.jpg\nDeletionDate=yesterday\n", "/p/a.jpg",
                   false },
        InfoCase { "MalformedEscape", "[Trash Info]\nPath=/p/a%G0.jpg\n" + DATE, std::nullopt,
                   false },
        InfoCase { "CutEscape", "[Trash Info]\nPath=/p/a%2\n" + DATE, std::nullopt, false },
        InfoCase { "EscapedNul", "[Trash Info]\nPath=/p/a%00.jpg\n" + DATE, std::nullopt, false },
        InfoCase { "ClimbsOut", "[Trash Info]\nPath=../etc/passwd\n" + DATE, std::nullopt, false },
        InfoCase { "EscapedClimb", "[Trash Info]\nPath=/p/%2E%2E/x\n" + DATE, std::nullopt, false },
        InfoCase { "PathTwice", "[Trash Info]\nPath=/p/a.jpg\nPath=/q/a.jpg\n" + DATE, std::nullopt,
                   false }),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TrashListing, ListsGoodRecordsAndReportsDamagedOnes) {
    const testing::TempFolder folder;
    const std::string trash = folder.makeFolder("Trash");
    const std::string good = "/p/a b%\n\xff.jpg";
    testing::addToTrash(trash, "good", testing::trashInfoText(good, "2024-05-06T07:08:09"), "x");
    testing::addToTrash(trash, "undated", "[Trash Info]\nPath=/p/undated.jpg\n", "x");
    testing::addToTrash(trash, "garbage", "\x89PNG", "x");
    testing::addToTrash(trash, "orphan", testing::trashInfoText("/p/o.jpg", "2024-05-06T07:08:09"),
                        "x");
    // Leaves a sound record whose file is gone.
    std::remove((trash + "/files/orphan").c_str());
    // Neither of these two may turn up in the results: the first lacks the .trashinfo ending, the
    // second is a trashed file without a record.
    folder.writeFile("Trash/info/stray.txt", "not a record");
    folder.writeFile("Trash/files/unrecorded", "x");

    const TrashListing listing = listTrashRecords({ { trash, folder.path() } });
    ASSERT_EQ(listing.records.size(), 1u);
    EXPECT_EQ(listing.records[0].item.originalPath, good);
    EXPECT_EQ(listing.records[0].item.trashedPath, trash + "/files/good");
    EXPECT_EQ(listing.records[0].item.infoPath, trash + "/info/good.trashinfo");
    EXPECT_EQ(listing.records[0].deletionTime, localSeconds(2024, 5, 6, 7, 8, 9));

    // A map, so that the order in which the listing reports them does not matter.
    std::map<std::string, std::optional<std::string>> damaged;
    for (const DamagedTrashRecord& record : listing.damaged) {
        EXPECT_FALSE(record.reason.empty());
        damaged[record.infoPath] = record.originalPath;
    }
    EXPECT_EQ(damaged, (std::map<std::string, std::optional<std::string>> {
                           { trash + "/info/garbage.trashinfo", std::nullopt },
                           { trash + "/info/orphan.trashinfo", "/p/o.jpg" },
                           { trash + "/info/undated.trashinfo", "/p/undated.jpg" } }));
}

TEST(TrashListing, ReportsARecordTooLargeToBeOne) {
    const testing::TempFolder folder;
    const std::string trash = folder.makeFolder("Trash");
    // The record in front has the same form as a good one; the mebibyte of # behind it is what
    // makes it damaged.
    testing::addToTrash(
        trash, "huge",
        testing::trashInfoText("/p/a.jpg", "2024-05-06T07:08:09") + std::string(1 << 20, '#'), "x");
    const TrashListing listing = listTrashRecords({ { trash, folder.path() } });
    EXPECT_TRUE(listing.records.empty());
    ASSERT_EQ(listing.damaged.size(), 1u);
}

} // namespace
} // namespace varnock
