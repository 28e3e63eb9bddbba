#include "desktop/win32/wide_strings.h"

#include "platform/windows/wide_text.h"

namespace varnock::win32 {

std::wstring wide(std::string_view text) {
    return fromWtf8(text).value_or(std::wstring());
}

std::string utf8(std::wstring_view text) {
    return toWtf8(text);
}

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace varnock::win32
