#pragma once

#include "platform/file_system.h"
#include "search/job_events.h"
#include "search/sample_buffer.h"
#include "search/search_context.h"
#include "search/search_progress.h"
#include "search/size_key.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace varnock {

// The candidate files of one folder list for one search job, ordered by SizeKey once complete.
struct ImageCatalog {
    // Scan order.
    std::vector<std::string> fileNames;
    // Folder paths as handed to scanFolderTree; one entry per run of files from one folder.
    std::vector<std::string> folders;
    // Which folder on disk each of folders was when it was walked.
    std::vector<FileIdentity> folderIdentities;
    std::vector<int> folderIndex;
    // Which file on disk each entry is, so that two paths to one file are never a pair.
    std::vector<FileIdentity> fileIdentities;
    const std::atomic<bool>* stopFlag { nullptr };
    // Emptied by completeCatalog.
    std::vector<SizeKey> keys;

    // Sorted positions, after completeCatalog.
    std::vector<int> order;
    std::vector<std::unique_ptr<SampleBuffer>> samples;
    std::vector<SizeKey> sortedKeys;

    ListId list { ListId::A };
    // The list's rows as the pass that scanned the catalogue read them at its start.
    std::vector<FolderRow> rows;
    SearchContext* context { nullptr }; // the job's, which outlives the catalogue

    bool stopRequested() const { return stopFlag && stopFlag->load(); }
    std::size_t size() const { return fileNames.size(); }
    // The full path of the file at a sorted position.
    std::string pathAt(std::size_t position) const;
    FileIdentity identityAt(std::size_t position) const {
        return fileIdentities[static_cast<std::size_t>(order[position])];
    }
    CatalogFile fileAt(std::size_t position) const {
        const auto folder = static_cast<std::size_t>(folderIndex[order[position]]);
        return CatalogFile { pathAt(position), identityAt(position), folderIdentities[folder] };
    }
};

// True for names that "*.jpg" matches: ending in ".jpg" in any letter case. The catalogue takes
// only such files.
bool matchesJpegPattern(std::string_view name);

// Adds every "*.jpg" file below folder whose header yields a size, subfolders first, walked as
// walkFolderTree walks (no link followed below folder, no trash folder, other disks entered); the
// links it passed over are added to progress.
void scanFolderTree(const std::string& folder, ImageCatalog& catalog, SearchProgress& progress);

// Just past the run of equal keys of a completed catalogue that starts at first.
std::size_t runEnd(const ImageCatalog& catalog, std::size_t first);

// Orders a filled catalogue by key and verifies the order.
void completeCatalog(ImageCatalog& catalog);

// Quicksort of keys[lo..hi] (both inclusive), applying each exchange to order as well. Its exact
// course decides which of two equal-sized files comes first.
void sortKeysWithOrder(int lo, int hi, std::vector<int>& order, std::vector<SizeKey>& keys);

void releaseCatalog(ImageCatalog& catalog);

} // namespace varnock
