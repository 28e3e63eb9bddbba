#include "platform/trash.h"
#include "platform/windows/put_back.h"
#include "platform/windows/recycle_bin_records.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_file_info.h"
#include "platform/windows/win32_handles.h"
#include "platform/windows/win32_path.h"

#include <algorithm>
#include <functional>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <thread>

namespace varnock {

namespace {

// The record's deletion time may be the second before the one the move started in.
constexpr std::int64_t DELETION_TIME_SLACK_SECONDS = 2;

struct ShellDelete {
    enum class Outcome { Done, Refused, NotImplemented } outcome { Outcome::Done };
    std::string reason; // for Refused, and for Done when the shell reported a failure
};

ShellDelete refused(std::string reason) {
    return { ShellDelete::Outcome::Refused, std::move(reason) };
}

std::string hresultText(HRESULT result) {
    return windowsErrorText(static_cast<DWORD>(result));
}

// Refuses every delete that would not go to the Recycle Bin.
class RecycleOnlySink final : public IFileOperationProgressSink {
public:
    bool refusedPermanentDelete() const { return m_refused; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IFileOperationProgressSink) {
            *object = static_cast<IFileOperationProgressSink*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of the one operation it watches.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        if (flags & TSF_DELETE_RECYCLE_IF_POSSIBLE)
            return S_OK;
        m_refused = true;
        return E_ABORT;
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT,
                                             IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                          IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

private:
    bool m_refused { false };
};

// The shell's file operations want a single-threaded apartment; a thread already in another one
// has the work done on a thread of its own.
void inSingleThreadedApartment(const std::function<void()>& work) {
    const HRESULT joined =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (SUCCEEDED(joined)) {
        work();
        CoUninitialize();
        return;
    }
    std::thread helper([&] {
        const HRESULT own = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        work();
        if (SUCCEEDED(own))
            CoUninitialize();
    });
    helper.join();
}

ShellDelete deleteWithFileOperation(const std::wstring& path) {
    IFileOperation* rawOperation = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL,
                                IID_PPV_ARGS(&rawOperation))))
        return { ShellDelete::Outcome::NotImplemented, {} };
    const ComPtr<IFileOperation> operation { rawOperation };
    HRESULT result = operation->SetOperationFlags(FOF_ALLOWUNDO | FOF_NO_UI | FOFX_RECYCLEONDELETE);
    // Wine has the object and none of its methods.
    if (result == E_NOTIMPL)
        return { ShellDelete::Outcome::NotImplemented, {} };
    if (FAILED(result))
        return refused(hresultText(result));
    IShellItem* rawItem = nullptr;
    result = SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(&rawItem));
    if (FAILED(result))
        return refused(hresultText(result));
    const ComPtr<IShellItem> item { rawItem };
    RecycleOnlySink sink;
    DWORD cookie = 0;
    result = operation->Advise(&sink, &cookie);
    if (FAILED(result))
        return refused(hresultText(result));
    result = operation->DeleteItem(item.get(), nullptr);
    if (SUCCEEDED(result))
        result = operation->PerformOperations();
    operation->Unadvise(cookie);
    if (sink.refusedPermanentDelete())
        return refused("The Recycle Bin cannot take the file (no bin on its drive, or too large "
                       "for it), and it is not deleted for good instead.");
    if (FAILED(result))
        return { ShellDelete::Outcome::Done, hresultText(result) };
    return {};
}

std::optional<std::wstring> volumeRoot(const std::wstring& path) {
    std::wstring root(path.size() + 1, L'\0');
    if (!GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size())))
        return std::nullopt;
    root.resize(wcslen(root.c_str()));
    return root;
}

// Why no shell can recycle path: a network drive keeps no Recycle Bin.
std::optional<std::string> refusalOfEveryShell(const std::wstring& path) {
    if (path.starts_with(L"\\\\"))
        return "A network share has no Recycle Bin.";
    const auto root = volumeRoot(path);
    if (!root)
        return windowsErrorText(GetLastError());
    if (GetDriveTypeW(root->c_str()) == DRIVE_REMOTE)
        return "A network drive has no Recycle Bin.";
    return std::nullopt;
}

