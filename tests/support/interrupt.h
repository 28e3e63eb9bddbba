#pragma once

namespace varnock::testing {

// Sends this process what Ctrl-C sends it: SIGINT on Linux, the console's Ctrl-C event on Windows
// (in a console of its own, which only this process shares). False when it could not.
bool interruptThisProcess();

} // namespace varnock::testing
