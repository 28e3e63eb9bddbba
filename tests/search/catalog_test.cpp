#include "catalog_fixture.h"
#include "platform/file_system.h"
#include "scoped_link.h"

namespace varnock {
namespace {

TEST(JpegPattern, MatchesEveryLetterCase) {
    // The name must end in these four characters; nothing need come before them, and bytes that
    // are not UTF-8 do no harm.
    for (const char* name :
         { "a.jpg", "IMG_1.JPG", "x.JpG", ".jpg", "\xff\xfe.jPg", "\xff\xfe\x80 photo.JPG" })
        EXPECT_TRUE(matchesJpegPattern(name)) << name;
    for (const char* name : { "a.jpeg", "a.jpg.txt", "jpg", "a.jp", "a.jpg ", "a_jpg" })
        EXPECT_FALSE(matchesJpegPattern(name)) << name;
}

TEST_F(CatalogTest, SubfoldersComeFirstAndFoldersAreStoredPerRun) {
    jpeg("F/a.jpg");
    jpeg("F/b.jpg");
    jpeg("F/S/c.jpg");
    scanFolderTree(temp.file("F"), catalog, progress);
    EXPECT_EQ(catalog.fileNames, (std::vector<std::string> { "c.jpg", "a.jpg", "b.jpg" }));
    EXPECT_EQ(catalog.folders, (std::vector<std::string> { temp.file("F/S"), temp.file("F") }));
    // One entry per file, an index into folders: c.jpg is in F/S, the other two share F.
    EXPECT_EQ(catalog.folderIndex, (std::vector<int> { 0, 1, 1 }));
    EXPECT_EQ(progress.loadedCount, 3);
}

TEST_F(CatalogTest, ListingOrderIgnoresCaseAndMatchesEveryCaseOfJpg) {
    jpeg("F/b.JPG");
    jpeg("F/A.jpg");
    jpeg("F/c.Jpg");
    jpeg("F/skip.jpeg");
    scanFolderTree(temp.file("F"), catalog, progress);
    EXPECT_EQ(catalog.fileNames, (std::vector<std::string> { "A.jpg", "b.JPG", "c.Jpg" }));
}

TEST_F(CatalogTest, OnlyUsableJpegFilesAreCatalogued) {
    jpeg("F/good.jpg");
    temp.writeFile("F/corrupt.jpg", "not a jpeg at all");
    temp.writeFile("F/empty.jpg", "");
    temp.makeFolder("F/folder.jpg");
    jpeg("F/folder.jpg/inner.jpg");
    scanFolderTree(temp.file("F"), catalog, progress);
    EXPECT_EQ(catalog.fileNames, (std::vector<std::string> { "inner.jpg", "good.jpg" }));
    EXPECT_EQ(progress.loadedCount, 2);
}

TEST_F(CatalogTest, ScanningTwiceListsTheFilesTwiceUnderOneFolderEntry) {
    jpeg("F/a.jpg");
    scanFolderTree(temp.file("F"), catalog, progress);
    // The file is appended again, but its folder is the one stored last, so that entry serves
    // both.
    scanFolderTree(temp.file("F"), catalog, progress);
    EXPECT_EQ(catalog.fileNames.size(), 2u);
    EXPECT_EQ(catalog.folders.size(), 1u);
}

TEST_F(CatalogTest, LinkCyclesAndEmptyFoldersStayFinite) {
    jpeg("F/a.jpg");
    temp.makeFolder("F/empty");
    const testing::ScopedLink loop(temp.file("F"), temp.file("F/loop"), testing::LinkKind::Folder);
    ASSERT_TRUE(isDirectory(temp.file("F/loop"))) << "the link was not made";
    scanFolderTree(temp.file("F"), catalog, progress);
    EXPECT_EQ(catalog.fileNames, (std::vector<std::string> { "a.jpg" }));
    EXPECT_EQ(catalog.folders, (std::vector<std::string> { temp.file("F") }));
}

TEST_F(CatalogTest, StopLeavesWhatWasFoundAndSkipsTheVerification) {
    jpeg("F/a.jpg");
    stop = true;
    scanFolderTree(temp.file("F"), catalog, progress);
    EXPECT_EQ(catalog.size(), 0u);
}

TEST_F(CatalogTest, CompleteOrdersByKeyAndReleaseEmptiesEverything) {
    jpeg("F/a.jpg", 641, 1);
    jpeg("F/b.jpg", 640, 480);
    jpeg("F/c.jpg", 640, 479);
    scanFolderTree(temp.file("F"), catalog, progress);
    completeCatalog(catalog);
    EXPECT_TRUE(catalog.keys.empty());
    // Width weighs more than height, so 641 × 1 comes last although it has the fewest pixels.
    EXPECT_EQ(catalog.sortedKeys,
              (std::vector<SizeKey> { makeSizeKey(640, 479), makeSizeKey(640, 480),
                                      makeSizeKey(641, 1) }));
    // order gives the place in the scan for each sorted key: c.jpg was 2, b.jpg 1 and a.jpg 0.
    EXPECT_EQ(catalog.order, (std::vector<int> { 2, 1, 0 }));
    EXPECT_EQ(catalog.samples.size(), 3u);
    EXPECT_TRUE(window.texts("sort-error").empty());
    releaseCatalog(catalog);
    EXPECT_EQ(catalog.size(), 0u);
    EXPECT_TRUE(catalog.order.empty() && catalog.samples.empty() && catalog.folders.empty());
}

TEST_F(CatalogTest, EmptyCatalogueCompletesToNothing) {
    completeCatalog(catalog);
    EXPECT_TRUE(catalog.order.empty());
    EXPECT_TRUE(catalog.samples.empty());
}

struct SortCase {
    std::vector<SizeKey> keys;
    std::vector<SizeKey> sortedKeys;
    std::vector<int> order;
};

// Equal keys do not keep their order, and the exact result is fixed here. Swapping four equal keys
// from both ends inwards turns 0, 1, 2, 3 into 3, 2, 1, 0, and doing the same within each half
// gives the expected 2, 3, 0, 1.
class SortKeysWithOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortKeysWithOrder, GivesTheKnownOrderOfEqualKeys) {
    const SortCase& sortCase = GetParam();
    std::vector<SizeKey> keys = sortCase.keys;
    std::vector<int> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // The bounds are the first and the last index, both included.
    sortKeysWithOrder(0, static_cast<int>(keys.size()) - 1, order, keys);
    EXPECT_EQ(keys, sortCase.sortedKeys);
    EXPECT_EQ(order, sortCase.order);
}

// The last row holds only if keys compare as unsigned; as signed 32-bit numbers, 0xFFFFFFFF and
// 0x80000000 would come before 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, SortKeysWithOrder,
    ::testing::Values(
        SortCase { { 1, 1 }, { 1, 1 }, { 1, 0 } },
        SortCase { { 1, 1, 1 }, { 1, 1, 1 }, { 2, 1, 0 } },
        SortCase { { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 2, 3, 0, 1 } },
        SortCase { { 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1 }, { 3, 4, 2, 0, 1 } },
        SortCase { { 7, 5, 7, 5, 7 }, { 5, 5, 7, 7, 7 }, { 3, 1, 4, 0, 2 } },
        SortCase { { 0xFFFFFFFF, 0, 0x80000000 }, { 0, 0x80000000, 0xFFFFFFFF }, { 1, 2, 0 } }));

TEST(SortKeysWithOrderLarge, SortsManyKeysAndKeepsOrderAPermutation) {
    // 1000 different keys, 100 times each, so that many equal keys are sorted too.
    std::vector<SizeKey> keys;
    for (int i = 0; i < 100000; ++i)
        keys.push_back(static_cast<SizeKey>((i * 7919) % 1000));
    std::vector<int> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    const std::vector<SizeKey> original = keys;
    sortKeysWithOrder(0, static_cast<int>(keys.size()) - 1, order, keys);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Each index in order must lead back to the key that now stands at its place.
    for (std::size_t p = 0; p < keys.size(); ++p)
        ASSERT_EQ(original[static_cast<std::size_t>(order[p])], keys[p]);
}

} // namespace
} // namespace varnock
