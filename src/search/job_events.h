#pragma once

#include "platform/file_system.h"
#include "platform/folder_stamp.h"
#include "platform/trash.h"
#include "search/folder_rows.h"
#include "search/size_key.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnock {

// The three result lines of the main window, one per pass.
enum class ResultLine { PassA, PassB, CrossPass };

enum class ResultText { Cleared, Started, Final };

// New dates for the row of one folder, read after a job changed them.
struct FolderDatesUpdate {
    ListId list { ListId::A };
    std::string folder;
    FolderTimes times;
};

enum class RecycleWhat { File, Folder };

// The rule that chose which file of a similar pair went: the pass's policy, or for DeleteSmaller
// with two files of one byte size the rule it falls back to.
enum class DecidedBy { Newer, Older, A, B, Smaller };

// One item a job moved to the trash or meant to, with what led to it.
struct RecycleRequest {
    RecycleWhat what { RecycleWhat::File };
    std::string path;
    std::uint64_t size { 0 }; // the bytes of a file, as compared
    // For a similar pair: the file that stays, the pass and the pair's statistics.
    std::string keptPath;
    int passNumber { 0 };
    SizeKey key { 0 };
    int meanDelta { 0 };
    int meanDistance { 0 };
    DecidedBy decidedBy { DecidedBy::Older };
};

// Who kept an item where it was: the job, because it changed since it was compared, or the trash.
enum class RefusedBy { Job, Trash };

// The counters of one pass as it ended.
struct PassCounters {
    int pass { 0 };
    int loaded { 0 };
    int compared { 0 };
    int hits { 0 };
    int deleted { 0 };
    int failed { 0 };
};

// What a job reports, and all it ever tells a front end: the job has done what each event says
// by the time it is sent. Every event returns only once the front end has taken it (the desktop
// program shows it on its window thread while the job thread waits, the headless front end
// prints, tests record), so that what is shown never runs ahead of what was done. Never send one
// from the window thread. A front end leaves alone the events it does not show.
class JobEvents {
public:
    virtual ~JobEvents() = default;

    // First part of the status bar.
    virtual void statusText(std::string_view) {}
    // First part of the status bar, naming an item as it goes to the trash. A front end that
    // names every move on its own may leave it out.
    virtual void itemText(std::string_view text) { statusText(text); }
    // Second part of the status bar: the job thread count.
    virtual void threadText(std::string_view) {}
    virtual void resultLine(ResultLine, ResultText, std::string_view) {}
    // One more folder of the list is catalogued.
    virtual void folderScanned(ListId) {}
    virtual void passFinished(const PassCounters&) {}
    // A walk passed over a folder it could not read or a path too long to follow, for the reason
    // given, and went on.
    virtual void notWalked(std::string_view /*path*/, std::string_view /*reason*/) {}
    // SearchProgress holds a new similar pair and its statistics.
    virtual void pairFound() {}
    // The item is in the trash (in a dry run: in the trash that only records), where the trash
    // said it put it. A refusal of the same request may follow when the job put it back at once.
    virtual void fileMoved(const RecycleRequest&, const TrashedItem&) {}
    virtual void fileRefused(const RecycleRequest&, RefusedBy, std::string_view /*reason*/) {}
    virtual void folderStamped(const FolderStamp&) {}
    // A folder job changed the folder's dates.
    virtual void folderDatesChanged(const FolderDatesUpdate&) {}
    // The dates of the list's ticked folders as a pass that compared their files left them; a
    // folder that could not be read is not among them.
    virtual void tickedFolderDates(ListId, const std::vector<FolderDatesUpdate>&) {}
    // The catalogue's order did not verify; waits until the user has acknowledged it.
    virtual void sortError() {}
    // A put-back job tried the item at position of its list, with this result.
    virtual void itemPutBack(std::size_t /*position*/, const PutBackResult&) {}
};

} // namespace varnock
