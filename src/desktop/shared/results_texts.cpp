#include "desktop/shared/results_texts.h"

#include "platform/text_format.h"
#include "search/search_progress.h"
#include "search/size_key.h"
#include "texts/translation.h"

namespace varnock {

const char* const RESULTS_WINDOW_TITLE = translatable("結果一覧");
const std::array<const char*, RESULTS_COLUMN_COUNT> RESULTS_COLUMN_TITLES {
    translatable("段階"),   translatable("移動したもの"), translatable("一致したファイル（残す）"),
    translatable("大きさ"), translatable("結果"),
};
const char* const PUT_BACK_TEXT = translatable("元に戻す");
const char* const PUT_BACK_ALL_TEXT = translatable("全部元に戻す");
const char* const CARRY_OUT_TEXT = translatable("この通り実行");
const char* const GROUPED_TEXT = translatable("残すファイルごとに表示(&G)");

namespace {

constexpr const char* FOLDER_PASS_TEXT = translatable("空サブフォルダ削除");

std::string withReason(const char* head, const std::string& reason) {
    return reason.empty() ? resultsText(head) : resultsText(head) + ": " + reason;
}

} // namespace

std::string resultsText(const char* text) {
    return translated(text);
}

std::string passText(const MoveEntry& entry) {
    if (entry.request.what == RecycleWhat::Folder)
        return resultsText(FOLDER_PASS_TEXT);
    const int pass = entry.request.passNumber;
    return pass >= 0 && pass < static_cast<int>(PASS_PREFIXES.size())
               ? resultsText(PASS_PREFIXES[static_cast<std::size_t>(pass)])
               : std::string();
}

std::string sizeText(const MoveEntry& entry) {
    if (entry.request.what == RecycleWhat::Folder)
        return {};
    return formatText("%d×%d", keyWidth(entry.request.key), keyHeight(entry.request.key));
}

std::string stateText(const MoveEntry& entry) {
    switch (entry.state) {
    case MoveState::Moved:
        return resultsText(translatable("移動"));
    case MoveState::Refused:
        return withReason(translatable("拒否"), entry.reason);
    case MoveState::Restored:
        return withReason(translatable("元に戻した"), entry.reason);
    case MoveState::NotInTrash:
        return resultsText(translatable("戻せない: ゴミ箱にありません"));
    case MoveState::OriginalExists:
        return resultsText(translatable("戻せない: 元の場所に別のものがあります"));
    case MoveState::NotRestored:
        return withReason(translatable("戻せない"), entry.reason);
    case MoveState::Planned:
        return resultsText(translatable("移動予定"));
    }
    return {};
}

std::string resultText(const MoveEntry& entry) {
    const bool moved = entry.state == MoveState::Moved;
    switch (entry.plan) {
    case PlanOutcome::None:
    case PlanOutcome::Planned:
        break;
    case PlanOutcome::AsPlanned:
        if (moved)
            return resultsText(translatable("移動した"));
        break;
    case PlanOutcome::OtherKept:
        if (moved)
            return resultsText(translatable("予定と違う: 別のファイルを残して移動した"));
        break;
    case PlanOutcome::NotDone:
        return withReason(translatable("予定と違う: 移動しなかった"), entry.reason);
    case PlanOutcome::Unplanned:
        return formatText(translated("予定外: %s"), stateText(entry).c_str());
    }
    return stateText(entry);
}

std::string groupRowText(std::string_view keptPath, std::size_t moveCount) {
    return formatText(translated("残す: %s（%zu件）"), std::string(keptPath).c_str(), moveCount);
}

std::string putBackSummary(const PutBackTotals& totals) {
    return formatText(translated("元に戻した=%d 戻せなかった=%d"), totals.restored,
                      totals.notRestored);
}

} // namespace varnock
