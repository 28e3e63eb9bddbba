#include "jobs/put_back_job.h"

#include "platform/file_system.h"

namespace varnock {

void putBackItems(Trash& trash, const std::vector<PutBackItem>& items,
                  const std::atomic<bool>* stop,
                  const std::function<void(std::size_t, const PutBackResult&)>& report) {
    for (std::size_t position = 0; position < items.size(); ++position) {
        if (stop && *stop)
            return;
        const std::string& walkFrom = items[position].walkFrom;
        // A folder that has gone is made again like the others below the nearest one there.
        report(position, trash.putBack(items[position].item,
                                       isDirectory(walkFrom) ? walkFrom : std::string()));
    }
}

} // namespace varnock
