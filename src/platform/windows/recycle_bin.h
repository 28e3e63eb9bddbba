#pragma once

#include "platform/trash.h"

namespace varnock {

// The Windows Recycle Bin, which never deletes for good. The shell's IFileOperation recycles, and
// a delete it would make permanent (no bin on the volume, a file larger than the bin holds) is
// refused on its way. Where that is not implemented (Wine), the older SHFileOperationW is used,
// and only on a volume whose bin answers and that is not a network drive, since it deletes for
// good wherever it cannot recycle and still reports success. Either way the move counts only when
// the file has left its folder and the bin holds it with a record that names its path.
class RecycleBin final : public Trash {
public:
    TrashResult moveToTrash(const std::string& path) override;
};

} // namespace varnock
