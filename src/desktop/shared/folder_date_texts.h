#pragma once

// The texts of a folder row's date columns in both lists, as every front end shows them.

#include "platform/file_system.h"
#include "texts/translation.h"

#include <optional>
#include <string>

namespace varnock {

// Shown instead of a creation date where the file system keeps none, so that no made-up date
// appears in the column; in the program's language.
inline constexpr const char* NO_CREATION_TIME_TEXT = translatable("記録なし");

// The texts of a folder row's two date columns, in local time.
struct FolderDateTexts {
    std::string modified;
    std::string created;
};

// Both texts stay empty when the folder's times could not be read.
FolderDateTexts folderDateTexts(const std::optional<FolderTimes>& times);

} // namespace varnock