// SHFileOperationW deletes for good where the bin cannot take the file, so it is only given
// what a bin that answers will take.
std::optional<std::string> refusalOfOlderShell(const std::wstring& path) {
    const auto root = volumeRoot(path);
    SHQUERYRBINFO bin {};
    bin.cbSize = sizeof bin;
    if (!root || FAILED(SHQueryRecycleBinW(root->c_str(), &bin)))
        return "The drive has no Recycle Bin that answers.";
    // It copies each path into a buffer of MAX_PATH units (Wine reads past its end).
    if (path.size() >= MAX_PATH)
        return "The path is too long for the shell's older delete.";
    return std::nullopt;
}

// Wine has the object and none of its methods.
bool shellHasFileOperation() {
    static const bool implemented = [] {
        bool answer = false;
        inSingleThreadedApartment([&] {
            IFileOperation* rawOperation = nullptr;
            if (FAILED(CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL,
                                        IID_PPV_ARGS(&rawOperation))))
                return;
            const ComPtr<IFileOperation> operation { rawOperation };
            answer = operation->SetOperationFlags(FOF_NO_UI) != E_NOTIMPL;
        });
        return answer;
    }();
    return implemented;
}

ShellDelete deleteWithOlderShell(const std::wstring& path) {
    if (auto reason = refusalOfOlderShell(path))
        return refused(std::move(*reason));
    std::wstring list = path;
    list.push_back(L'\0'); // a list of one path ends with a second terminator
    SHFILEOPSTRUCTW operation {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NO_UI;
    const int result = SHFileOperationW(&operation);
    if (result != 0 || operation.fAnyOperationsAborted)
        return { ShellDelete::Outcome::Done,
                 "The shell could not move the file (code " + std::to_string(result) + ")." };
    return {};
}

std::int64_t nowInSeconds() {
    FILETIME now {};
    GetSystemTimeAsFileTime(&now);
    return fileTimeOf(now).wholeSeconds();
}

// Under the path's own spelling, folder included: "C:\\Photos" holds "c:\\photos\\a.jpg".
// The first of folders that path lies below, its names compared as Windows compares them.
std::optional<std::string> folderHolding(const std::string& path,
                                         const std::vector<std::string>& folders) {
    const auto wide = win32Path(path);
    if (!wide)
        return std::nullopt;
    for (const std::string& folder : folders) {
        const auto wideFolder = win32Path(folder);
        if (!wideFolder || wide->size() < wideFolder->size() ||
            CompareStringOrdinal(wide->c_str(), static_cast<int>(wideFolder->size()),
                                 wideFolder->c_str(), static_cast<int>(wideFolder->size()),
                                 TRUE) != CSTR_EQUAL)
            continue;
        if (wide->size() == wideFolder->size() || wideFolder->ends_with(L'\\') ||
            (*wide)[wideFolder->size()] == L'\\')
            return folder;
    }
    return std::nullopt;
}

} // namespace

// The Recycle Bin, which never deletes for good. The shell's IFileOperation recycles, and a
// delete it would make permanent (no bin on the volume, a file larger than the bin holds) is
// refused on its way. Where that is not implemented (Wine), the older SHFileOperationW is used,
// and only on a volume whose bin answers and that is not a network drive, since it deletes for
// good wherever it cannot recycle and still reports success. Either way the move counts only when
// the file has left its folder and the bin holds it with a record that names its path.
// The shell takes paths only: the move goes ahead only while the path still leads into the
// folder held open.
TrashResult DesktopTrash::moveToTrash(const FolderHandle& folder, const std::string&,
                                      const std::string& path) {
    const auto held = folder.stamp();
    const auto there = FolderHandle::open(parentFolder(path));
    const auto thereStamp = there ? there->stamp() : Failure { there.reason() };
    if (!held || !thereStamp || held->identity != thereStamp->identity)
        return { false, "The folder changed since it was walked.", {} };
    return moveToTrash(path);
}

