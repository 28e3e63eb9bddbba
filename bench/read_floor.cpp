// The least any search must do: walk the folders and read the start of every "*.jpg" file,
// where its frame header almost always sits.  Single-threaded, like the search's own walk.

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {

namespace {

// One read asks for at most this much, so a 10,000-byte file adds no more than 4096 to the byte
// total and a 700-byte file no more than 700.
constexpr std::size_t HEAD_BYTES = 4096;

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};
using DirectoryHandle = std::unique_ptr<DIR, DirectoryCloser>;

// Sole owner of a descriptor. Copying is deleted because a second owner would close the same
// number again, by then perhaps reused for another file.
class FileDescriptor final {
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        // A failed open is held as a negative number, which leaves nothing to close.
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    int get() const { return m_descriptor; }

private:
    int m_descriptor { -1 };
};

struct Totals {
    unsigned long long files { 0 };
    unsigned long long bytes { 0 };
    unsigned long long unreadable { 0 };
};

// Folds ASCII capitals only: "A.JPG" matches, "a.jpeg" does not.
bool hasJpegExtension(std::string_view name) {
    static constexpr std::string_view EXTENSION = ".jpg";
    if (name.size() < EXTENSION.size())
        return false;
    // The length check above keeps this subtraction from wrapping below zero.
    const auto tail = name.substr(name.size() - EXTENSION.size());
    for (std::size_t i = 0; i < EXTENSION.size(); ++i) {
        const char lower = (tail[i] >= 'A' && tail[i] <= 'Z') ? char(tail[i] - 'A' + 'a') : tail[i];
        if (lower != EXTENSION[i])
            return false;
    }
    return true;
}

enum class EntryType { Folder, File, Other };

// Entry types come with the listing on most file systems; the rest need a stat.
EntryType entryType(int folderDescriptor, const dirent& entry) {
    if (entry.d_type == DT_DIR)
        return EntryType::Folder;
    if (entry.d_type == DT_REG)
        return EntryType::File;
    // Symbolic links end here, so the walk never follows one and cannot be led round in a loop.
    if (entry.d_type != DT_UNKNOWN)
        return EntryType::Other;
    struct stat status {};
    // Not following links makes this path agree with the listing's own types. An entry that cannot
    // be examined is passed over.
    if (fstatat(folderDescriptor, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryType::Other;
    if (S_ISDIR(status.st_mode))
        return EntryType::Folder;
    return S_ISREG(status.st_mode) ? EntryType::File : EntryType::Other;
}

void readHead(int folderDescriptor, const char* name, Totals& totals) {
    const FileDescriptor file { openat(folderDescriptor, name, O_RDONLY | O_CLOEXEC) };
    char buffer[HEAD_BYTES];
    // A failed open takes the same path as a failed read. An empty file gives 0 and still counts
    // as read.
    const ssize_t count = file.get() < 0 ? -1 : read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
        ++totals.unreadable;
        return;
    }
    ++totals.files;
    totals.bytes += static_cast<unsigned long long>(count);
}

// Goes depth first, and each level keeps its directory open while it descends, so open descriptors
// grow with the depth of the tree.
void walk(const std::string& folder, Totals& totals) {
    const DirectoryHandle directory { opendir(folder.c_str()) };
    if (!directory) {
        std::fprintf(stderr, "bench_read_floor: cannot open %s\n", folder.c_str());
        return;
    }
    // Still owned by the directory stream, whose closing also closes it, so it must not go into a
    // FileDescriptor.
    const int folderDescriptor = dirfd(directory.get());
    while (const dirent* entry = readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        // Following these would walk the same folder or its parent again without end.
        if (name == "." || name == "..")
            continue;
        const EntryType type = entryType(folderDescriptor, *entry);
        if (type == EntryType::Folder)
            walk(folder + "/" + entry->d_name, totals);
        else if (type == EntryType::File && hasJpegExtension(name))
            readHead(folderDescriptor, entry->d_name, totals);
    }
}

} // namespace

} // namespace varnock

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_read_floor FOLDER...\n");
        return 2;
    }
    varnock::Totals totals;
    // One set of totals spans all arguments, so a folder named twice is counted twice.
    for (int i = 1; i < argc; ++i)
        varnock::walk(argv[i], totals);
    std::printf("read %llu files, %llu bytes, %llu unreadable\n", totals.files, totals.bytes,
                totals.unreadable);
    return 0;
}
