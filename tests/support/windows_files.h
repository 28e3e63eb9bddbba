#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace varnock::testing {

// Files made through the wide calls, so that long and non-ASCII paths work where the C++ library
// would pass them through the ANSI code page.
bool makeWindowsFolders(const std::string& path);
bool writeWindowsFile(const std::string& path, std::string_view bytes);
std::string readWindowsFile(const std::string& path);

// Under Wine, the Linux path of a Windows one.
std::optional<std::string> hostPathOf(const std::string& windowsPath);

enum class LinkKind { File, Folder };

// A symbolic link at link to target (relative to the link's folder or absolute), removed at the
// end, before the folder it is in. Under Wine both happen on the Linux side, with ln -s and rm:
// Wine's CreateSymbolicLinkW reports success and makes nothing, and Wine's calls act on what a
// link leads to (DeleteFileW deletes the target, RemoveDirectoryW finds it not empty, so that
// std::filesystem::remove_all never ends). Whether it exists is for the caller to look.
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

// Runs this test program again with only the named test (which may be DISABLED_), with extra
// variables in its environment, and waits for it; true when it ran to its end.
bool runTestInChild(const std::string& testName,
                    const std::map<std::wstring, std::wstring>& environment);

} // namespace varnock::testing
