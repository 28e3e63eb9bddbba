#include "platform/windows/recycle_bin_records.h"

#include "platform/local_time.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_file_info.h"
#include "platform/windows/win32_handles.h"
#include "platform/windows/win32_path.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sddl.h>
#include <string_view>
#include <vector>

namespace varnock {

namespace {

// A record holds a path of at most 32,767 UTF-16 units and a few numbers.
constexpr std::size_t MAX_RECORD_BYTES = 128 * 1024;
constexpr std::size_t WINDOWS_RECORD_HEADER_BYTES = 24;
constexpr std::size_t VERSION_1_PATH_UNITS = 260;
constexpr std::string_view WINDOWS_RECORD_PREFIX = "$I";
constexpr std::string_view WINDOWS_ITEM_PREFIX = "$R";
constexpr std::string_view INFO_SUFFIX = ".trashinfo";

std::optional<std::string> readSmallFile(const std::string& path) {
    const auto wide = win32Path(path);
    if (!wide)
        return std::nullopt;
    const FileHandle file { CreateFileW(wide->c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr) };
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[16 * 1024];
    DWORD done = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr) && done > 0) {
        bytes.append(buffer, done);
        if (bytes.size() > MAX_RECORD_BYTES)
            return std::nullopt;
    }
    return bytes;
}

std::int64_t secondsOf(const FILETIME& time) {
    return fileTimeOf(time).wholeSeconds();
}

bool isSameIdentity(const std::string& path, const FileIdentity& identity) {
    const auto stamp = lookAt(path, LinkOpening::LinkItself);
    return stamp && stamp->identity == identity;
}

// A bin of one kind: where its items and records are, and how a record reads.
class BinFolder {
public:
    virtual ~BinFolder() = default;
    // The folder that holds the items.
    virtual std::string itemsFolder() const = 0;
    virtual bool isRecordName(std::string_view name) const = 0;
    virtual std::string recordsFolder() const = 0;
    virtual std::string itemNameOf(std::string_view recordName) const = 0;
    virtual std::string recordNameOf(std::string_view itemName) const = 0;
    virtual std::optional<BinRecord> parse(const std::string& bytes) const = 0;

    std::optional<BinRecord> read(const std::string& recordName, std::string& problem) const {
        const std::string recordPath = *joinPath(recordsFolder(), recordName);
        const auto bytes = readSmallFile(recordPath);
        auto found = bytes ? parse(*bytes) : std::nullopt;
        if (!found) {
            problem = bytes ? "the record cannot be read" : "the record cannot be opened";
            return std::nullopt;
        }
        found->record.item.infoPath = recordPath;
        found->record.item.trashedPath = *joinPath(itemsFolder(), itemNameOf(recordName));
        return found;
    }
};

std::string currentUserSid() {
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken))
        return {};
    const FileHandle token { rawToken };
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    const std::string sid = toWtf8(text);
    LocalFree(text);
    return sid;
}

// $Recycle.Bin\<SID> at the root of a volume.
class WindowsBinFolder final : public BinFolder {
public:
    explicit WindowsBinFolder(std::string folder) : m_folder(std::move(folder)) {}
    std::string itemsFolder() const override { return m_folder; }
    std::string recordsFolder() const override { return m_folder; }
    bool isRecordName(std::string_view name) const override {
        return name.starts_with(WINDOWS_RECORD_PREFIX);
    }
    std::string itemNameOf(std::string_view recordName) const override {
        return std::string(WINDOWS_ITEM_PREFIX) +
               std::string(recordName.substr(WINDOWS_RECORD_PREFIX.size()));
    }
    std::string recordNameOf(std::string_view itemName) const override {
        return std::string(WINDOWS_RECORD_PREFIX) +
               std::string(itemName.substr(WINDOWS_ITEM_PREFIX.size()));
    }
    std::optional<BinRecord> parse(const std::string& bytes) const override {
        return parseWindowsBinRecord(bytes);
    }

private:
    std::string m_folder;
};

std::optional<std::string> dosPathOfUnixPath(const std::string& unixPath) {
    using DosFileName = WCHAR*(CDECL*)(const char*);
    static const auto convert = reinterpret_cast<DosFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!convert)
        return std::nullopt;
    WCHAR* dos = convert(unixPath.c_str());
    if (!dos)
        return std::nullopt;
    const std::string path = toWtf8(dos);
    HeapFree(GetProcessHeap(), 0, dos);
    return path;
}

