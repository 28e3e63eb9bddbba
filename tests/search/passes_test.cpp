#include "fake_decoder.h"
#include "file_times.h"
#include "platform/file_system.h"
#include "recording_window.h"
#include "scoped_link.h"
#include "search/counters_text.h"
#include "search/policies.h"
#include "search/search_passes.h"
#include "search_harness.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace varnock {
namespace {

using testing::Colour;
using testing::flatPicture;

class PassTest : public ::testing::Test, protected testing::SearchHarness {
protected:
    // The catalogues take the addresses of stop and context, so they must not outlive the fixture.
    ImageCatalog catalogA = makeCatalog(ListId::A);
    ImageCatalog catalogB = makeCatalog(ListId::B);

    PassTest() {
        // The trash, as far as the search can tell: the file is gone afterwards.
        window.recycler = removeFile;
    }

    // A catalogue made here is empty but still shares the fixture's context. Replacing the
    // catalogue therefore does not forget the files removed so far; a test that wants a new job
    // has to clear that record as well.
    ImageCatalog makeCatalog(ListId list) {
        ImageCatalog catalog;
        catalog.stopFlag = &stop;
        catalog.list = list;
        catalog.context = &context;
        return catalog;
    }

    // A file whose pixels the fake decoder knows, with a given last-write time (seconds).
    std::string picture(const std::string& relative, std::int64_t time,
                        testing::PixelFunction pixels = flatPicture({ 50, 60, 70 }), int width = 64,
                        int height = 48) {
        // The file on disk carries just a header with the picture's size, while the pixels come
        // from the fake decoder, which looks them up by this path.
        const std::string path = temp.writeFile(relative, testing::headerOnlyJpeg(width, height));
        decoder.setPicture(path, width, height, std::move(pixels));
        // The time is set last because writing the file gives it the current time.
        setTime(path, time);
        return path;
    }

    static void setTime(const std::string& path, std::int64_t seconds, long nanoseconds = 0) {
        ASSERT_TRUE(testing::setModifiedTime(path, seconds, nanoseconds));
    }

    // The true marks the row as ticked. Rows are appended, so ticking one folder twice lists it
    // twice.
    void tick(ListId list, const std::string& folder) {
        window.rowTable[list].push_back({ folder, true });
    }

    // The list decides three things that must agree: the catalogue, the result line and the pass
    // number, which is 1 for A and 2 for B. With InsidePolicy::None the pass just loads the
    // catalogue, which is how tests prepare runCross.
    void runWithin(ListId list, InsidePolicy policy) {
        ImageCatalog& catalog = list == ListId::A ? catalogA : catalogB;
        const ResultLine line = list == ListId::A ? ResultLine::PassA : ResultLine::PassB;
        progress.passNumber = list == ListId::A ? 1 : 2;
        runWithinListPass(catalog, { line, policy, {}, squaredDistanceLimit(Tolerance::Within32) },
                          progress);
    }

    // Both catalogues must have been filled by runWithin first, even for a list that turns out
    // empty.
    void runCross(BetweenPolicy policy) {
        progress.passNumber = 3;
        runCrossListPass(
            catalogA, catalogB,
            { ResultLine::CrossPass, {}, policy, squaredDistanceLimit(Tolerance::Within32) },
            progress);
    }

    static bool exists(const std::string& path) { return entryExists(path); }

