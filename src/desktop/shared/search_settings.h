#pragma once

// What a search is asked for, as a preview remembers it: it is carried out only while the
// controls and the folder rows still ask for the same.

#include "desktop/shared/search_choices.h"
#include "search/folder_rows.h"

#include <string>
#include <vector>

namespace varnock {

struct SearchSettings {
    SearchChoices choices;
    std::vector<FolderRow> rowsA;
    std::vector<FolderRow> rowsB;

    // The folders of both lists, ticked or not.
    std::vector<std::string> folders() const;
};

// The same choices and the same rows (folder and tick) in the same order.
bool operator==(const SearchSettings& left, const SearchSettings& right);

} // namespace varnock
