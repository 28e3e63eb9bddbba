#pragma once

#include "platform/image_decoder.h"
#include "search/policies.h"
#include "search/search_progress.h"
#include "search/search_tuning.h"
#include "search/search_window.h"

#include <atomic>
#include <string>

namespace varnock {

enum class JobKind {
    JOB_DELETE_EMPTY_SUBFOLDERS = 6,
    JOB_FOLDER_CREATED_OLDEST = 7,
    JOB_FOLDER_MODIFIED_NEWEST = 8,
    JOB_FIND_SIMILAR = 9,
};

// Shared by the window thread and the job thread for the life of the program.
struct JobFlags {
    // Set by the window thread when it starts a job, cleared by the job thread at its very end.
    std::atomic<bool> busy { false };
    // Set by Stop; cleared by every start.
    std::atomic<bool> stop { false };
    std::atomic<int> threadCount { 0 };
};

// A dry run decides everything a real run would, changes nothing on disk, and reports the same.
enum class JobEffects { Apply, DryRun };

struct JobRequest {
    JobKind kind { JobKind::JOB_FIND_SIMILAR };
    std::string folder;        // kinds 6, 7, 8
    ListId list { ListId::A }; // kinds 6, 7, 8: the list the command came from
    int policyA { POLICY_NONE };
    int policyB { POLICY_NONE };
    int policyAB { POLICY_NONE };
    int threshold { 0 };
    JobEffects effects { JobEffects::Apply };
    SearchTuning tuning; // kind 9
    JobFlags* flags { nullptr };
    SearchWindow* window { nullptr };
    const ImageDecoder* decoder { nullptr };
    SearchProgress* progress { nullptr };
};

} // namespace varnock
