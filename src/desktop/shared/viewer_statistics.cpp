#include "desktop/shared/viewer_statistics.h"

#include "platform/text_format.h"
#include "search/counters_text.h"
#include "search/size_key.h"

namespace varnock {

namespace {

// The "avg1" numbers show the squared mean; squaring in 64 bits keeps any stored value defined.
long long squared(int value) {
    return static_cast<long long>(value) * value;
}

// The counters of progress, then a pair's size and means beside the largest of the pass.
std::string statisticsLine(const SearchProgress& progress, SizeKey key, int meanDelta,
                           int meanDistance) {
    return countersText(progress) + formatText(" (w=%d h=%d) avg1=%lld/%lld sum1=%d/%d",
                                               keyWidth(key), keyHeight(key), squared(meanDelta),
                                               squared(progress.maxMeanDelta), meanDistance,
                                               progress.maxMeanDistance.load());
}

} // namespace

std::string formatViewerStatistics(const SearchProgress& progress) {
    return statisticsLine(progress, progress.currentKey, progress.lastMeanDelta,
                          progress.lastMeanDistance);
}

std::string formatPairStatistics(const SearchProgress& progress, const RecycleRequest& pair) {
    return statisticsLine(progress, pair.key, pair.meanDelta, pair.meanDistance);
}

} // namespace varnock
