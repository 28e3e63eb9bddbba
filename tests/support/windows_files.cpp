#include "windows_files.h"

#include "platform/file_system.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_handles.h"
#include "platform/windows/win32_path.h"
#include "scoped_link.h"

#include <vector>

namespace varnock::testing {

namespace {

// Waits for a child as long as a slow machine may need to start a process under Wine.
constexpr DWORD CHILD_TIMEOUT_MILLISECONDS = 120'000;

// What a Linux program started from here makes or removes is waited for by looking.
constexpr int HOST_PROGRAM_POLLS = 200;
constexpr DWORD HOST_PROGRAM_POLL_MILLISECONDS = 25;

bool runProcess(const std::wstring& program, std::wstring commandLine, wchar_t* environment) {
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, environment, nullptr, &startup, &process))
        return false;
    const FileHandle processHandle { process.hProcess };
    const FileHandle threadHandle { process.hThread };
    return WaitForSingleObject(processHandle.get(), CHILD_TIMEOUT_MILLISECONDS) == WAIT_OBJECT_0;
}

std::wstring quoted(const std::string& text) {
    return L"\"" + *fromWtf8(text) + L"\"";
}

// Wine starts a Linux program named by its drive path, without a handle to wait on.
void runOnHost(const std::wstring& program, const std::wstring& arguments) {
    runProcess(L"Z:\\bin\\" + program, program + L" " + arguments, nullptr);
}

} // namespace

bool makeWindowsFolders(const std::string& path) {
    if (isDirectory(path))
        return true;
    const std::string parent = parentFolder(path);
    if (parent != path && !makeWindowsFolders(parent))
        return false;
    const auto wide = win32Path(path);
    return wide && CreateDirectoryW(wide->c_str(), nullptr);
}

bool writeWindowsFile(const std::string& path, std::string_view bytes) {
    const auto wide = win32Path(path);
    if (!wide || !makeWindowsFolders(parentFolder(path)))
        return false;
    const FileHandle file { CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr) };
    DWORD written = 0;
    return file &&
           WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           written == bytes.size();
}

std::string readWindowsFile(const std::string& path) {
    const auto wide = win32Path(path);
    if (!wide)
        return {};
    const FileHandle file { CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr) };
    std::string bytes;
    char buffer[4096];
    DWORD done = 0;
    while (file && ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr) && done > 0)
        bytes.append(buffer, done);
    return bytes;
}

std::optional<std::string> hostPathOf(const std::string& windowsPath) {
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    const auto convert = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    const auto wide = fromWtf8(windowsPath);
    if (!convert || !wide)
        return std::nullopt;
    char* unixPath = convert(wide->c_str());
    if (!unixPath)
        return std::nullopt;
    std::string path = unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);
    return path;
}

ScopedLink::ScopedLink(const std::string& target, const std::string& link, LinkKind kind)
    : m_link(link), m_kind(kind) {
    if (!runningUnderWine()) {
        CreateSymbolicLinkW(fromWtf8(link)->c_str(), fromWtf8(target)->c_str(),
                            (kind == LinkKind::Folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                                SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
        return;
    }
    const auto hostLink = hostPathOf(link);
    const bool absolute = target.size() > 1 && target[1] == ':';
    const auto hostTarget = absolute ? hostPathOf(target) : std::optional(target);
    if (!hostLink || !hostTarget)
        return;
    runOnHost(L"ln", L"-s " + quoted(*hostTarget) + L" " + quoted(*hostLink));
    for (int poll = 0; poll < HOST_PROGRAM_POLLS && !entryExists(link); ++poll)
        Sleep(HOST_PROGRAM_POLL_MILLISECONDS);
}

ScopedLink::~ScopedLink() {
    if (!runningUnderWine()) {
        const auto wide = fromWtf8(m_link);
        if (m_kind == LinkKind::Folder)
            RemoveDirectoryW(wide->c_str());
        else
            DeleteFileW(wide->c_str());
        return;
    }
    const auto hostLink = hostPathOf(m_link);
    if (!hostLink)
        return;
    runOnHost(L"rm", L"-f " + quoted(*hostLink));
    for (int poll = 0; poll < HOST_PROGRAM_POLLS && entryExists(m_link); ++poll)
        Sleep(HOST_PROGRAM_POLL_MILLISECONDS);
}

bool runTestInChild(const std::string& testName,
                    const std::map<std::wstring, std::wstring>& environment) {
    std::map<std::wstring, std::wstring> variables = environment;
    const LPWCH current = GetEnvironmentStringsW();
    for (const wchar_t* entry = current; *entry; entry += wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        const auto equals = text.find(L'=', 1);
        if (equals != std::wstring_view::npos)
            variables.emplace(std::wstring(text.substr(0, equals)),
                              std::wstring(text.substr(equals + 1)));
    }
    FreeEnvironmentStringsW(current);
    std::wstring block;
    for (const auto& [name, value] : variables)
        block += name + L"=" + value + L'\0';
    block += L'\0';
    std::vector<wchar_t> program(MAX_PATH);
    while (GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())) >=
           program.size())
        program.resize(program.size() * 2);
    const std::wstring self = program.data();
    return runProcess(self,
                      L"\"" + self + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                          *fromWtf8(testName),
                      block.data());
}

} // namespace varnock::testing
