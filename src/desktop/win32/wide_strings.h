#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace varnock::win32 {

// The engine's UTF-8 (WTF-8 for paths) as the UTF-16 every wide call takes; a text that is not
// WTF-8 comes out empty rather than as another name.
std::wstring wide(std::string_view text);
std::string utf8(std::wstring_view text);

// A window's text, whole.
std::wstring windowText(HWND window);

} // namespace varnock::win32
