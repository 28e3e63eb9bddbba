#include "search/search_progress.h"

#include <cassert>
#include <utility>

namespace varnock {

const char* SearchProgress::passPrefix() const {
    const int pass = passNumber;
    assert(pass >= 0 && pass < static_cast<int>(PASS_PREFIXES.size()) &&
           "pass number out of range");
    return PASS_PREFIXES[static_cast<std::size_t>(pass)];
}

void SearchProgress::resetPassCounters() {
    loadedCount = 0;
    deletedCount = 0;
    hitCount = 0;
    comparedCount = 0;
    failedCount = 0;
    lastMeanDelta = 0;
    maxMeanDelta = 0;
    lastMeanDistance = 0;
    maxMeanDistance = 0;
}

void SearchProgress::storePair(Bitmap left, std::string leftFile, Bitmap right,
                               std::string rightFile) {
    auto newLeft = std::make_unique<Bitmap>(std::move(left));
    auto newRight = std::make_unique<Bitmap>(std::move(right));
    std::unique_ptr<Bitmap> oldLeft;
    std::unique_ptr<Bitmap> oldRight;
    {
        std::lock_guard lock(bitmapMutex);
        oldLeft = std::exchange(leftBitmap, std::move(newLeft));
        oldRight = std::exchange(rightBitmap, std::move(newRight));
        leftPath = std::move(leftFile);
        rightPath = std::move(rightFile);
    }
    // The old pictures are freed outside the lock, so a paint never waits for it.
}

void SearchProgress::releaseViewerBitmaps() {
    std::unique_ptr<Bitmap> oldLeft;
    std::unique_ptr<Bitmap> oldRight;
    std::lock_guard lock(bitmapMutex);
    oldLeft = std::move(leftBitmap);
    oldRight = std::move(rightBitmap);
}

} // namespace varnock
