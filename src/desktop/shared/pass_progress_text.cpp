#include "desktop/shared/pass_progress_text.h"

#include "platform/text_format.h"
#include "search/counters_text.h"
#include "texts/translation.h"

#include <cmath>

namespace varnock {

PassProgressShown passProgressShown(const SearchProgress& progress) {
    const auto share = walkedShare(progress);
    if (!share)
        return { std::nullopt, formatText(translated("ロード=%d"), progress.loadedCount.load()) };
    PassProgressShown shown { static_cast<int>(std::lround(*share * PASS_PROGRESS_STEPS)),
                              formatText("%d%%", static_cast<int>(*share * 100)) };
    if (progress.runLength > 0)
        shown.text += ' ' + formatText(translated("同サイズ=%d/%d"), progress.runWalked.load(),
                                       progress.runLength.load());
    return shown;
}

} // namespace varnock
