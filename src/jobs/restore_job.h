#pragma once

#include "jobs/job_request.h"
#include "platform/trash.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnock {

struct RestoreRequest {
    std::vector<std::string> folders;  // items whose original path lies below one of these
    std::optional<std::int64_t> since; // seconds since 1970; items deleted earlier stay
    JobEffects effects { JobEffects::DryRun };
    const std::atomic<bool>* stop { nullptr }; // when set, nothing more is put back
};

enum class RestoreOutcome { Restored, WouldRestore, SkippedExists, Damaged, Failed };

struct RestoreItem {
    RestoreOutcome outcome { RestoreOutcome::Failed };
    std::string originalPath; // empty for a damaged record that does not tell it
    std::string infoPath;
    std::string reason; // for the outcomes other than the first two
};

struct RestoreTotals {
    int restored { 0 };
    int wouldRestore { 0 };
    int skippedExists { 0 };
    int damaged { 0 };
    int failed { 0 };
    // Damaged records that tell no path, so that they may belong below any folder: left alone.
    int unplaced { 0 };
    bool allDone() const { return skippedExists == 0 && damaged == 0 && failed == 0; }
};

// Puts back (or, in a dry run, lists) every trashed item the request names, parents before what
// they held, and tells report about each as it goes. Writes nothing but the items and their
// records. A damaged record is reported when its path lies below one of the folders; one that
// tells no path is only counted (unplaced).
RestoreTotals restoreFromTrash(Trash& trash, const RestoreRequest& request,
                               const std::function<void(const RestoreItem&)>& report);

} // namespace varnock
