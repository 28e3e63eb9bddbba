#include "platform/console.h"

#include "platform/windows/wide_text.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <thread>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

namespace varnock {

namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle && GetConsoleMode(handle, &mode);
}

// How many bytes at the start of text end on a whole UTF-8 sequence; the rest waits for the next
// read. A byte that cannot start a sequence ends one, so damaged text never stalls.
std::size_t wholeSequences(const char* text, std::size_t size) {
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

void writeToConsole(HANDLE console, const char* text, std::size_t size) {
    if (size == 0)
        return;
    // Bytes that are not UTF-8 show as U+FFFD; the program escapes them before they get here.
    const int units = MultiByteToWideChar(CP_UTF8, 0, text, int(size), nullptr, 0);
    std::wstring wide(std::size_t(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, int(size), wide.data(), units);
    const wchar_t* rest = wide.data();
    DWORD left = DWORD(wide.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, rest, left, &written, nullptr) || written == 0)
            return;
        rest += written;
        left -= written;
    }
}

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// The standard streams that are a console are pointed at a pipe, whose bytes a thread of its own
// hands to the console as UTF-16: every printf and iostream of the program and its libraries goes
// that way unchanged. Both streams share one pipe when both are the console, so that their lines
// keep the order they were written in.
class ConsoleRelay {
public:
    ConsoleRelay(HANDLE console, bool output, bool error) {
        // The standard handle closes as its descriptor is pointed at the pipe.
        HANDLE own = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), console, GetCurrentProcess(), &own, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            return;
        m_console.reset(own);
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0))
            return;
        m_readEnd.reset(readEnd);
        const int pipe = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_BINARY);
        if (pipe < 0) {
            CloseHandle(writeEnd);
            return;
        }
        if (output)
            redirect(stdout, pipe, STD_OUTPUT_HANDLE);
        if (error)
            redirect(stderr, pipe, STD_ERROR_HANDLE);
        _close(pipe);
        m_thread = std::thread([this] { relay(); });
    }

    // At the program's end: the last bytes reach the console before the process goes.
    ~ConsoleRelay() {
        if (!m_thread.joinable())
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        // The pipe ends when no stream writes to it any more.
        for (int stream : m_redirected)
            _close(stream);
        m_thread.join();
    }

    ConsoleRelay(const ConsoleRelay&) = delete;
    ConsoleRelay& operator=(const ConsoleRelay&) = delete;

private:
    void redirect(std::FILE* stream, int pipe, DWORD standardHandle) {
        const int number = _fileno(stream);
        std::fflush(stream);
        if (_dup2(pipe, number) != 0)
            return;
        SetStdHandle(standardHandle, reinterpret_cast<HANDLE>(_get_osfhandle(number)));
        // A terminal shows each write at once; a pipe would otherwise keep them till it is full.
        std::setvbuf(stream, nullptr, _IONBF, 0);
        m_redirected.push_back(number);
    }

    void relay() {
        std::string pending;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(m_readEnd.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
            pending.append(buffer, got);
            const std::size_t whole = wholeSequences(pending.data(), pending.size());
            writeToConsole(m_console.get(), pending.data(), whole);
            pending.erase(0, whole);
        }
        writeToConsole(m_console.get(), pending.data(), pending.size());
    }

    OwnedHandle m_console;
    OwnedHandle m_readEnd;
    std::vector<int> m_redirected;
    std::thread m_thread;
};

bool g_standardErrorIsConsole = false;

} // namespace

void setUpConsole() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    const bool outputIsConsole = isConsole(output);
    g_standardErrorIsConsole = isConsole(error);
    // The same bytes as on Linux where the output is kept: no carriage return before each line
    // feed.
    if (!outputIsConsole)
        _setmode(_fileno(stdout), _O_BINARY);
    if (!g_standardErrorIsConsole)
        _setmode(_fileno(stderr), _O_BINARY);
    if (!outputIsConsole && !g_standardErrorIsConsole)
        return;
    const HANDLE console = outputIsConsole ? output : error;
    // The progress line is drawn again in place with the terminal's escape sequences.
    DWORD mode = 0;
    if (GetConsoleMode(console, &mode))
        SetConsoleMode(console,
                       mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    static ConsoleRelay relay(console, outputIsConsole, g_standardErrorIsConsole);
}

bool standardErrorIsTerminal() {
    return g_standardErrorIsConsole;
}

std::vector<std::string> readProgramArguments(int, char**) {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    std::vector<std::string> arguments;
    if (!wide)
        return arguments;
    for (int index = 0; index < count; ++index)
        arguments.push_back(toWtf8(wide.get()[index]));
    return arguments;
}

} // namespace varnock
