#include "platform/this_process.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

namespace varnock {

std::string executablePath() {
    // GetModuleFileNameW cuts a path that does not fit and says so only by filling the buffer.
    std::wstring path(512, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return toWtf8(path.c_str());
        }
        path.resize(path.size() * 2);
    }
}

} // namespace varnock
