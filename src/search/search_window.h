#pragma once

#include "platform/file_system.h"
#include "search/size_key.h"

#include <string>
#include <string_view>

namespace varnock {

enum class ListId { A, B };

// The three result lines of the main window, one per pass.
enum class ResultLine { PassA, PassB, CrossPass };

enum class ResultText { Cleared, Started, Final };

struct FolderRow {
    std::string folder;
    bool ticked { false };
};

// New dates for the row of one folder, read after a job changed them.
struct FolderDatesUpdate {
    ListId list { ListId::A };
    std::string folder;
    FolderTimes times;
};

enum class FolderTime { Creation, LastWrite };

// A folder time a job set, or would set in a dry run, and how that went.
struct FolderStamp {
    std::string folder;
    FolderTime which { FolderTime::LastWrite };
    FileTime time;
    SetTimeResult result { SetTimeResult::Done };
};

enum class RecycleWhat { File, Folder };

// One item to move to the trash, with what led to it.
struct RecycleRequest {
    RecycleWhat what { RecycleWhat::File };
    std::string path;
    // For a similar pair: the file that stays, the pass and the pair's statistics.
    std::string keptPath;
    int passNumber { 0 };
    SizeKey key { 0 };
    int meanDelta { 0 };
    int meanDistance { 0 };
};

// Everything a job asks of the window. Each call returns only when the window has served it: the
// desktop program runs it on its window thread while the job thread waits, the headless front end
// prints, tests record. Never call it from the window thread.
class SearchWindow {
public:
    virtual ~SearchWindow() = default;

    // First part of the status bar.
    virtual void setStatusText(std::string_view text) = 0;
    // Second part of the status bar: the job thread count.
    virtual void setThreadText(std::string_view text) = 0;
    virtual void setResultLine(ResultLine line, ResultText kind, std::string_view text) = 0;

    virtual int folderRowCount(ListId list) = 0;
    virtual FolderRow folderRow(ListId list, int index) = 0;
    // Shows the list's rows at once.
    virtual void repaintList(ListId list) = 0;
    // Reads the dates of the list's ticked folders anew.
    virtual void refreshTickedFolderDates(ListId list) = 0;
    virtual void updateFolderDates(const FolderDatesUpdate& update) = 0;

    // Waits until the user has acknowledged it.
    virtual void showSortError() = 0;
    // SearchProgress holds a new similar pair and its statistics: show them.
    virtual void showMatchedPair() = 0;

    // Moves the item to the trash; false when it stays where it is.
    virtual bool recycle(const RecycleRequest& request) = 0;
    // The job did not ask for the item to be recycled after all: it changed since it was
    // compared. Only the headless front end reports these.
    virtual void recycleRefused(const RecycleRequest&, std::string_view /*reason*/) {}
    // A folder job stamped a folder. Only the headless front end lists these.
    virtual void folderStamped(const FolderStamp&) {}
};

} // namespace varnock
