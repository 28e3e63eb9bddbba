#pragma once

#include "platform/bitmap.h"
#include "platform/folder_walk.h"
#include "search/size_key.h"
#include "texts/translation.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace varnock {

// Indexed by SearchProgress::passNumber.
inline constexpr std::array<const char*, 4> PASS_PREFIXES { "", translatable("１．"),
                                                            translatable("２．"),
                                                            translatable("３．") };

// The one record the search, the jobs and the viewer share. The job thread writes the counters
// while the window thread may read them for the statistics line, hence atomics.
struct SearchProgress {
    std::atomic<int> loadedCount { 0 };
    std::atomic<int> deletedCount { 0 };
    std::atomic<int> hitCount { 0 };
    std::atomic<int> comparedCount { 0 };
    std::atomic<int> failedCount { 0 };
    std::atomic<int> passNumber { 0 };
    std::atomic<SizeKey> currentKey { 0 };
    std::atomic<int> lastMeanDelta { 0 };
    std::atomic<int> maxMeanDelta { 0 };
    std::atomic<int> lastMeanDistance { 0 };
    std::atomic<int> maxMeanDistance { 0 };
    // Where the comparison walk is within the run of equal keys it is in: positions of the run
    // (of A's run between the lists) walked so far, and how many the run has.
    std::atomic<int> runWalked { 0 };
    std::atomic<int> runLength { 0 };
    // What the walks of the current job passed over; the passes leave them be.
    std::atomic<int> linksNotFollowed { 0 };
    std::atomic<int> mountPointsNotFollowed { 0 };

    // The last similar pair. The job thread replaces the pictures while the viewer may be painting
    // them; both sides hold bitmapMutex while they touch these four fields. The two halves of a
    // byte copy share one picture.
    mutable std::mutex bitmapMutex;
    std::shared_ptr<const Bitmap> leftBitmap;
    std::shared_ptr<const Bitmap> rightBitmap;
    std::string leftPath;
    std::string rightPath;

    // PASS_PREFIXES[passNumber] in the program's language.
    const char* passPrefix() const;
    // The five counters, the four statistics and the run; passNumber and currentKey stay.
    void resetPassCounters();
    void addNotFollowed(const NotFollowed& passedOver);
    NotFollowed notFollowed() const { return { linksNotFollowed, mountPointsNotFollowed }; }
    void resetNotFollowed() {
        linksNotFollowed = 0;
        mountPointsNotFollowed = 0;
    }
    void storePair(Bitmap left, std::string leftFile, Bitmap right, std::string rightFile);
    void storePair(std::shared_ptr<const Bitmap> left, std::string leftFile,
                   std::shared_ptr<const Bitmap> right, std::string rightFile);
    void releaseViewerBitmaps();
};

} // namespace varnock
