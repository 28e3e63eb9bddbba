#include "search/counters_text.h"

#include "platform/text_format.h"
#include "texts/translation.h"

#include <algorithm>

namespace varnock {

std::string loadedText(const SearchProgress& progress) {
    return formatText(translated("%sロード=%d"), progress.passPrefix(),
                      progress.loadedCount.load());
}

std::string countersText(const SearchProgress& progress) {
    return formatText(translated("%sロード=%d カウント=%d ヒットテスト=%d"), progress.passPrefix(),
                      progress.loadedCount.load(), progress.comparedCount.load(),
                      progress.hitCount.load());
}

std::string finalCountersText(const SearchProgress& progress, MovesWording wording) {
    const char* format = wording == MovesWording::WouldMove ? translated(" 削除予定=%d 失敗=%d")
                                                            : translated(" 削除=%d 失敗=%d");
    return countersText(progress) +
           formatText(format, progress.deletedCount.load(), progress.failedCount.load());
}

std::string deletionText(const SearchProgress& progress, const std::string& path,
                         MovesWording wording) {
    const char* format = wording == MovesWording::WouldMove
                             ? translated(" (w=%d h=%d) 削除予定=%d %s")
                             : translated(" (w=%d h=%d) 削除=%d %s");
    const SizeKey key = progress.currentKey;
    return countersText(progress) + formatText(format, keyWidth(key), keyHeight(key),
                                               progress.deletedCount.load(), path.c_str());
}

std::string progressText(const SearchProgress& progress) {
    if (progress.passNumber == 0)
        return {};
    // Read once, so that the length tested for zero is also the one printed after the slash: 12
    // walked of 40 gives 12/40.
    const int length = progress.runLength;
    if (length == 0)
        return loadedText(progress);
    const SizeKey key = progress.currentKey;
    return loadedText(progress) + formatText(translated(" 同サイズ=%d/%d (w=%d h=%d)"),
                                             progress.runWalked.load(), length, keyWidth(key),
                                             keyHeight(key));
}

std::optional<double> walkedShare(const SearchProgress& progress) {
    const int length = progress.walkLength;
    if (progress.passNumber == 0 || length <= 0)
        return std::nullopt;
    return std::clamp(static_cast<double>(progress.walkedPositions) / length, 0.0, 1.0);
}

std::string notFollowedText(const SearchProgress& progress) {
    // Taken once, so that the test and both numbers in the text come from the same value.
    const NotFollowed passedOver = progress.notFollowed();
    if (!passedOver.any())
        return {};
    return formatText(translated("リンク=%d マウントポイント=%d をたどらず"), passedOver.links,
                      passedOver.mountPoints);
}

std::string passedOverText(const SearchProgress& progress) {
    std::string text = notFollowedText(progress);
    const PassedOverFiles files = progress.passedOverFiles();
    if (!files.any())
        return text;
    if (!text.empty())
        text += ' ';
    return text + formatText(translated("読めない.jpg=%zu .jpg以外の名前のJPEG=%zu は対象外"),
                             files.unreadable.size(), files.notNamedJpg.size());
}

PassCounters passCounters(const SearchProgress& progress) {
    return PassCounters { progress.passNumber, progress.loadedCount,  progress.comparedCount,
                          progress.hitCount,   progress.deletedCount, progress.failedCount };
}

} // namespace varnock