    static bool removeFile(const std::string& path) {
        std::error_code error;
        return std::filesystem::remove(path, error);
    }
};

// The recycled names are in the order of deletion, because the test compares the whole vector and
// not just its contents.
struct SurvivorCase {
    const char* name;
    InsidePolicy policy;
    std::vector<std::string> recycled; // by file name
};

class ThreeSimilarFiles : public PassTest, public ::testing::WithParamInterface<SurvivorCase> {};

TEST_P(ThreeSimilarFiles, LeaveExactlyOneByPolicy) {
    // Scan order a, b, c; b is the oldest, c the newest.
    const std::string folder = temp.makeFolder("F");
    picture("F/a.jpg", 2000);
    picture("F/b.jpg", 1000);
    picture("F/c.jpg", 3000);
    tick(ListId::A, folder);
    runWithin(ListId::A, GetParam().policy);
    std::vector<std::string> expected;
    for (const auto& name : GetParam().recycled)
        expected.push_back(temp.file("F/" + name));
    EXPECT_EQ(window.recycledPaths(), expected);
    EXPECT_EQ(progress.deletedCount, 2);
    // The pair of the two recycled files still passes the sample test.
    EXPECT_EQ(progress.hitCount, 3);
    EXPECT_EQ(window.resultLine(ResultLine::PassA),
              "１．ロード=3 カウント=2 ヒットテスト=3 削除=2 失敗=0");
}

// Equal keys sort to order c, b, a (2, 1, 0), so the pairs run (c, b), (c, a), (b, a).
INSTANTIATE_TEST_SUITE_P(
    Policies, ThreeSimilarFiles,
    ::testing::Values(
        SurvivorCase { "DeleteNewer", InsidePolicy::DeleteNewer, { "c.jpg", "a.jpg" } },
        SurvivorCase { "DeleteOlder", InsidePolicy::DeleteOlder, { "b.jpg", "a.jpg" } }),
    [](const auto& info) { return std::string(info.param.name); });

// Two encodes of one picture, of one size in pixels and of the given byte sizes.
struct SmallerCase {
    const char* name;
    std::size_t olderBytes;
    std::size_t newerBytes;
    bool olderGoes;
    DecidedBy by;
};

class SmallerFileGoes : public PassTest, public ::testing::WithParamInterface<SmallerCase> {
protected:
    // The fake decoder reads no more than the header; the bytes after it only make the size.
    std::string encode(const std::string& relative, std::int64_t time, std::size_t bytes) {
        const std::string path = picture(relative, time);
        std::string content = testing::headerOnlyJpeg(64, 48);
        content.resize(bytes, '\0');
        temp.writeFile(relative, content);
        setTime(path, time);
        return path;
    }
};

TEST_P(SmallerFileGoes, InsideAList) {
    const SmallerCase& test = GetParam();
    // The newer file is met first, so neither the catalogue's order nor the time rule alone
    // gives the expected loser.
    const std::string newer = encode("F/a.jpg", 2000, test.newerBytes);
    const std::string older = encode("F/b.jpg", 1000, test.olderBytes);
    tick(ListId::A, temp.file("F"));
    runWithin(ListId::A, InsidePolicy::DeleteSmaller);
    ASSERT_EQ(window.recycled().size(), 1u);
    const RecycleRequest moved = window.recycled().front();
    EXPECT_EQ(moved.path, test.olderGoes ? older : newer);
    EXPECT_EQ(moved.keptPath, test.olderGoes ? newer : older);
    EXPECT_EQ(moved.decidedBy, test.by);
    EXPECT_EQ(moved.size, test.olderGoes ? test.olderBytes : test.newerBytes);
    // A pass that moved files by size refreshes its folders' dates as the others do.
    EXPECT_EQ(window.texts("refresh"), std::vector<std::string> { "A" });
}

TEST_P(SmallerFileGoes, BetweenTheLists) {
    // List A holds the older file here; equal sizes send B's copy.
    const SmallerCase& test = GetParam();
    const std::string older = encode("A/a.jpg", 1000, test.olderBytes);
    const std::string newer = encode("B/b.jpg", 2000, test.newerBytes);
    tick(ListId::A, temp.file("A"));
    tick(ListId::B, temp.file("B"));
    runWithin(ListId::A, InsidePolicy::None);
    runWithin(ListId::B, InsidePolicy::None);
    runCross(BetweenPolicy::DeleteSmaller);
    const bool sizesDiffer = test.olderBytes != test.newerBytes;
    ASSERT_EQ(window.recycled().size(), 1u);
    const RecycleRequest moved = window.recycled().front();
    EXPECT_EQ(moved.path, sizesDiffer && test.olderGoes ? older : newer);
    EXPECT_EQ(moved.decidedBy, sizesDiffer ? DecidedBy::Smaller : DecidedBy::B);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallerFileGoes,
    ::testing::Values(
        // The usual case: a lossy re-encode, newer than the original and smaller.
        SmallerCase { "NewerReencodeGoes", 9000, 4000, false, DecidedBy::Smaller },
        SmallerCase { "SmallerOriginalGoes", 4000, 9000, true, DecidedBy::Smaller },
        SmallerCase { "OneByteDecides", 4001, 4000, false, DecidedBy::Smaller },
        // Byte copies: the older one goes, as under the default policy.
        SmallerCase { "EqualSizesGoByTime", 4000, 4000, true, DecidedBy::Older }),
    [](const auto& info) { return std::string(info.param.name); });

// On a tie the higher index counts as the newer file: DeleteNewer takes b, at index 1, and
// DeleteOlder takes a, at index 0.
TEST_F(PassTest, EqualTimesAreOrderedByCatalogueIndex) {
    const std::string folder = temp.makeFolder("F");
    const std::string first = picture("F/a.jpg", 1000);
    const std::string second = picture("F/b.jpg", 1000);
    tick(ListId::A, folder);
    runWithin(ListId::A, InsidePolicy::DeleteNewer);
    EXPECT_EQ(window.recycledPaths(), std::vector<std::string> { second });
    ASSERT_TRUE(exists(first));

    // The first run unlinked b, so it is written again with the same time to restore the tie.
    picture("F/b.jpg", 1000);
    catalogA = makeCatalog(ListId::A);
    context.removedFiles.clear(); // a new job
    runWithin(ListId::A, InsidePolicy::DeleteOlder);
    EXPECT_TRUE(exists(second));
    EXPECT_FALSE(exists(first));
}

// Times are told apart to 100 ns, as on Windows: within one such tick they tie, and the catalogue
// index decides, however the nanoseconds differ.
TEST_F(PassTest, TimesWithinOneTickTieAndAreOrderedByCatalogueIndex) {
    struct Case {
        long firstNanoseconds;
        long secondNanoseconds;
        const char* recycled; // by DeleteNewer
    };
    for (const Case row : { Case { 90, 10, "b.jpg" }, Case { 199, 100, "b.jpg" },
                            Case { 110, 90, "a.jpg" }, Case { 10, 100, "b.jpg" } }) {
        const std::string folder = temp.makeFolder("F");
        const std::string first = picture("F/a.jpg", 1000);
        const std::string second = picture("F/b.jpg", 1000);
        setTime(first, 1000, row.firstNanoseconds);
        setTime(second, 1000, row.secondNanoseconds);
        window.rowTable[ListId::A].clear();
        tick(ListId::A, folder);
        catalogA = makeCatalog(ListId::A);
        context.removedFiles.clear(); // a new job
        const std::size_t before = window.recycledPaths().size();
        runWithin(ListId::A, InsidePolicy::DeleteNewer);
        const auto recycled = window.recycledPaths();
        ASSERT_EQ(recycled.size(), before + 1) << row.firstNanoseconds;
        EXPECT_EQ(recycled.back(), temp.file(std::string("F/") + row.recycled))
            << row.firstNanoseconds;
    }
}

// Two ways to have nothing to load: a folder with a picture that is not ticked, and a ticked path
// that does not exist. Both end in an ordinary result line of zeros.
TEST_F(PassTest, NoTickedFolderGivesZerosAndNoRefresh) {
    const std::string folder = temp.makeFolder("F");
    picture("F/a.jpg", 1000);
    window.rowTable[ListId::A].push_back({ folder, false });
    window.rowTable[ListId::A].push_back({ temp.file("missing"), true });
    runWithin(ListId::A, InsidePolicy::DeleteOlder);
    const auto status = window.texts("status");
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0], "１．ロード ");
    EXPECT_EQ(status[1], "１．ロード=0 カウント=0 ヒットテスト=0 削除=0 失敗=0");
    EXPECT_TRUE(window.resultLine(ResultLine::PassA).ends_with("失敗=0"));
    EXPECT_TRUE(window.texts("refresh").empty());
    const auto results = window.texts("result");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].ends_with(" 開始"));
    // The start time differs from run to run, so the length in bytes is compared with a sample of
    // the same form.
    EXPECT_EQ(results[0].size(), std::string("2026/12/22 05:00:00 開始").size());
}

