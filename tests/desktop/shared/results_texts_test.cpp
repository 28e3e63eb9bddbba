#include "desktop/shared/results_texts.h"
#include "search/size_key.h"

#include <gtest/gtest.h>

namespace varnock {
namespace {

struct ResultCase {
    const char* name;
    MoveState state;
    PlanOutcome plan;
    const char* reason;
    const char* shown;
};

class ResultColumnText : public testing::TestWithParam<ResultCase> {};

// Each state says why where a reason can change what the user does next, and a carried-out
// preview says whether a row went as planned until a put-back tells its own outcome.
TEST_P(ResultColumnText, SaysTheStateAndWhy) {
    const ResultCase& expected = GetParam();
    MoveEntry entry;
    entry.state = expected.state;
    entry.plan = expected.plan;
    entry.reason = expected.reason;
    EXPECT_EQ(resultText(entry), expected.shown);
}

using enum MoveState;

INSTANTIATE_TEST_SUITE_P(
    States, ResultColumnText,
    testing::Values(ResultCase { "Moved", Moved, PlanOutcome::None, "", "移動" },
                    ResultCase { "RefusedWithReason", Refused, PlanOutcome::None, "No space left",
                                 "拒否: No space left" },
                    ResultCase { "RefusedWithoutReason", Refused, PlanOutcome::None, "", "拒否" },
                    ResultCase { "RestoredRecordKept", Restored, PlanOutcome::None, "record kept",
                                 "元に戻した: record kept" },
                    // These two say all there is: a reason would only repeat them.
                    ResultCase { "NotInTrash", NotInTrash, PlanOutcome::None, "gone",
                                 "戻せない: ゴミ箱にありません" },
                    ResultCase { "OriginalExists", OriginalExists, PlanOutcome::None, "File exists",
                                 "戻せない: 元の場所に別のものがあります" },
                    ResultCase { "NotRestored", NotRestored, PlanOutcome::None, "Permission denied",
                                 "戻せない: Permission denied" },
                    ResultCase { "Planned", Planned, PlanOutcome::Planned, "", "移動予定" },
                    ResultCase { "AsPlanned", Moved, PlanOutcome::AsPlanned, "", "移動した" },
                    ResultCase { "AsPlannedThenPutBack", Restored, PlanOutcome::AsPlanned, "",
                                 "元に戻した" },
                    ResultCase { "OtherKept", Moved, PlanOutcome::OtherKept, "",
                                 "予定と違う: 別のファイルを残して移動した" },
                    ResultCase { "OtherKeptThenNotPutBack", NotRestored, PlanOutcome::OtherKept,
                                 "Busy", "戻せない: Busy" },
                    ResultCase { "NotDoneWithReason", Refused, PlanOutcome::NotDone, "changed",
                                 "予定と違う: 移動しなかった: changed" },
                    ResultCase { "NotReached", Planned, PlanOutcome::NotDone, "",
                                 "予定と違う: 移動しなかった" },
                    ResultCase { "UnplannedRefused", Refused, PlanOutcome::Unplanned, "full",
                                 "予定外: 拒否: full" }),
    [](const testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

struct RowCase {
    const char* name;
    RecycleWhat what;
    int pass;
    const char* passShown;
    const char* sizeShown;
};

class RowTexts : public testing::TestWithParam<RowCase> {};

TEST_P(RowTexts, PassAndSizeColumns) {
    const RowCase& expected = GetParam();
    MoveEntry entry;
    entry.request.what = expected.what;
    entry.request.passNumber = expected.pass;
    entry.request.key = makeSizeKey(640, 480);
    EXPECT_EQ(passText(entry), expected.passShown);
    EXPECT_EQ(sizeText(entry), expected.sizeShown);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RowTexts,
    testing::Values(RowCase { "FirstPass", RecycleWhat::File, 1, "１．", "640×480" },
                    RowCase { "CrossPass", RecycleWhat::File, 3, "３．", "640×480" },
                    // A pass the window does not know shows no prefix rather than a wrong one.
                    RowCase { "UnknownPass", RecycleWhat::File, 7, "", "640×480" },
                    RowCase { "NegativePass", RecycleWhat::File, -1, "", "640×480" },
                    RowCase { "Folder", RecycleWhat::Folder, 0, "空サブフォルダ削除", "" }),
    [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

} // namespace
} // namespace varnock
