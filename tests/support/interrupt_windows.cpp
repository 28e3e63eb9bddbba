#include "interrupt.h"

#include <windows.h>

namespace varnock::testing {

bool interruptThisProcess() {
    // A test runs without a console, or in one that other programs share.
    FreeConsole();
    return AllocConsole() && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
}

} // namespace varnock::testing
