#include "platform/windows/win32_path.h"

#include "platform/windows/wide_text.h"

#include <vector>

namespace varnock {

namespace {

constexpr std::wstring_view LONG_PREFIX = L"\\\\?\\";
constexpr std::wstring_view LONG_UNC_PREFIX = L"\\\\?\\UNC\\";
constexpr std::wstring_view DEVICE_PREFIX = L"\\\\.\\";

bool startsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isSlash(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool isDriveAbsolute(std::wstring_view path) {
    return path.size() >= 3 && path[1] == L':' && isSlash(path[2]);
}

bool isUnc(std::wstring_view path) {
    return path.size() >= 2 && isSlash(path[0]) && isSlash(path[1]);
}

// The current folder, or that of a drive ("C:") that is not the current one.
std::optional<std::wstring> currentFolder(const std::wstring& drive) {
    std::wstring folder(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            drive.empty() ? GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data())
                          : GetFullPathNameW(drive.c_str(), static_cast<DWORD>(folder.size()),
                                             folder.data(), nullptr);
        if (length == 0)
            return std::nullopt;
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        folder.resize(length);
    }
}

// Resolves "." and ".." and doubled separators of an absolute path by itself: GetFullPathNameW
// would also turn a name such as CON.jpg into the console device and drop trailing dots.
std::wstring normalised(std::wstring_view path) {
    std::size_t rootEnd = 3;
    std::wstring root;
    if (isUnc(path)) {
        // \\server\share\ is the root of a share.
        std::size_t end = 2;
        for (int part = 0; part < 2; ++part) {
            while (end < path.size() && !isSlash(path[end]))
                ++end;
            if (part == 0 && end < path.size())
                ++end;
        }
        rootEnd = end;
        root = L"\\\\" + std::wstring(path.substr(2, end - 2));
        for (wchar_t& c : root) {
            if (c == L'/')
                c = L'\\';
        }
        root.push_back(L'\\');
    } else {
        root = std::wstring(path.substr(0, 2)) + L"\\";
    }
    std::vector<std::wstring_view> parts;
    std::size_t start = rootEnd;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSlash(path[end]))
            ++end;
        const std::wstring_view part = path.substr(start, end - start);
        if (part == L"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::wstring result = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result.push_back(L'\\');
        result.append(parts[i]);
    }
    return result;
}

std::optional<std::wstring> absolute(const std::wstring& path) {
    if (isDriveAbsolute(path) || isUnc(path))
        return normalised(path);
    // "C:photos" lies below drive C:'s own current folder.
    const bool driveRelative = path.size() >= 2 && path[1] == L':';
    const auto folder = currentFolder(driveRelative ? path.substr(0, 2) : std::wstring());
    if (!folder || !(isDriveAbsolute(*folder) || isUnc(*folder)))
        return std::nullopt;
    // "\\photos" lies below the current drive's root.
    if (isSlash(path[0]))
        return normalised(folder->substr(0, 2) + path);
    return normalised(*folder + L"\\" + path.substr(driveRelative ? 2 : 0));
}

} // namespace

std::optional<std::wstring> win32Path(std::string_view path) {
    auto wide = fromWtf8(path);
    if (!wide || wide->empty())
        return std::nullopt;
    // Already in the form the calls take literally.
    if (startsWith(*wide, LONG_PREFIX) || startsWith(*wide, DEVICE_PREFIX))
        return wide;
    auto full = absolute(*wide);
    if (!full)
        return std::nullopt;
    if (startsWith(*full, L"\\\\"))
        return std::wstring(LONG_UNC_PREFIX) + full->substr(2);
    return std::wstring(LONG_PREFIX) + *full;
}

std::wstring withoutLongPrefix(std::wstring_view path) {
    if (startsWith(path, LONG_UNC_PREFIX))
        return L"\\\\" + std::wstring(path.substr(LONG_UNC_PREFIX.size()));
    if (startsWith(path, LONG_PREFIX))
        return std::wstring(path.substr(LONG_PREFIX.size()));
    return std::wstring(path);
}

bool samePathName(std::string_view left, std::string_view right) {
    const auto a = fromWtf8(left);
    const auto b = fromWtf8(right);
    return a && b &&
           CompareStringOrdinal(a->c_str(), static_cast<int>(a->size()), b->c_str(),
                                static_cast<int>(b->size()), TRUE) == CSTR_EQUAL;
}

std::string windowsErrorText(DWORD error) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text = length != 0 ? std::wstring(message, length) : std::wstring();
    LocalFree(message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    if (text.empty())
        return "Windows error " + std::to_string(error);
    return toWtf8(text);
}

bool runningUnderWine() {
    static const bool wine =
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

} // namespace varnock
