#pragma once

#include "platform/bitmap.h"
#include "platform/folder_walk.h"
#include "platform/shrink_bitmap.h"
#include "search/size_key.h"
#include "texts/translation.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace varnock {

// Indexed by SearchProgress::passNumber.
inline constexpr std::array<const char*, 4> PASS_PREFIXES { "", translatable("１．"),
                                                            translatable("２．"),
                                                            translatable("３．") };

// The pictures of a similar pair are kept as copies within this many pixels a side: the viewer
// shows them shrunk anyway, and the whole pictures can then go as soon as the pair is decided.
inline constexpr int SHOWN_PICTURE_MAX_SIDE = 2048;

// Why a catalogue passed over a file that looks like a JPEG.
enum class PassedOverReason {
    Unreadable,  // a "*.jpg" file whose header gives no size, or that could not be read
    NotNamedJpg, // a file named .jpeg, .jpe or .jfif, which the pattern "*.jpg" leaves out
};

// The files the catalogues of a job passed over, each once however often its folder was met.
struct PassedOverFiles {
    std::vector<std::string> unreadable;
    std::vector<std::string> notNamedJpg;
    bool any() const { return !unreadable.empty() || !notNamedJpg.empty(); }
};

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
    // The positions the pass's comparison walk goes through, 0 until it starts, and those it has
    // left behind.
    std::atomic<int> walkLength { 0 };
    std::atomic<int> walkedPositions { 0 };
    // What the walks of the current job passed over; the passes leave them be.
    std::atomic<int> linksNotFollowed { 0 };
    std::atomic<int> mountPointsNotFollowed { 0 };
    // The job's catalogues write these while a front end may read them, under passedOverMutex.
    mutable std::mutex passedOverMutex;
    PassedOverFiles passedOver;
    std::unordered_set<std::string> passedOverPaths;

    // The last similar pair. The job thread replaces the pictures while the viewer may be painting
    // them; both sides hold bitmapMutex while they touch these six fields. Each bitmap is the
    // picture itself or, for a larger one, a copy within SHOWN_PICTURE_MAX_SIDE; the sizes are
    // those of the pictures themselves. The two halves of a byte copy share one bitmap.
    mutable std::mutex bitmapMutex;
    std::shared_ptr<const Bitmap> leftBitmap;
    std::shared_ptr<const Bitmap> rightBitmap;
    BitmapSize leftSize;
    BitmapSize rightSize;
    std::string leftPath;
    std::string rightPath;

    // PASS_PREFIXES[passNumber] in the program's language.
    const char* passPrefix() const;
    // The five counters, the four statistics and the run; passNumber and currentKey stay.
    void resetPassCounters();
    void addNotFollowed(const NotFollowed& passedOver);
    NotFollowed notFollowed() const { return { linksNotFollowed, mountPointsNotFollowed }; }
    // Also forgets the files passed over.
    void resetNotFollowed();
    void addPassedOver(PassedOverReason reason, const std::string& path);
    PassedOverFiles passedOverFiles() const;
    // Either picture may be null. Copies of large ones are made here, on the caller's thread,
    // so that the caller may free the pictures once this returns.
    void storePair(Bitmap left, std::string leftFile, Bitmap right, std::string rightFile);
    // forEach, when given, shares out the rows of the copies.
    void storePair(const std::shared_ptr<const Bitmap>& left, std::string leftFile,
                   const std::shared_ptr<const Bitmap>& right, std::string rightFile,
                   const ForEachIndex& forEach = {});
    void releaseViewerBitmaps();
};

} // namespace varnock
