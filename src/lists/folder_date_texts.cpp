#include "lists/folder_date_texts.h"

#include "search/text_format.h"

namespace varnock {

FolderDateTexts folderDateTexts(const std::optional<FolderTimes>& times) {
    if (!times)
        return {};
    FolderDateTexts texts;
    texts.modified = formatDateText(times->lastWriteTime);
    texts.created =
        times->creationTime ? formatDateText(*times->creationTime) : NO_CREATION_TIME_TEXT;
    return texts;
}

} // namespace varnock
