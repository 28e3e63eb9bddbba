#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace varnock::testing {

// The unprivileged account tests switch to where folder permissions must apply to root too.
inline constexpr uid_t NOBODY = 65534;

enum class ChildAccount { Inherited, Nobody };

enum class ChildSetup { Done, CannotDropPrivileges };

struct ChildOutcome {
    ChildSetup setup { ChildSetup::Done };
    std::string output; // what the body returned
};

// Runs body in a forked child process, as nobody if asked, and returns what it returned. For
// what must not touch this process: environment that a library reads once (GLib's HOME and
// XDG_DATA_HOME) or a change of account. Call it while this process runs no other thread. None
// when the child could not be started or did not finish normally.
std::optional<ChildOutcome> runInChild(ChildAccount account,
                                       const std::function<std::string()>& body);

// Hands a whole tree to nobody, so that a child running as nobody meets only the permissions
// the test sets.
bool giveTreeToNobody(const std::string& root);

// Where GIO keeps the home trash: HOME and XDG_DATA_HOME for one child process.
struct TrashHome {
    std::string home;
    std::string dataHome;
};

// Call in a child, before anything touches GIO.
void useTrashHome(const TrashHome& trashHome);

} // namespace varnock::testing
