#pragma once

#include "search/job_events.h"

namespace varnock {

// Which file of a similar pair inside one list goes to the trash. DeleteSmaller keeps the file of
// more bytes, the better encode of one picture size; equal sizes go as DeleteOlder.
enum class InsidePolicy { None, DeleteNewer, DeleteOlder, DeleteSmaller };

// Which file of a similar pair between the lists goes to the trash. DeleteSmaller: as inside a
// list; equal sizes go as DeleteB.
enum class BetweenPolicy { None, DeleteA, DeleteB, DeleteSmaller };

// How far apart two pixels' colours may be for a pair to count as similar.
enum class Tolerance { Within32, Within64, Within96 };

// The squared colour distance every sample and pixel must stay below.
constexpr int squaredDistanceLimit(Tolerance tolerance) {
    switch (tolerance) {
    case Tolerance::Within32:
        return 32 * 32 * 3;
    case Tolerance::Within64:
        return 64 * 64 * 3;
    case Tolerance::Within96:
        return 96 * 96 * 3;
    }
    return 0;
}

// What one pass decides with, handed to the pass and its walk.
struct PassSettings {
    ResultLine resultLine { ResultLine::PassA };
    InsidePolicy inside { InsidePolicy::None };    // passes 1 and 2
    BetweenPolicy between { BetweenPolicy::None }; // pass 3
    // The squared colour distance limit; see squaredDistanceLimit.
    int threshold { squaredDistanceLimit(Tolerance::Within32) };
};

} // namespace varnock
