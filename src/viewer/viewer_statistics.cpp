#include "viewer/viewer_statistics.h"

#include "search/size_key.h"

#include <array>
#include <cstdio>

namespace varnock {

namespace {

// Room for the prefix, the labels and nine numbers of any size, with a wide margin.
constexpr std::size_t STATISTICS_LINE_BYTES = 260;

// The "avg1" numbers show the squared mean; squaring in 64 bits keeps any stored value defined.
long long squared(int value) {
    return static_cast<long long>(value) * value;
}

} // namespace

std::string formatViewerStatistics(const SearchProgress& progress) {
    const SizeKey key = progress.currentKey;
    std::array<char, STATISTICS_LINE_BYTES> line {};
    std::snprintf(line.data(), line.size(),
                  "%sロード=%d カウント=%d ヒットテスト=%d (w=%d h=%d) avg1=%lld/%lld sum1=%d/%d",
                  progress.passPrefix(), progress.loadedCount.load(), progress.comparedCount.load(),
                  progress.hitCount.load(), keyWidth(key), keyHeight(key),
                  squared(progress.lastMeanDelta), squared(progress.maxMeanDelta),
                  progress.lastMeanDistance.load(), progress.maxMeanDistance.load());
    return line.data();
}

} // namespace varnock
