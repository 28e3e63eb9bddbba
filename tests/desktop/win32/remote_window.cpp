#include "remote_window.h"

#include "platform/windows/wide_text.h"

#include <commctrl.h>
#include <thread>
#include <vector>

namespace varnock::testing {

namespace {

constexpr std::size_t REMOTE_TEXT_CHARACTERS = 4096;

// A block of memory in another process, freed with it.
class RemoteMemory {
public:
    RemoteMemory(HANDLE process, std::size_t bytes)
        : m_process(process),
          m_address(VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE)) {}
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory() {
        if (m_address)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    void* address() const { return m_address; }
    bool write(const void* data, std::size_t bytes, std::size_t offset = 0) const {
        return WriteProcessMemory(m_process, static_cast<char*>(m_address) + offset, data, bytes,
                                  nullptr);
    }

private:
    HANDLE m_process;
    void* m_address;
};

std::wstring programBesideThisOne() {
    // The longest path Windows names a module by.
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"Varnock.exe";
}

struct WindowSearch {
    DWORD processId;
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM search) {
    auto& wanted = *reinterpret_cast<WindowSearch*>(search);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    std::wstring className(256, L'\0');
    className.resize(static_cast<std::size_t>(
        GetClassNameW(window, className.data(), static_cast<int>(className.size()))));
    if (processId != wanted.processId || className != wanted.windowClass)
        return TRUE;
    wanted.found = window;
    return FALSE;
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

DrivenProgram::DrivenProgram(const std::wstring& arguments) {
    const std::wstring program = programBesideThisOne();
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &m_process))
        m_process = {};
}

DrivenProgram::~DrivenProgram() {
    if (!m_process.hProcess)
        return;
    if (!waitForExit(std::chrono::milliseconds(0)))
        TerminateProcess(m_process.hProcess, 1);
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

HWND DrivenProgram::waitForWindow(const wchar_t* windowClass, int lastChild) const {
    HWND window = nullptr;
    waitUntil([&] {
        WindowSearch search { m_process.dwProcessId, windowClass, nullptr };
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        window = search.found;
        return window && GetDlgItem(window, lastChild) && IsWindowVisible(window);
    });
    return window && IsWindowVisible(window) ? window : nullptr;
}

HWND DrivenProgram::waitForMenu() const {
    HWND menu = nullptr;
    waitUntil(
        [&] {
            WindowSearch search { m_process.dwProcessId, L"#32768", nullptr };
            EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
            menu = search.found && IsWindowVisible(search.found) ? search.found : nullptr;
            return menu != nullptr;
        },
        std::chrono::seconds(10));
    return menu;
}

void DrivenProgram::chooseFromContextMenu(HWND window, HWND list, int steps) const {
    RECT rect {};
    GetWindowRect(list, &rect);
    PostMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list),
                 MAKELPARAM(rect.left + 10, rect.top + 10));
    HWND menu = waitForMenu();
    if (!menu)
        return;
    // The menu's loop takes every key of its thread's queue.
    for (int step = 0; step < steps; ++step)
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

std::string DrivenProgram::text(HWND window) const {
    std::wstring text(REMOTE_TEXT_CHARACTERS, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return toWtf8(text);
}

std::wstring DrivenProgram::readRemoteText(const void* address, std::size_t maxCharacters) const {
    std::vector<wchar_t> buffer(maxCharacters + 1, L'\0');
    SIZE_T read = 0;
    ReadProcessMemory(m_process.hProcess, address, buffer.data(), maxCharacters * sizeof(wchar_t),
                      &read);
    buffer[read / sizeof(wchar_t)] = L'\0';
    return buffer.data();
}

std::string DrivenProgram::listText(HWND list, int row, int column) const {
    const std::size_t textOffset = sizeof(LVITEMW);
    RemoteMemory memory(m_process.hProcess, textOffset + REMOTE_TEXT_CHARACTERS * sizeof(wchar_t));
    LVITEMW item {};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(memory.address()) + textOffset);
    item.cchTextMax = static_cast<int>(REMOTE_TEXT_CHARACTERS);
    if (!memory.address() || !memory.write(&item, sizeof item))
        return {};
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(memory.address()));
    return toWtf8(readRemoteText(item.pszText, REMOTE_TEXT_CHARACTERS));
}

int DrivenProgram::listCount(HWND list) const {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

std::string DrivenProgram::statusText(HWND bar, int part) const {
    RemoteMemory memory(m_process.hProcess, REMOTE_TEXT_CHARACTERS * sizeof(wchar_t));
    if (!memory.address())
        return {};
    const LRESULT answer = SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part),
                                        reinterpret_cast<LPARAM>(memory.address()));
    const auto type = static_cast<UINT>(
        HIWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0)));
    // An owner-drawn part answers with its data, which Varnock.exe makes its text.
    const void* text =
        (type & SBT_OWNERDRAW) ? reinterpret_cast<const void*>(answer) : memory.address();
    return toWtf8(readRemoteText(text, REMOTE_TEXT_CHARACTERS));
}

void DrivenProgram::click(HWND parent, int id) const {
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(parent, id)));
}

std::optional<DWORD> DrivenProgram::waitForExit(std::chrono::milliseconds timeout) const {
    if (WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(timeout.count())) !=
        WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

} // namespace varnock::testing