TEST_F(PassTest, PolicyNoneOnlyBuildsTheCatalogue) {
    const std::string folder = temp.makeFolder("F");
    picture("F/a.jpg", 1000);
    picture("F/b.jpg", 1000);
    tick(ListId::A, folder);
    runWithin(ListId::A, InsidePolicy::None);
    // The catalogue is still put in order, as the pass between the lists needs it.
    EXPECT_EQ(catalogA.order.size(), 2u);
    EXPECT_EQ(window.resultLine(ResultLine::PassA),
              "１．ロード=2 カウント=0 ヒットテスト=0 削除=0 失敗=0");
    // The trailing space matters: it matches the text that announces the walk but not the "カウント=0"
    // of the result line.
    for (const auto& text : window.texts("status"))
        EXPECT_EQ(text.find("カウント "), std::string::npos);
    EXPECT_TRUE(window.texts("refresh").empty());
    EXPECT_EQ(decoder.decodeCount(), 0);
}

// A list with one file goes through the walk although there is no pair, so the walk is announced
// and the list refreshed without any deletion. An empty list or the policy None gives neither.
TEST_F(PassTest, SingleFileIsCountedNotComparedAndRefreshed) {
    const std::string folder = temp.makeFolder("F");
    picture("F/a.jpg", 1000);
    tick(ListId::A, folder);
    runWithin(ListId::A, InsidePolicy::DeleteOlder);
    EXPECT_EQ(window.texts("status")[2], "１．カウント ");
    EXPECT_EQ(window.texts("refresh"), std::vector<std::string> { "A" });
    EXPECT_EQ(window.resultLine(ResultLine::PassA),
              "１．ロード=1 カウント=0 ヒットテスト=0 削除=0 失敗=0");
}

