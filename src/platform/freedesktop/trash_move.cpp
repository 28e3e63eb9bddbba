#include "platform/freedesktop/trash_move.h"

#include "platform/freedesktop/gio_handles.h"
#include "platform/posix/descriptor.h"
#include "platform/trash_folders.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace varnock {

namespace {

// The Trash specification asks for folders only their owner may enter.
constexpr mode_t TRASH_FOLDER_MODE = 0700;
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string withReason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// path and each missing folder it lies in, made with mode.
bool makeFolders(const std::string& path, mode_t mode) {
    if (mkdir(path.c_str(), mode) == 0 || errno == EEXIST)
        return true;
    const std::string parent = parentFolder(path);
    if (errno != ENOENT || parent == path || !makeFolders(parent, mode))
        return false;
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

bool isOwnRealFolder(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == getuid();
}

// $topdir/.Trash/$uid below a sticky .Trash that is no link, else $topdir/.Trash-$uid; each made
// when missing, and taken only when it is this user's own folder and no link.
std::variant<TrashFolder, std::string> topDirectoryTrash(const std::string& topdir) {
    const std::string top = topdir == "/" ? std::string() : topdir;
    const std::string uid = std::to_string(getuid());
    struct stat shared {};
    if (lstat((top + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX)) {
        const std::string trash = top + "/.Trash/" + uid;
        if (makeFolders(trash, TRASH_FOLDER_MODE) && isOwnRealFolder(trash))
            return TrashFolder { trash, topdir };
    }
    const std::string trash = top + "/.Trash-" + uid;
    if (!makeFolders(trash, TRASH_FOLDER_MODE))
        return withReason("No trash can be made on the file system at " + topdir);
    if (!isOwnRealFolder(trash))
        return trash + " is not a folder of this user's own, so it is no trash";
    return TrashFolder { trash, topdir };
}

struct ChosenTrash {
    TrashFolder folder;
    bool home { false };
};

// The trash the entry goes to, as GIO chooses it: the home trash when the entry shares the home
// folder's file system, else the top-directory trash of its own.
std::variant<ChosenTrash, std::string> trashFor(dev_t device, const std::string& path) {
    struct stat home {};
    if (stat(g_get_home_dir(), &home) != 0)
        return withReason(std::string("The home folder cannot be looked at: ") + g_get_home_dir());
    if (home.st_dev != device) {
        auto top = topDirectoryTrash(topDirectory(path));
        if (auto* reason = std::get_if<std::string>(&top))
            return std::move(*reason);
        return ChosenTrash { std::get<TrashFolder>(top), false };
    }
    const auto trash = homeTrashPath();
    if (!trash)
        return std::string("There is no home folder for the trash.");
    return ChosenTrash { { *trash, parentFolder(*trash) }, true };
}

// Path= of the record: absolute in the home trash, from the top folder in another.
std::string recordPath(const std::string& path, const ChosenTrash& trash) {
    const std::string& base = trash.folder.base;
    const std::string prefix = base == "/" ? "/" : base + "/";
    if (trash.home || !path.starts_with(prefix))
        return path;
    return path.substr(prefix.size());
}

std::string recordText(const std::string& path) {
    const CharHandle escaped { g_uri_escape_string(path.c_str(), "/", FALSE) };
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string("[Trash Info]\nPath=") + escaped.get() + "\nDeletionDate=" + date + "\n";
}

// name for the numberth move of it into one trash, as GIO names them: a.jpg, a.2.jpg, a.3.jpg.
std::string trashName(const std::string& name, int number) {
    if (number == 1)
        return name;
    const auto dot = name.find('.');
    if (dot == std::string::npos)
        return name + "." + std::to_string(number);
    return name.substr(0, dot) + "." + std::to_string(number) + name.substr(dot);
}

// The number to try after the name itself for a name in a trash: one past the last taken in this
// process, so that many moves of one name do not try every taken number again each time.
class TakenNames {
public:
    int nextToTry(const std::string& key) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_next.find(key);
        return found == m_next.end() ? 2 : found->second;
    }
    void taken(const std::string& key, int number) {
        const std::lock_guard lock(m_mutex);
        m_next[key] = number + 1;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, int> m_next;
};

TakenNames& takenNames() {
    static TakenNames names;
    return names;
}

// The record, written whole under a name no reader takes for a record, and removed when done.
class RecordDraft {
public:
    RecordDraft(int info, std::string name) : m_info(info), m_name(std::move(name)) {}
    ~RecordDraft() { unlinkat(m_info, m_name.c_str(), 0); }
    RecordDraft(const RecordDraft&) = delete;
    RecordDraft& operator=(const RecordDraft&) = delete;

    // Why it could not be written whole, or none.
    std::optional<std::string> write(const std::string& text) {
        const Descriptor file { openat(
            m_info, m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) };
        if (!file.valid())
            return withReason("The trash's record cannot be made");
        for (std::size_t written = 0; written < text.size();) {
            const ssize_t count = ::write(file.get(), text.data() + written, text.size() - written);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return withReason("The trash's record cannot be written");
            written += static_cast<std::size_t>(count);
        }
        return std::nullopt;
    }
    // The record under its final name, unless that is taken (EEXIST) or cannot be made. Where
    // the file system keeps no hard links (FAT), the draft itself is renamed, never over a name.
    bool publish(const std::string& finalName) {
        if (linkat(m_info, m_name.c_str(), m_info, finalName.c_str(), 0) == 0)
            return true;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return false;
        m_renamed =
            renameat2(m_info, m_name.c_str(), m_info, finalName.c_str(), RENAME_NOREPLACE) == 0;
        return m_renamed;
    }
    // Takes the record under finalName back, leaving the draft for another name.
    void withdraw(const std::string& finalName) {
        if (!m_renamed) {
            unlinkat(m_info, finalName.c_str(), 0);
            return;
        }
        m_renamed = renameat(m_info, finalName.c_str(), m_info, m_name.c_str()) != 0;
    }

private:
    int m_info;
    std::string m_name;
    bool m_renamed { false };
};

std::string draftName() {
    static std::atomic<unsigned> drafts { 0 };
    return ".varnock-record-" + std::to_string(getpid()) + "-" + std::to_string(drafts++);
}

// Renames name of folder to target in files, never over what is there: EEXIST when taken.
bool renameWithoutReplacing(int folder, const std::string& name, int files,
                            const std::string& target) {
    if (renameat2(folder, name.c_str(), files, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Some file systems cannot refuse to replace; a look first has to do there.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat status {};
    if (fstatat(files, target.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return renameat(folder, name.c_str(), files, target.c_str()) == 0;
}

TrashResult failed(std::string reason) {
    return { false, std::move(reason), {} };
}

} // namespace

TrashResult moveIntoTrash(const FolderHandle& folder, const std::string& name,
                          const std::string& path) {
    const int from = static_cast<int>(folder.native());
    const std::string original = canonicalPath(path);
    struct stat before {};
    if (fstatat(from, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(std::strerror(errno));
    auto chosen = trashFor(before.st_dev, original);
    if (const auto* reason = std::get_if<std::string>(&chosen))
        return failed(*reason);
    const TrashFolder& trash = std::get<ChosenTrash>(chosen).folder;
    for (const char* part : { "/files", "/info" }) {
        if (!makeFolders(trash.path + part, TRASH_FOLDER_MODE))
            return failed(withReason("The trash's folder cannot be made: " + trash.path + part));
    }
    const Descriptor files { open((trash.path + "/files").c_str(), FOLDER_FLAGS) };
    const Descriptor info { open((trash.path + "/info").c_str(), FOLDER_FLAGS) };
    if (!files.valid() || !info.valid())
        return failed(withReason("The trash cannot be opened: " + trash.path));

    RecordDraft draft { info.get(), draftName() };
    if (auto reason = draft.write(recordText(recordPath(original, std::get<ChosenTrash>(chosen)))))
        return failed(std::move(*reason));
    const std::string key = trash.path + '/' + name;
    for (int number = 1;; number = number == 1 ? takenNames().nextToTry(key) : number + 1) {
        const std::string target = trashName(name, number);
        const std::string record = target + ".trashinfo";
        if (!draft.publish(record)) {
            if (errno == EEXIST)
                continue;
            return failed(withReason("The trash's record cannot be made"));
        }
        if (!renameWithoutReplacing(from, name, files.get(), target)) {
            const int error = errno;
            draft.withdraw(record);
            // An item left in files/ without its record keeps its name.
            if (error == EEXIST)
                continue;
            errno = error;
            return failed(withReason(error == EXDEV ? "The trash lies on another file system"
                                                    : "The file cannot be moved to the trash"));
        }
        if (number > 1)
            takenNames().taken(key, number);
        TrashResult result { true, {}, {} };
        result.item = { original, trash.path + "/files/" + target, trash.path + "/info/" + record,
                        !(S_ISREG(before.st_mode) && before.st_nlink > 1) };
        // What went must be what was looked at; anything swapped in since goes back at once.
        struct stat after {};
        if (fstatat(files.get(), target.c_str(), &after, AT_SYMLINK_NOFOLLOW) == 0 &&
            after.st_ino == before.st_ino && after.st_dev == before.st_dev)
            return result;
        result.moved = false;
        result.error = "The entry changed while it was moved to the trash.";
        if (renameWithoutReplacing(files.get(), target, from, name)) {
            unlinkat(info.get(), record.c_str(), 0);
            result.item = {};
        }
        return result;
    }
}

} // namespace varnock
