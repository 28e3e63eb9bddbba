#include "viewer/viewer_statistics.h"

#include "platform/text_format.h"
#include "search/counters_text.h"
#include "search/size_key.h"

namespace varnock {

namespace {

// The "avg1" numbers show the squared mean; squaring in 64 bits keeps any stored value defined.
long long squared(int value) {
    return static_cast<long long>(value) * value;
}

} // namespace

std::string formatViewerStatistics(const SearchProgress& progress) {
    const SizeKey key = progress.currentKey;
    return countersText(progress) +
           formatText(" (w=%d h=%d) avg1=%lld/%lld sum1=%d/%d", keyWidth(key), keyHeight(key),
                      squared(progress.lastMeanDelta), squared(progress.maxMeanDelta),
                      progress.lastMeanDistance.load(), progress.maxMeanDistance.load());
}

} // namespace varnock