// The widths run from 10 to 14, so no two files share a size. The walk still takes its four steps,
// but no pair gets as far as needing pixels.
TEST_F(PassTest, DifferentSizesAreNeverDecoded) {
    const std::string folder = temp.makeFolder("F");
    for (int i = 0; i < 5; ++i)
        picture("F/" + std::to_string(i) + ".jpg", 1000, flatPicture({}), 10 + i, 10);
    tick(ListId::A, folder);
    runWithin(ListId::A, InsidePolicy::DeleteOlder);
    EXPECT_EQ(progress.comparedCount, 4);
    EXPECT_EQ(decoder.decodeCount(), 0);
}

TEST_F(PassTest, DeletionLineNamesTheFileAndTheKey) {
    const std::string folder = temp.makeFolder("F");
    picture("F/a.jpg", 1000);
    const std::string newer = picture("F/b.jpg", 2000);
    tick(ListId::A, folder);
    runWithin(ListId::A, InsidePolicy::DeleteNewer);
    const auto status = window.texts("status");
    EXPECT_NE(std::find(status.begin(), status.end(),
                        "１．ロード=2 カウント=1 ヒットテスト=1 (w=64 h=48) 削除=1 " + newer),
              status.end());
    const auto requests = window.recycled();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].keptPath, temp.file("F/a.jpg"));
    EXPECT_EQ(requests[0].passNumber, 1);
}

TEST_F(PassTest, RefusedTrashCountsAsFailedAndTheFileStays) {
    const std::string folder = temp.makeFolder("F");
    picture("F/a.jpg", 1000);
    const std::string newer = picture("F/b.jpg", 2000);
    tick(ListId::A, folder);
    // Replaces the fixture's recycler with one that refuses and leaves the file alone.
    window.recycler = [](const std::string&) { return false; };
    runWithin(ListId::A, InsidePolicy::DeleteNewer);
    EXPECT_TRUE(exists(newer));
    // A refused request counts under both 削除 and 失敗, so the failures are part of the deletions and
    // not an addition to them.
    EXPECT_EQ(window.resultLine(ResultLine::PassA),
              "１．ロード=2 カウント=1 ヒットテスト=1 削除=1 失敗=1");
}

