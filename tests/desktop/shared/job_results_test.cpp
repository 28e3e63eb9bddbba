#include "desktop/shared/job_results.h"

#include <gtest/gtest.h>

namespace varnock {
namespace {

RecycleRequest fileMove(const std::string& path) {
    RecycleRequest request;
    request.path = path;
    request.keptPath = "/kept.jpg";
    return request;
}

// Each item goes back down from the outermost searched folder it lies below, so that a folder
// swapped for a link below it is found; one below none of them from the nearest folder there.
TEST(JobResultsPutBack, WalksDownFromTheOutermostSearchedFolderHoldingEachItem) {
    JobResults results;
    results.setSearchedFolders({ "/p/deep", "/p", "/pictures/", "/q" });
    const std::pair<const char*, const char*> cases[] = {
        { "/p/deep/a.jpg", "/p" },  { "/p/b.jpg", "/p" }, { "/pictures/c.jpg", "/pictures/" },
        { "/pq/d.jpg", "" }, // a name that only starts like a folder's
        { "/elsewhere/e.jpg", "" },
    };
    std::vector<std::size_t> indexes;
    for (const auto& [path, walkFrom] : cases) {
        results.moved(fileMove(path), TrashedItem { path, std::string("/trash") + path, "/info" });
        indexes.push_back(indexes.size());
    }
    std::map<std::string, std::string> walks;
    for (const PutBackItem& item : results.startPutBack(indexes))
        walks[item.item.originalPath] = item.walkFrom;
    ASSERT_EQ(walks.size(), std::size(cases));
    for (const auto& [path, walkFrom] : cases)
        EXPECT_EQ(walks[path], walkFrom) << path;
}

} // namespace
} // namespace varnock