// A Path= value escapes its bytes as URIs do (RFC 3986, 2.1).
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        const auto percent = text.find('%');
        decoded.append(text.substr(0, percent));
        if (percent == std::string_view::npos)
            break;
        unsigned value = 0;
        const char* digits = text.data() + percent + 1;
        const char* end = text.data() + std::min(text.size(), percent + 3);
        const auto read = std::from_chars(digits, end, value, 16);
        if (read.ec != std::errc() || read.ptr != digits + 2)
            return std::nullopt;
        decoded.push_back(static_cast<char>(value));
        text.remove_prefix(percent + 3);
    }
    return decoded;
}

// Wine's one bin: the freedesktop.org trash of $XDG_DATA_HOME, seen through Wine's drives.
class WineBinFolder final : public BinFolder {
public:
    explicit WineBinFolder(std::string trash) : m_trash(std::move(trash)) {}
    std::string itemsFolder() const override { return *joinPath(m_trash, "files"); }
    std::string recordsFolder() const override { return *joinPath(m_trash, "info"); }
    bool isRecordName(std::string_view name) const override {
        return name.size() > INFO_SUFFIX.size() && name.ends_with(INFO_SUFFIX);
    }
    std::string itemNameOf(std::string_view recordName) const override {
        return std::string(recordName.substr(0, recordName.size() - INFO_SUFFIX.size()));
    }
    std::string recordNameOf(std::string_view itemName) const override {
        return std::string(itemName) + std::string(INFO_SUFFIX);
    }
    std::optional<BinRecord> parse(const std::string& bytes) const override {
        std::string_view text = bytes;
        std::optional<std::string> path;
        std::optional<std::int64_t> date;
        bool inGroup = false;
        while (!text.empty()) {
            const auto end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            if (line.starts_with('[')) {
                inGroup = line == "[Trash Info]";
                continue;
            }
            if (!inGroup)
                continue;
            if (line.starts_with("Path=") && !path) {
                const auto unixPath = percentDecoded(line.substr(5));
                if (unixPath && unixPath->starts_with('/'))
                    path = dosPathOfUnixPath(*unixPath);
            } else if (line.starts_with("DeletionDate=") && !date) {
                date = parseDeletionDate(line.substr(13));
            }
        }
        if (!path || !date)
            return std::nullopt;
        BinRecord found;
        found.record.item.originalPath = *path;
        found.record.deletionTime = *date;
        return found;
    }

private:
    std::string m_trash;
};

std::optional<std::string> environmentText(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return toWtf8(value);
}

} // namespace

std::optional<std::string> wineBinFolder() {
    // Wine passes the Linux environment through unchanged.
    auto dataHome = environmentText(L"XDG_DATA_HOME");
    if (!dataHome || !dataHome->starts_with('/')) {
        const auto home = environmentText(L"HOME");
        if (!home)
            return std::nullopt;
        dataHome = *home + "/.local/share";
    }
    return dosPathOfUnixPath(*dataHome + "/Trash");
}

namespace {

std::optional<std::string> windowsBinOf(const std::string& path) {
    static const std::string sid = currentUserSid();
    const auto wide = win32Path(path);
    if (sid.empty() || !wide)
        return std::nullopt;
    std::wstring root(wide->size() + 1, L'\0');
    if (!GetVolumePathNameW(wide->c_str(), root.data(), static_cast<DWORD>(root.size())))
        return std::nullopt;
    root.resize(wcslen(root.c_str()));
    return joinPath(*joinPath(toWtf8(root), "$Recycle.Bin"), sid);
}

std::unique_ptr<BinFolder> binFor(const std::string& path) {
    if (runningUnderWine()) {
        const auto trash = wineBinFolder();
        return trash ? std::make_unique<WineBinFolder>(*trash) : nullptr;
    }
    const auto folder = windowsBinOf(path);
    return folder ? std::make_unique<WindowsBinFolder>(*folder) : nullptr;
}

} // namespace