TrashResult DesktopTrash::moveToTrash(const std::string& path) {
    const auto wide = win32Path(path);
    if (!wide)
        return { false, "The path is not a valid name.", {} };
    // The shell takes plain paths and records them as the file's original location.
    const std::wstring plain = withoutLongPrefix(*wide);
    const std::string fullPath = toWtf8(plain);
    const auto before = lookAt(path, LinkOpening::LinkItself);
    if (!before)
        return { false, before.reason(), {} };
    if (auto reason = foreseenRefusal(path))
        return { false, std::move(*reason), {} };
    const bool otherLinks = hasOtherHardLinks(path);
    const std::int64_t started = nowInSeconds();
    ShellDelete shell;
    inSingleThreadedApartment([&] {
        shell = deleteWithFileOperation(plain);
        if (shell.outcome == ShellDelete::Outcome::NotImplemented)
            shell = deleteWithOlderShell(plain);
    });
    if (shell.outcome == ShellDelete::Outcome::Refused)
        return { false, shell.reason, {} };
    // The shell's answer is not to be trusted (Wine reports success for deletes that did not
    // happen), so the file itself tells.
    const auto after = lookAt(path, LinkOpening::LinkItself);
    if (after && after->identity == before->identity)
        return { false,
                 shell.reason.empty() ? "The shell reported the move, but the file is still there."
                                      : shell.reason,
                 {} };
    auto found = findInBin(fullPath, before->identity);
    if (!found)
        found = findCopyInBin(fullPath, before->size, started - DELETION_TIME_SLACK_SECONDS);
    if (!found)
        return { false,
                 "The file left its folder but is not in the Recycle Bin: the shell may "
                 "have deleted it for good.",
                 {} };
    // The engine's own spelling of the path, which names the same file as the record's.
    TrashedItem item = *found;
    const bool recordNamesPath = samePathName(item.originalPath, fullPath);
    const std::string recorded = item.originalPath;
    item.originalPath = path;
    item.lastLink = !otherLinks;
    if (recordNamesPath)
        return { true, {}, item };
    const std::string reason = "The Recycle Bin's record of the file names " + recorded;
    const PutBackResult back = putBackFromBin(item, {});
    if (back.outcome == PutBackOutcome::Restored)
        return { false, reason + "; it was put back.", {} };
    return { false, reason + ", and it could not be put back: " + back.error, item };
}

std::optional<std::string> DesktopTrash::foreseenRefusal(const std::string& path) const {
    const auto wide = win32Path(path);
    if (!wide)
        return "The path is not a valid name.";
    const std::wstring plain = withoutLongPrefix(*wide);
    if (auto reason = refusalOfEveryShell(plain))
        return reason;
    if (!shellHasFileOperation())
        return refusalOfOlderShell(plain);
    return std::nullopt;
}

std::optional<TrashedItem> DesktopTrash::findMoved(const std::string& path,
                                                   const FileIdentity& identity) {
    auto found = findInBin(path, identity);
    if (found)
        found->originalPath = path;
    return found;
}

// A move into the bin keeps the file's identity, size and write time; a copy has an identity of
// its own.
bool DesktopTrash::showsTrashedItem(const std::string& path, const TrashedItem& item) {
    const auto shown = statPath(path);
    const auto trashed = statEntry(item.trashedPath);
    return shown && trashed && shown->identity == trashed->identity &&
           shown->size == trashed->size && shown->lastWriteTime == trashed->lastWriteTime;
}

PutBackResult DesktopTrash::putBack(const TrashedItem& item, const std::string& walkFrom) {
    return putBackFromBin(item, walkFrom);
}

TrashListing DesktopTrash::listRecords(const std::vector<std::string>& folders) {
    TrashListing listing = listBinRecords(folders);
    std::erase_if(listing.damaged, [&](const DamagedTrashRecord& damaged) {
        return damaged.originalPath && !folderHolding(*damaged.originalPath, folders);
    });
    std::erase_if(listing.records, [&](TrashRecord& record) {
        const std::optional<std::string> folder = folderHolding(record.item.originalPath, folders);
        record.folder = folder.value_or(std::string());
        return !folder;
    });
    return listing;
}

} // namespace varnock
