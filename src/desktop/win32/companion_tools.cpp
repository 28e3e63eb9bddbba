#include "desktop/win32/companion_tools.h"

#include "desktop/win32/wide_strings.h"
#include "platform/windows/win32_handles.h"

#include <shlobj.h>

namespace varnock::win32 {

namespace {

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

// The file a shortcut leads to; empty when it leads nowhere that can be read.
std::wstring shortcutTarget(const std::wstring& shortcut) {
    IShellLinkW* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&created))))
        return {};
    const ComPtr<IShellLinkW> link(created);
    IPersistFile* persisted = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persisted))))
        return {};
    const ComPtr<IPersistFile> file(persisted);
    if (FAILED(file->Load(shortcut.c_str(), STGM_READ)) ||
        FAILED(link->Resolve(nullptr, SLR_NO_UI | SLR_NOSEARCH | SLR_NOTRACK)))
        return {};
    std::wstring target(32768, L'\0');
    if (FAILED(link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, 0)))
        return {};
    target.resize(wcslen(target.c_str()));
    return target;
}

} // namespace

ToolPaths locateCompanionTools() {
    ToolPaths tools;
    const std::wstring folder = programFolder();
    for (std::size_t index = 0; index < tools.size(); ++index) {
        const std::wstring candidate =
            folder + L'\\' + wide(companionToolName(static_cast<CompanionTool>(index))) + L".exe";
        if (isFile(candidate)) {
            tools[index] = utf8(candidate);
            continue;
        }
        const std::wstring shortcut = candidate + L".lnk";
        if (!isFile(shortcut))
            continue;
        const std::wstring target = shortcutTarget(shortcut);
        if (!target.empty() && isFile(target))
            tools[index] = utf8(target);
    }
    return tools;
}

} // namespace varnock::win32
