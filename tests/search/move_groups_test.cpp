#include "search/move_groups.h"

#include <gtest/gtest.h>

namespace varnock {
namespace {

// Pass 1 keeps k for a1 and a2, and d for c; pass 3 then sends k and d away for files of B, and
// keeps b back from a refused move.
class MoveGroupsTest : public ::testing::Test {
protected:
    MoveGroups groups;

    MoveGroupsTest() {
        groups.add({ "a1", "k", 1, 100 });
        groups.add({ "a2", "k", 1, 200 });
        groups.add({ "c", "d", 1, 50 });
        groups.add({ "k", "b", 3, 300 });
        groups.add({ "r", "b", 3, 10, false });
        groups.add({ "d", "b2", 3, 7 });
    }

    std::vector<std::string> pathsOf(const MoveGroup& group) const {
        std::vector<std::string> paths;
        for (const std::size_t index : group.moves)
            paths.push_back(groups.moves()[index].path);
        return paths;
    }
};

TEST_F(MoveGroupsTest, EachPassCountsItsOwnGroupsAndOnlyFilesThatWent) {
    const PassSummary first = groups.passSummary(1);
    EXPECT_EQ(first.groups, 2);
    EXPECT_EQ(first.moved, 3);
    EXPECT_EQ(first.bytes, 350u);
    const PassSummary third = groups.passSummary(3);
    EXPECT_EQ(third.groups, 2);
    EXPECT_EQ(third.moved, 2);
    EXPECT_EQ(third.bytes, 307u);
    const PassSummary none = groups.passSummary(2);
    EXPECT_EQ(none.groups + none.moved, 0);
    EXPECT_EQ(none.bytes, 0u);
}

TEST_F(MoveGroupsTest, AKeptFileThatWentLaterTakesItsGroupAlong) {
    const std::vector<MoveGroup> all = groups.groups();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kept, "b");
    EXPECT_EQ(pathsOf(all[0]), (std::vector<std::string> { "a1", "a2", "k", "r" }));
    EXPECT_EQ(all[1].kept, "b2");
    EXPECT_EQ(pathsOf(all[1]), (std::vector<std::string> { "c", "d" }));
}

TEST(MoveGroups, AFileThatStayedAfterAllEndsTheChain) {
    MoveGroups groups;
    groups.add({ "a", "k", 1, 1 });
    groups.add({ "k", "b", 3, 1, false });
    const std::vector<MoveGroup> all = groups.groups();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kept, "k");
    EXPECT_EQ(all[1].kept, "b");
}

} // namespace
} // namespace varnock
