#include "jobs/put_back_job.h"

namespace varnock {

void putBackItems(Trash& trash, const std::vector<PutBackItem>& items,
                  const std::atomic<bool>* stop,
                  const std::function<void(std::size_t, const PutBackResult&)>& report) {
    for (std::size_t position = 0; position < items.size(); ++position) {
        if (stop && *stop)
            return;
        report(position, trash.putBack(items[position].item, items[position].walkFrom));
    }
}

} // namespace varnock
