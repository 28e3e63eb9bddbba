#include "desktop/shared/folder_date_texts.h"

#include "platform/text_format.h"

namespace varnock {

FolderDateTexts folderDateTexts(const std::optional<FolderTimes>& times) {
    if (!times)
        return {};
    FolderDateTexts texts;
    texts.modified = formatDateText(times->lastWriteTime);
    // Some file systems answer a creation time of zero where they kept none.
    const bool hasCreationTime = times->creationTime && times->creationTime->isSet();
    texts.created = hasCreationTime ? formatDateText(*times->creationTime)
                                    : std::string(translated(NO_CREATION_TIME_TEXT));
    return texts;
}

} // namespace varnock
