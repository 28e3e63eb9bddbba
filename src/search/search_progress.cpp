#include "search/search_progress.h"

#include <cassert>
#include <utility>

namespace varnock {

const char* SearchProgress::passPrefix() const {
    const int pass = passNumber;
    assert(pass >= 0 && pass < static_cast<int>(PASS_PREFIXES.size()) &&
           "pass number out of range");
    return translated(PASS_PREFIXES[static_cast<std::size_t>(pass)]);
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
    runWalked = 0;
    runLength = 0;
}

void SearchProgress::addNotFollowed(const NotFollowed& passedOver) {
    linksNotFollowed += passedOver.links;
    mountPointsNotFollowed += passedOver.mountPoints;
}

void SearchProgress::storePair(Bitmap left, std::string leftFile, Bitmap right,
                               std::string rightFile) {
    storePair(std::make_shared<const Bitmap>(std::move(left)), std::move(leftFile),
              std::make_shared<const Bitmap>(std::move(right)), std::move(rightFile));
}

void SearchProgress::storePair(std::shared_ptr<const Bitmap> left, std::string leftFile,
                               std::shared_ptr<const Bitmap> right, std::string rightFile) {
    std::shared_ptr<const Bitmap> oldLeft;
    std::shared_ptr<const Bitmap> oldRight;
    {
        std::lock_guard lock(bitmapMutex);
        oldLeft = std::exchange(leftBitmap, std::move(left));
        oldRight = std::exchange(rightBitmap, std::move(right));
        leftPath = std::move(leftFile);
        rightPath = std::move(rightFile);
    }
    // The old pictures are freed outside the lock, so a paint never waits for it.
}

void SearchProgress::releaseViewerBitmaps() {
    std::shared_ptr<const Bitmap> oldLeft;
    std::shared_ptr<const Bitmap> oldRight;
    std::lock_guard lock(bitmapMutex);
    oldLeft = std::move(leftBitmap);
    oldRight = std::move(rightBitmap);
}

} // namespace varnock
