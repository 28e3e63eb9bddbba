/*
 * Reports what a run's walks passed over, as a JSON event or as plain text depending on the output
 * format, from the counts gathered in the progress.
 */
#include "cli/walk_summary.h"

#include <cstdio>

namespace varnock {

void printNotFollowed(OutputFormat format, const SearchProgress& progress) {
    const NotFollowed passedOver = progress.notFollowed();
    if (!passedOver.any())
        return;
    if (format == OutputFormat::Json)
        std::printf("{\"event\":\"not-followed\",\"links\":%d,\"mountPoints\":%d}\n",
                    passedOver.links, passedOver.mountPoints);
    else
        std::printf("not followed: %d links, %d mount points\n", passedOver.links,
                    passedOver.mountPoints);
    // Flushed so that a reader on a pipe gets the line at once.
    std::fflush(stdout);
}

} // namespace varnock