std::optional<BinRecord> parseWindowsBinRecord(const std::string& bytes) {
    if (bytes.size() < WINDOWS_RECORD_HEADER_BYTES)
        return std::nullopt;
    std::uint64_t version = 0;
    std::uint64_t size = 0;
    FILETIME deleted {};
    std::memcpy(&version, bytes.data(), 8);
    std::memcpy(&size, bytes.data() + 8, 8);
    std::memcpy(&deleted, bytes.data() + 16, 8);
    std::size_t offset = WINDOWS_RECORD_HEADER_BYTES;
    std::size_t units = VERSION_1_PATH_UNITS;
    if (version == 2) {
        std::uint32_t length = 0;
        if (bytes.size() < offset + 4)
            return std::nullopt;
        std::memcpy(&length, bytes.data() + offset, 4);
        offset += 4;
        units = length;
    } else if (version != 1) {
        return std::nullopt;
    }
    if (units == 0 || bytes.size() < offset + units * 2)
        return std::nullopt;
    std::wstring path(units, L'\0');
    std::memcpy(path.data(), bytes.data() + offset, units * 2);
    path.resize(wcsnlen(path.c_str(), units));
    if (path.empty())
        return std::nullopt;
    BinRecord found;
    found.record.item.originalPath = toWtf8(path);
    found.record.deletionTime = secondsOf(deleted);
    found.size = size;
    return found;
}

TrashListing listBinRecords(const std::vector<std::string>& paths) {
    TrashListing listing;
    std::vector<std::string> seen;
    for (const std::string& path : paths) {
        const auto bin = binFor(path);
        if (!bin)
            continue;
        const std::string folder = bin->recordsFolder();
        if (std::any_of(seen.begin(), seen.end(),
                        [&](const std::string& other) { return samePathName(other, folder); }))
            continue;
        seen.push_back(folder);
        // A bin that was never used has no folder yet.
        const auto entries = listDirectory(folder, EntryTimes::Skip);
        if (!entries)
            continue;
        for (const DirectoryEntry& entry : *entries) {
            if (entry.isDirectory || !bin->isRecordName(entry.name))
                continue;
            std::string problem;
            auto found = bin->read(entry.name, problem);
            if (found && !entryExists(found->record.item.trashedPath))
                problem = "its item is not in the Recycle Bin";
            if (!problem.empty()) {
                listing.damaged.push_back(
                    { *joinPath(folder, entry.name),
                      found ? std::optional(found->record.item.originalPath) : std::nullopt,
                      problem });
                continue;
            }
            listing.records.push_back(std::move(found->record));
        }
    }
    return listing;
}

std::optional<TrashedItem> findInBin(const std::string& path, const FileIdentity& identity) {
    const auto bin = binFor(path);
    const auto items = bin ? listDirectory(bin->itemsFolder(), EntryTimes::Skip)
                           : Result<std::vector<DirectoryEntry>>(Failure {});
    if (!items)
        return std::nullopt;
    for (const DirectoryEntry& entry : *items) {
        if (!isSameIdentity(*joinPath(bin->itemsFolder(), entry.name), identity))
            continue;
        std::string problem;
        if (auto found = bin->read(bin->recordNameOf(entry.name), problem))
            return found->record.item;
    }
    return std::nullopt;
}

std::optional<TrashedItem> findCopyInBin(const std::string& path, std::uint64_t size,
                                         std::int64_t notBefore) {
    const auto bin = binFor(path);
    const auto records = bin ? listDirectory(bin->recordsFolder(), EntryTimes::Skip)
                             : Result<std::vector<DirectoryEntry>>(Failure {});
    if (!records)
        return std::nullopt;
    std::optional<TrashRecord> latest;
    for (const DirectoryEntry& entry : *records) {
        std::string problem;
        auto found = bin->isRecordName(entry.name) ? bin->read(entry.name, problem) : std::nullopt;
        if (!found || !samePathName(found->record.item.originalPath, path) ||
            found->record.deletionTime < notBefore)
            continue;
        const auto stamp = lookAt(found->record.item.trashedPath, LinkOpening::LinkItself);
        if (!stamp || stamp->size != size)
            continue;
        if (!latest || found->record.deletionTime > latest->deletionTime)
            latest = std::move(found->record);
    }
    if (!latest)
        return std::nullopt;
    return latest->item;
}

} // namespace varnock
