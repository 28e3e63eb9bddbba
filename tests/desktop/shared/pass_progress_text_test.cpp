#include "desktop/shared/pass_progress_text.h"

#include <gtest/gtest.h>
#include <optional>

namespace varnock {
namespace {

struct BarCase {
    const char* name;
    int pass;
    int walkLength;
    int walked;
    int runWalked;
    int runLength;
    std::optional<int> step;
    const char* text;
};

class PassProgressText : public testing::TestWithParam<BarCase> {};

// The bar's position is rounded to its fine steps, its percentage never shows more than is done,
// and before the walk it only says how many loaded.
TEST_P(PassProgressText, ShowsTheWalksShare) {
    const BarCase& expected = GetParam();
    SearchProgress progress;
    progress.passNumber = expected.pass;
    progress.loadedCount = 37;
    progress.walkLength = expected.walkLength;
    progress.walkedPositions = expected.walked;
    progress.runWalked = expected.runWalked;
    progress.runLength = expected.runLength;
    const PassProgressShown shown = passProgressShown(progress);
    EXPECT_EQ(shown.step, expected.step);
    EXPECT_EQ(shown.text, expected.text);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, PassProgressText,
    testing::Values(BarCase { "BeforeTheWalk", 1, 0, 0, 0, 0, std::nullopt, "ロード=37" },
                    BarCase { "BetweenPasses", 0, 12, 5, 0, 0, std::nullopt, "ロード=37" },
                    BarCase { "RoundedStepTruncatedShare", 1, 12, 5, 0, 0, 417, "41%" },
                    BarCase { "WithinARun", 3, 4, 1, 3, 8, 250, "25% 同サイズ=3/8" },
                    BarCase { "PastTheEndIsWhole", 2, 10, 15, 0, 0, 1000, "100%" }),
    [](const testing::TestParamInfo<BarCase>& info) { return info.param.name; });

} // namespace
} // namespace varnock
