#include "platform/local_time.h"

namespace varnock {

bool toLocalTime(std::int64_t seconds, std::tm& local) {
    const auto value = static_cast<std::time_t>(seconds);
    return localtime_r(&value, &local) != nullptr;
}

} // namespace varnock
