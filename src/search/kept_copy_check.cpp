#include "search/kept_copy_check.h"

#include "platform/byte_stream.h"

namespace varnock {

namespace {

// Enough to tell two files of one size apart when a file system hands out the wrong one.
constexpr std::size_t HEAD_BYTES = 4096;

} // namespace

std::optional<OpenedFile> openAndRead(const std::string& path) {
    auto file = FileStream::open(path);
    if (!file)
        return std::nullopt;
    OpenedFile opened { file->stamp(), std::vector<unsigned char>(HEAD_BYTES) };
    opened.head.resize(file->read(opened.head));
    return opened;
}

bool stillIs(const FileSystemView& view, const std::string& path, const FileStamp& expected) {
    const auto current = view.stat(path);
    return current && *current == expected;
}

std::optional<std::string> lostKeptCopy(const FileSystemView& view, Trash& trash,
                                        const RecycleRequest& request, const FileStamp& moved,
                                        const OpenedFile& kept) {
    // Still in place: a stand-in that only records.
    if (stillIs(view, request.path, moved))
        return std::nullopt;
    const auto keptNow = openAndRead(request.keptPath);
    const bool keptThere = keptNow == kept;
    const auto found = trash.findMoved(request.path, moved.identity);
    if (keptThere && !(found && trash.showsTrashedItem(request.keptPath, *found)))
        return std::nullopt;
    const char* what = keptThere ? ", was the moved file seen through another mount"
                       : keptNow ? ", was replaced by another file after the move"
                                 : ", could not be opened after the move";
    const std::string loss = "the file it copies, " + request.keptPath + what;
    if (!found)
        return loss + ", and the moved file was not found in the trash";
    const PutBackResult back = trash.putBack(*found, {});
    if (back.outcome != PutBackOutcome::Restored)
        return loss + ", and the moved file could not be put back: " + back.error;
    return loss + "; the moved file was put back";
}

} // namespace varnock
