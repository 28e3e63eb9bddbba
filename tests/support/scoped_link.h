#pragma once

#include <string>

namespace varnock::testing {

enum class LinkKind { File, Folder };

// A symbolic link at link to target (relative to the link's folder or absolute), removed at the
// end, before the folder it is in, as the platform makes them. Under Wine both happen on the Linux
// side, with ln -s and rm: Wine's CreateSymbolicLinkW reports success and makes nothing, and Wine's
// calls act on what a link leads to (DeleteFileW deletes the target, RemoveDirectoryW finds it not
// empty, so that std::filesystem::remove_all never ends). Whether it exists is for the caller to
// look.
class ScopedLink {
public:
    ScopedLink(const std::string& target, const std::string& link, LinkKind kind);
    ~ScopedLink();
    ScopedLink(const ScopedLink&) = delete;
    ScopedLink& operator=(const ScopedLink&) = delete;

private:
    std::string m_link;
    LinkKind m_kind;
};

} // namespace varnock::testing
