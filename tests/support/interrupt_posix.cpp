#include "interrupt.h"

#include <csignal>

namespace varnock::testing {

bool interruptThisProcess() {
    return std::raise(SIGINT) == 0;
}

} // namespace varnock::testing
