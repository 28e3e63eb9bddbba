#include "desktop/win32/folder_browser.h"

#include "desktop/shared/folder_list_texts.h"
#include "desktop/win32/wide_strings.h"
#include "platform/windows/win32_handles.h"

#include <memory>
#include <shlobj.h>

namespace varnock::win32 {

namespace {

int CALLBACK onBrowserEvent(HWND browser, UINT message, LPARAM, LPARAM initial) {
    if (message != BFFM_INITIALIZED)
        return 0;
    RECT frame {};
    GetWindowRect(browser, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(browser, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
                 GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, initial);
    return 0;
}

} // namespace

std::optional<std::string> browseForFolder(HWND owner, const std::string& initial) {
    const std::wstring initialFolder = wide(initial);
    const std::wstring title = wide(folderBrowserTitle());
    std::wstring displayName(MAX_PATH, L'\0');
    BROWSEINFOW browse {};
    browse.hwndOwner = owner;
    browse.pszDisplayName = displayName.data();
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = onBrowserEvent;
    browse.lParam = reinterpret_cast<LPARAM>(initialFolder.c_str());
    const std::unique_ptr<ITEMIDLIST_ABSOLUTE, CoTaskMemFreer> chosen(SHBrowseForFolderW(&browse));
    if (!chosen)
        return std::nullopt;
    // SHGetPathFromIDListEx takes a buffer of any length: a long path is no MAX_PATH.
    std::wstring path(32768, L'\0');
    if (!SHGetPathFromIDListEx(chosen.get(), path.data(), static_cast<DWORD>(path.size()),
                               GPFIDL_DEFAULT))
        return std::nullopt;
    path.resize(wcslen(path.c_str()));
    return utf8(path);
}

} // namespace varnock::win32