TEST_F(PassTest, FileChangedAfterTheComparisonIsNotRecycled) {
    const std::string folder = temp.makeFolder("F");
    picture("F/a.jpg", 1000);
    const std::string newer = picture("F/b.jpg", 2000);
    tick(ListId::A, folder);
    // The pair is shown before the deletion is decided: the older file, which the policy picks,
    // grows right then (its time put back, so the choice stays).
    struct ChangingWindow : testing::RecordingWindow {
        testing::TempFolder* temp { nullptr };
        void pairFound() override {
            const std::string path = temp->file("F/a.jpg");
            temp->writeFile("F/a.jpg", testing::readWholeFile(path) + "x");
            setTime(path, 1000);
        }
    } changing;
    changing.rowTable = window.rowTable;
    changing.temp = &temp;
    context.events = &changing;
    context.trash = &changing;
    runWithin(ListId::A, InsidePolicy::DeleteOlder);
    EXPECT_TRUE(changing.recycled().empty());
    EXPECT_TRUE(exists(temp.file("F/a.jpg")));
    EXPECT_TRUE(exists(newer));
    EXPECT_EQ(changing.resultLine(ResultLine::PassA),
              "１．ロード=2 カウント=1 ヒットテスト=1 削除=1 失敗=1");
}

TEST_F(PassTest, StopDuringARunFinishesTheRunThenEndsTheWalk) {
    const std::string folder = temp.makeFolder("F");
    for (int i = 0; i < 4; ++i)
        picture("F/" + std::to_string(i) + ".jpg", 1000 + i);
    picture("F/other1.jpg", 1000, flatPicture({}), 80, 80);
    picture("F/other2.jpg", 1000, flatPicture({}), 80, 80);
    tick(ListId::A, folder);
    window.recycler = [this](const std::string& path) {
        stop = true;
        return removeFile(path);
    };
    runWithin(ListId::A, InsidePolicy::DeleteOlder);
    // The first position's run goes on to its end (all three of its pairs are tested), then the
    // walk stops before the next position.
    EXPECT_EQ(progress.hitCount, 3);
    EXPECT_EQ(progress.comparedCount, 1);
    EXPECT_EQ(window.texts("refresh"), std::vector<std::string> { "A" });
    EXPECT_TRUE(window.resultLine(ResultLine::PassA).starts_with("１．ロード=6 カウント=1"));
}

TEST_F(PassTest, TwoPathsToOneFileAreNeverAPair) {
    const std::string folder = temp.makeFolder("F");
    const std::string original = picture("F/a.jpg", 1000);
    const std::string link = temp.file("link");
    const testing::ScopedLink made(folder, link, testing::LinkKind::Folder);
    ASSERT_TRUE(isDirectory(link)) << "the link was not made";
    decoder.setPicture(temp.file("link/a.jpg"), 64, 48, flatPicture({ 50, 60, 70 }));
    std::error_code error;
    std::filesystem::create_hard_link(original, temp.file("F/hard.jpg"), error);
    ASSERT_FALSE(error) << error.message();
    decoder.setPicture(temp.file("F/hard.jpg"), 64, 48, flatPicture({ 50, 60, 70 }));
    // The folder, its link and the folder again: one file reached through four paths.
    tick(ListId::A, folder);
    tick(ListId::A, link);
    tick(ListId::A, folder);
    tick(ListId::B, link);
    tick(ListId::B, folder);
    runWithin(ListId::A, InsidePolicy::DeleteOlder);
    runWithin(ListId::B, InsidePolicy::DeleteNewer);
    runCross(BetweenPolicy::DeleteB);
    EXPECT_TRUE(window.recycled().empty());
    EXPECT_EQ(progress.hitCount, 0);
    EXPECT_TRUE(exists(original));
}

