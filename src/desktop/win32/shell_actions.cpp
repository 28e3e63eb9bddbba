#include "desktop/win32/shell_actions.h"

#include "desktop/win32/wide_strings.h"

#include <shellapi.h>

namespace varnock::win32 {

namespace {

// The number every companion tool receives after the folder.
constexpr const wchar_t* TOOL_MODE = L"1";

std::string systemMessage(DWORD error) {
    wchar_t* text = nullptr;
    // Freed with LocalFree, as FORMAT_MESSAGE_ALLOCATE_BUFFER asks.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : utf8(message);
}

ShellFailure execute(HWND owner, const wchar_t* verb, const std::wstring& file,
                     const std::wstring& parameters) {
    SHELLEXECUTEINFOW execute {};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    execute.hwnd = owner;
    execute.lpVerb = verb;
    execute.lpFile = file.c_str();
    execute.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&execute))
        return {};
    return systemMessage(GetLastError());
}

bool isRoot(std::wstring_view folder) {
    return folder.size() <= 3 && folder.size() >= 2 && folder[1] == L':';
}

} // namespace

std::string withoutTrailingSeparator(const std::string& folder) {
    std::string trimmed = folder;
    while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/') &&
           !isRoot(wide(trimmed)))
        trimmed.pop_back();
    return trimmed;
}

ShellFailure exploreFolder(HWND owner, const std::string& folder) {
    return execute(owner, L"explore", wide(withoutTrailingSeparator(folder)), {});
}

ShellFailure exploreParentFolder(HWND owner, const std::string& folder) {
    std::wstring parent = wide(withoutTrailingSeparator(folder));
    const std::size_t separator = parent.find_last_of(L"\\/");
    if (!isRoot(parent) && separator != std::wstring::npos)
        parent.resize(separator + (isRoot(parent.substr(0, separator + 1)) ? 1 : 0));
    return execute(owner, L"explore", parent, {});
}

ShellFailure launchTool(HWND owner, const std::string& tool, const std::string& folder) {
    std::wstring folderText = wide(withoutTrailingSeparator(folder));
    // Quoted, so that a folder with blanks in it reaches the tool as one argument; a root's
    // backslash is doubled, or it would escape the closing quote.
    if (folderText.ends_with(L'\\'))
        folderText += L'\\';
    return execute(owner, nullptr, wide(tool), L"\"" + folderText + L"\" " + TOOL_MODE);
}

} // namespace varnock::win32
