#pragma once

#include "run_command.h"

#include <string>
#include <sys/mount.h>

namespace varnock::testing {

// A mount for one test (as root only). Unmounts at the end of the test, before the temporary
// folder holding the mount point goes.
class ScopedMount {
public:
    ScopedMount(const std::string& source, const std::string& target, const char* type,
                unsigned long flags, const char* options)
        : m_target(target) {
        m_mounted = mount(source.c_str(), target.c_str(), type, flags, options) == 0;
    }
    ~ScopedMount() {
        if (m_mounted)
            umount2(m_target.c_str(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    bool mounted() const { return m_mounted; }

private:
    std::string m_target;
    bool m_mounted { false };
};

// A file system image mounted through a loop device for one test (as root only), by mount(8),
// which sets up the loop device.
class LoopMount {
public:
    LoopMount(const std::string& image, const std::string& target) : m_target(target) {
        m_mounted = runCommand("mount -o loop " + shellQuoted(image) + " " + shellQuoted(target) +
                               " >/dev/null 2>&1")
                        .exitCode == 0;
    }
    ~LoopMount() {
        if (m_mounted)
            umount2(m_target.c_str(), MNT_DETACH);
    }
    LoopMount(const LoopMount&) = delete;
    LoopMount& operator=(const LoopMount&) = delete;
    bool mounted() const { return m_mounted; }

private:
    std::string m_target;
    bool m_mounted { false };
};

// A bindfs view of a folder for one test, with bindfs's default caching: for about a second the
// kernel answers a look at a path from what it last heard. Needs FUSE.
class BindfsMount {
public:
    BindfsMount(const std::string& source, const std::string& target) : m_target(target) {
        m_mounted = runCommand("bindfs " + shellQuoted(source) + " " + shellQuoted(target) +
                               " >/dev/null 2>&1")
                        .exitCode == 0;
    }
    ~BindfsMount() {
        if (m_mounted)
            runCommand("fusermount3 -u -z " + shellQuoted(m_target) + " >/dev/null 2>&1");
    }
    BindfsMount(const BindfsMount&) = delete;
    BindfsMount& operator=(const BindfsMount&) = delete;
    bool mounted() const { return m_mounted; }

private:
    std::string m_target;
    bool m_mounted { false };
};

} // namespace varnock::testing