// The one file of A matches both files of B, so two hits are counted, but the second finds it
// already recycled and asks for nothing more. The count is 1 for A's single position, and the load
// figure adds both lists, 1 + 2.
TEST_F(PassTest, CrossPassDeleteADeletesOnceAtTheFirstMatch) {
    picture("A/a.jpg", 1000);
    picture("B/b1.jpg", 1000);
    picture("B/b2.jpg", 1000);
    tick(ListId::A, temp.file("A"));
    tick(ListId::B, temp.file("B"));
    runWithin(ListId::A, InsidePolicy::None);
    runWithin(ListId::B, InsidePolicy::None);
    runCross(BetweenPolicy::DeleteA);
    EXPECT_EQ(window.recycledPaths(), std::vector<std::string> { temp.file("A/a.jpg") });
    EXPECT_EQ(window.resultLine(ResultLine::CrossPass),
              "３．ロード=3 カウント=1 ヒットテスト=2 削除=1 失敗=0");
    // Both lists are refreshed although just A lost a file.
    EXPECT_EQ(window.texts("refresh"), (std::vector<std::string> { "A", "B" }));
}

// The mirror case: b.jpg matches a1 and a2, and the second match must not send it to the trash
// again.
TEST_F(PassTest, CrossPassDeleteBDeletesTheSharedCopyOnce) {
    picture("A/a1.jpg", 1000);
    picture("A/a2.jpg", 1000);
    picture("B/b.jpg", 1000);
    picture("B/small.jpg", 1000, flatPicture({}), 8, 8);
    tick(ListId::A, temp.file("A"));
    tick(ListId::B, temp.file("B"));
    runWithin(ListId::A, InsidePolicy::None);
    runWithin(ListId::B, InsidePolicy::None);
    runCross(BetweenPolicy::DeleteB);
    EXPECT_EQ(window.recycledPaths(), std::vector<std::string> { temp.file("B/b.jpg") });
    EXPECT_EQ(progress.deletedCount, 1);
    // Steps: B's smaller key passed, then each of A's two positions.
    EXPECT_EQ(progress.comparedCount, 3);
}

// Pass 1 recycles a1 as the older file. As a1 is still on disk and equal to b, the last pass would
// request it a second time if it went by the disk alone; the expected list has it once, followed
// by a2.
TEST_F(PassTest, FilesRecycledInEarlierPassesTakePartInNoLaterPair) {
    picture("A/a1.jpg", 1000);
    picture("A/a2.jpg", 2000);
    picture("B/b.jpg", 1000);
    tick(ListId::A, temp.file("A"));
    tick(ListId::B, temp.file("B"));
    // Nothing is unlinked: as in a dry run, only the job's own record says a1 is gone.
    window.recycler = nullptr;
    runWithin(ListId::A, InsidePolicy::DeleteOlder);
    runWithin(ListId::B, InsidePolicy::None);
    runCross(BetweenPolicy::DeleteA);
    EXPECT_EQ(window.recycledPaths(),
              (std::vector<std::string> { temp.file("A/a1.jpg"), temp.file("A/a2.jpg") }));
}

// List B has no rows at all. The load figure still counts A's file, but with nothing to pair it
// with there is no step and no refresh.
TEST_F(PassTest, CrossPassWithAnEmptySideComparesNothing) {
    picture("A/a.jpg", 1000);
    tick(ListId::A, temp.file("A"));
    runWithin(ListId::A, InsidePolicy::None);
    runWithin(ListId::B, InsidePolicy::None);
    runCross(BetweenPolicy::DeleteB);
    EXPECT_EQ(window.resultLine(ResultLine::CrossPass),
              "３．ロード=1 カウント=0 ヒットテスト=0 削除=0 失敗=0");
    EXPECT_TRUE(window.texts("refresh").empty());
}

