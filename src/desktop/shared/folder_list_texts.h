#pragma once

// The folder lists' columns, their titles and the notices of adding a folder, as every front end
// shows them; each text in the program's language, UTF-8.

#include "search/folder_rows.h"

#include <string>

namespace varnock {

enum FolderColumn { FOLDER_COLUMN = 0, MODIFIED_COLUMN = 1, CREATED_COLUMN = 2 };
inline constexpr int FOLDER_COLUMN_COUNT = 3;
// Each date column's width, in pixels at 96 DPI; the folder column takes what is left.
inline constexpr int DATE_COLUMN_WIDTH = 170;

// Empty for a column that is not one of the list's.
std::string folderColumnTitle(ListId list, int column);
// The title of the folder browser.
std::string folderBrowserTitle();
// Refusals of a folder: while a job runs, and for a folder in the trash (its path as shown).
std::string addRefusedText();
std::string trashRefusedText(const std::string& folder);

} // namespace varnock
