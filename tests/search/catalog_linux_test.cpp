#include "catalog_fixture.h"
#include "jpeg_writer.h"

#include <sys/stat.h>
#include <unistd.h>

namespace varnock {
namespace {

// Entries a test on Windows cannot make: a FIFO, a name that is not UTF-8, and a link that leads
// nowhere, which Wine neither lists nor finds.
TEST_F(CatalogTest, AFifoAndADanglingLinkArePassedOverAndANameOfAnyBytesIsCatalogued) {
    jpeg("F/good.jpg");
    ASSERT_EQ(mkfifo(temp.file("F/pipe.jpg").c_str(), 0600), 0);
    ASSERT_EQ(symlink("missing.jpg", temp.file("F/dangling.jpg").c_str()), 0);
    // Names are bytes: one that is not UTF-8 works like any other.
    jpeg("F/\xff\xfe.jpg");
    scanFolderTree(temp.file("F"), catalog, progress);
    EXPECT_EQ(catalog.fileNames, (std::vector<std::string> { "good.jpg", "\xff\xfe.jpg" }));
    EXPECT_EQ(progress.loadedCount, 2);
}

// Wine looks up every name of a path at each call, so that making and walking 1500 levels takes
// it many minutes.
TEST_F(CatalogTest, DeepTreeDoesNotExhaustTheStack) {
    std::string folder = temp.makeFolder("F");
    for (int level = 0; level < 1500; ++level) {
        folder += "/d";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    }
    testing::writeJpegFile(folder + "/deep.jpg", 8, 8, testing::patternPicture(1));
    scanFolderTree(temp.file("F"), catalog, progress);
    EXPECT_EQ(catalog.fileNames, (std::vector<std::string> { "deep.jpg" }));
}

} // namespace
} // namespace varnock
