/*
 * Runs a function in a forked child and brings its string back through a pipe. The first byte of
 * the answer tells how the setup went: P when the account could not be changed, D when the body
 * ran, followed by its result. The parent reads to the end of the pipe, then reaps the child and
 * turns that byte into a ChildOutcome. The last two functions prepare the files and the
 * environment for such a child.
 */
#include "child_process.h"

#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varnock::testing {

namespace {

constexpr char CANNOT_DROP_PRIVILEGES = 'P';
constexpr char DONE = 'D';

bool becomeNobody() {
    // Groups go before the user: once setuid has given up root, setgroups and setgid would be
    // refused.
    return geteuid() == NOBODY ||
           (setgroups(0, nullptr) == 0 && setgid(NOBODY) == 0 && setuid(NOBODY) == 0);
}

void writeAll(int descriptor, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count <= 0)
            return;
        done += static_cast<std::size_t>(count);
    }
}

[[noreturn]] void runChild(ChildAccount account, const std::function<std::string()>& body,
                           int reply) {
    if (account == ChildAccount::Nobody && !becomeNobody()) {
        writeAll(reply, std::string(1, CANNOT_DROP_PRIVILEGES));
        _exit(0);
    }
    // The leading byte makes even an empty result one byte long, so the parent can tell it from a
    // child that died before answering.
    writeAll(reply, DONE + body());
    // No destructors or exit handlers of the parent's objects run in the child.
    _exit(0);
}

} // namespace

std::optional<ChildOutcome> runInChild(ChildAccount account,
                                       const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        runChild(account, body, pipeEnds[1]);
    }
    // While the parent still holds a write end, read never reports the end of the pipe and the
    // loop below would hang.
    close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    // Reading comes before waitpid because a child whose answer overfills the pipe blocks in write
    // until someone reads.
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || answer.empty())
        return std::nullopt;
    if (answer[0] == CANNOT_DROP_PRIVILEGES)
        return ChildOutcome { ChildSetup::CannotDropPrivileges, {} };
    return ChildOutcome { ChildSetup::Done, answer.substr(1) };
}

bool giveTreeToNobody(const std::string& root) {
    // The iterator below does not yield the root itself. lchown changes a symbolic link rather
    // than its target.
    if (lchown(root.c_str(), NOBODY, NOBODY) != 0)
        return false;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (lchown(it->path().c_str(), NOBODY, NOBODY) != 0)
            return false;
    }
    return !error;
}

void useTrashHome(const TrashHome& trashHome) {
    setenv("HOME", trashHome.home.c_str(), 1);
    setenv("XDG_DATA_HOME", trashHome.dataHome.c_str(), 1);
    setenv("GIO_USE_VFS", "local", 1);
}

} // namespace varnock::testing
