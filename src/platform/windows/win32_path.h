#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace varnock {

// The path as every wide call takes it: absolute, with "\\?\" (or "\\?\UNC\" for a share) in
// front so that no 260-character limit applies and no name is read as a device such as CON.
// None when the path is not WTF-8.
std::optional<std::wstring> win32Path(std::string_view path);

// The plain spelling of a path that starts with "\\?\", for the calls that cannot take it.
std::wstring withoutLongPrefix(std::wstring_view path);

// Equal as Windows compares names: without regard to case.
bool samePathName(std::string_view left, std::string_view right);

// The reason Windows gives for an error code, as one line of UTF-8.
std::string windowsErrorText(DWORD error);

// Wine implements Windows over Linux and differs where Linux cannot do what Windows does.
bool runningUnderWine();

} // namespace varnock
