#include "cli/walk_summary.h"

#include "cli/standard_output.h"
#include "platform/text_format.h"

namespace varnock {

void printNotFollowed(OutputFormat format, const SearchProgress& progress) {
    const NotFollowed passedOver = progress.notFollowed();
    // A CSV table holds the moves and nothing else.
    if (!passedOver.any() || format == OutputFormat::Csv)
        return;
    if (format == OutputFormat::Json)
        writeOutputLine(formatText("{\"event\":\"not-followed\",\"links\":%d,\"mountPoints\":%d}",
                                   passedOver.links, passedOver.mountPoints));
    else
        writeOutputLine(formatText("not followed: %d links, %d mount points", passedOver.links,
                                   passedOver.mountPoints));
}

} // namespace varnock