// Where the walk is, as a front end reads it at each move and after the pass: a file of a size of
// its own, then a run of three similar files, walked c, b, a.
TEST_F(PassTest, ProgressFollowsTheRunOfEqualSizes) {
    const std::string folder = temp.makeFolder("F");
    picture("F/a.jpg", 2000);
    picture("F/b.jpg", 1000);
    picture("F/c.jpg", 3000);
    picture("F/small.jpg", 1000, flatPicture({}), 8, 8);
    tick(ListId::A, folder);
    std::vector<std::string> atMoves;
    std::vector<std::optional<double>> sharesAtMoves;
    window.recycler = [&](const std::string& path) {
        atMoves.push_back(progressText(progress));
        sharesAtMoves.push_back(walkedShare(progress));
        return removeFile(path);
    };
    runWithin(ListId::A, InsidePolicy::DeleteOlder);
    EXPECT_EQ(atMoves, (std::vector<std::string> {
                           "１．ロード=4 同サイズ=0/3 (w=64 h=48)",
                           "１．ロード=4 同サイズ=0/3 (w=64 h=48)",
                       }));
    // Three positions to walk; the small file's is behind when the run's first one moves files.
    EXPECT_EQ(sharesAtMoves, (std::vector<std::optional<double>> { 1.0 / 3, 1.0 / 3 }));
    // The run's last file met its partners when the one before it did.
    EXPECT_EQ(progressText(progress), "１．ロード=4 同サイズ=3/3 (w=64 h=48)");
    EXPECT_EQ(walkedShare(progress), std::optional<double>(1.0));
}

TEST_F(PassTest, ProgressBetweenTheListsCountsTheRunOfA) {
    picture("A/a1.jpg", 1000);
    picture("A/a2.jpg", 1000);
    picture("B/b.jpg", 1000);
    tick(ListId::A, temp.file("A"));
    tick(ListId::B, temp.file("B"));
    runWithin(ListId::A, InsidePolicy::None);
    // Before the walk of a pass there is no run to tell of, nor a share walked.
    EXPECT_EQ(progressText(progress), "１．ロード=2");
    EXPECT_EQ(walkedShare(progress), std::nullopt);
    runWithin(ListId::B, InsidePolicy::None);
    runCross(BetweenPolicy::DeleteB);
    EXPECT_EQ(progressText(progress), "３．ロード=3 同サイズ=2/2 (w=64 h=48)");
    // The walk ends with A, its last position still before B's.
    EXPECT_EQ(progress.walkLength, 3);
    EXPECT_EQ(walkedShare(progress), std::optional<double>(2.0 / 3));
    progress.passNumber = 0;
    EXPECT_EQ(progressText(progress), "");
}

TEST(NotFollowedText, SaysWhatTheWalksPassedOver) {
    SearchProgress progress;
    EXPECT_EQ(notFollowedText(progress), "");
    // The first number is the links and the second the mount points; with both at zero, as above,
    // the text is empty.
    progress.addNotFollowed({ 2, 1 });
    EXPECT_EQ(notFollowedText(progress), "リンク=2 マウントポイント=1 をたどらず");
}

TEST(PassedOverText, AddsTheFilesTheCataloguesCouldNotTakeEachOnce) {
    SearchProgress progress;
    EXPECT_EQ(passedOverText(progress), "");
    progress.addPassedOver(PassedOverReason::NotNamedJpg, "/p/a.jpeg");
    EXPECT_EQ(passedOverText(progress), "読めない.jpg=0 .jpg以外の名前のJPEG=1 は対象外");
    progress.addPassedOver(PassedOverReason::NotNamedJpg, "/p/a.jpeg");
    progress.addPassedOver(PassedOverReason::Unreadable, "/p/b.jpg");
    progress.addNotFollowed({ 1, 0 });
    EXPECT_EQ(
        passedOverText(progress),
        "リンク=1 マウントポイント=0 をたどらず 読めない.jpg=1 .jpg以外の名前のJPEG=1 は対象外");
    // A new job starts from nothing.
    progress.resetNotFollowed();
    EXPECT_EQ(passedOverText(progress), "");
}

} // namespace
} // namespace varnock
