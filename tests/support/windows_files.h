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

// Runs this test program again with only the named test (which may be DISABLED_), with extra
// variables in its environment, and waits for it; true when it ran to its end.
bool runTestInChild(const std::string& testName,
                    const std::map<std::wstring, std::wstring>& environment);

} // namespace varnock::testing
