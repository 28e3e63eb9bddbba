#include "search/search_progress.h"

#include <cassert>
#include <utility>

namespace varnock {

namespace {

// The picture itself when it fits the bound, else a copy within it; none when the memory for
// the copy cannot be had, so that the viewer shows an empty half rather than the job failing.
std::shared_ptr<const Bitmap> shownBitmap(const std::shared_ptr<const Bitmap>& picture,
                                          const ForEachIndex& forEach) {
    if (!picture ||
        (picture->width <= SHOWN_PICTURE_MAX_SIDE && picture->height <= SHOWN_PICTURE_MAX_SIDE))
        return picture;
    auto copy = shrinkToFit(*picture, SHOWN_PICTURE_MAX_SIDE, SHOWN_PICTURE_MAX_SIDE, forEach);
    if (!copy)
        return nullptr;
    return std::make_shared<const Bitmap>(std::move(*copy));
}

BitmapSize sizeOf(const std::shared_ptr<const Bitmap>& picture) {
    if (!picture)
        return {};
    return { picture->width, picture->height };
}

} // namespace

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
    walkLength = 0;
    walkedPositions = 0;
}

void SearchProgress::addNotFollowed(const NotFollowed& passedOver) {
    linksNotFollowed += passedOver.links;
    mountPointsNotFollowed += passedOver.mountPoints;
}

void SearchProgress::resetNotFollowed() {
    linksNotFollowed = 0;
    mountPointsNotFollowed = 0;
    std::lock_guard lock(passedOverMutex);
    passedOver = {};
    passedOverPaths.clear();
}

void SearchProgress::addPassedOver(PassedOverReason reason, const std::string& path) {
    std::lock_guard lock(passedOverMutex);
    if (!passedOverPaths.insert(path).second)
        return;
    (reason == PassedOverReason::Unreadable ? passedOver.unreadable : passedOver.notNamedJpg)
        .push_back(path);
}

PassedOverFiles SearchProgress::passedOverFiles() const {
    std::lock_guard lock(passedOverMutex);
    return passedOver;
}

void SearchProgress::storePair(Bitmap left, std::string leftFile, Bitmap right,
                               std::string rightFile) {
    storePair(std::make_shared<const Bitmap>(std::move(left)), std::move(leftFile),
              std::make_shared<const Bitmap>(std::move(right)), std::move(rightFile));
}

void SearchProgress::storePair(const std::shared_ptr<const Bitmap>& left, std::string leftFile,
                               const std::shared_ptr<const Bitmap>& right, std::string rightFile,
                               const ForEachIndex& forEach) {
    // Made before the lock is taken, so that a paint never waits for the shrinking.
    std::shared_ptr<const Bitmap> shownLeft = shownBitmap(left, forEach);
    std::shared_ptr<const Bitmap> shownRight =
        right == left ? shownLeft : shownBitmap(right, forEach);
    std::shared_ptr<const Bitmap> oldLeft;
    std::shared_ptr<const Bitmap> oldRight;
    {
        std::lock_guard lock(bitmapMutex);
        oldLeft = std::exchange(leftBitmap, std::move(shownLeft));
        oldRight = std::exchange(rightBitmap, std::move(shownRight));
        leftSize = sizeOf(left);
        rightSize = sizeOf(right);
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
    leftSize = {};
    rightSize = {};
}

} // namespace varnock
