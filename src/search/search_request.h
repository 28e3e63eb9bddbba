#pragma once

#include "platform/file_system_view.h"
#include "platform/image_decoder.h"
#include "platform/trash.h"
#include "search/folder_rows.h"
#include "search/path_patterns.h"
#include "search/policies.h"
#include "search/search_tuning.h"

namespace varnock {

// Whether the counters count moves made, or in a dry run moves that would be made.
enum class MovesWording { Moved, WouldMove };

// The three policies of a search; with all three none there is nothing to search for.
struct SearchPolicies {
    InsidePolicy insideA { InsidePolicy::None };
    InsidePolicy insideB { InsidePolicy::None };
    BetweenPolicy between { BetweenPolicy::None };

    bool searchesAnything() const {
        return insideA != InsidePolicy::None || insideB != InsidePolicy::None ||
               between != BetweenPolicy::None;
    }
};

// The similar-image search over the ticked folders of both lists. None of the pointers is owned;
// each outlives the job.
struct SearchRequest {
    SearchPolicies policies;
    Tolerance tolerance { Tolerance::Within32 };
    SearchTuning tuning;
    const ImageDecoder* decoder { nullptr };
    FolderRows* rows { nullptr };
    // Takes every file the search recycles, on the job thread.
    Trash* trash { nullptr };
    // What the job sees of the disk: the disk itself, or for a dry run what the trash left of it.
    const FileSystemView* view { &systemFileSystem() };
    // WouldMove in a dry run, whose trash only records.
    MovesWording movesWording { MovesWording::Moved };
    // What the walks leave out below the ticked folders; none when null. Not owned.
    const PathPatterns* excluded { nullptr };
};

// The one way every front end and test asks for a search: the choices, then what the job works
// with, each of which must outlive it.
inline SearchRequest makeSearchRequest(const SearchPolicies& policies, Tolerance tolerance,
                                       const ImageDecoder& decoder, FolderRows& rows, Trash& trash,
                                       SearchTuning tuning = {}) {
    return SearchRequest { policies, tolerance, tuning, &decoder, &rows, &trash };
}

} // namespace varnock
