#include "desktop/shared/search_settings.h"

#include <algorithm>

namespace varnock {

namespace {

bool sameRows(const std::vector<FolderRow>& left, const std::vector<FolderRow>& right) {
    return std::ranges::equal(left, right, [](const FolderRow& one, const FolderRow& two) {
        return one.folder == two.folder && one.ticked == two.ticked;
    });
}

} // namespace

std::vector<std::string> SearchSettings::folders() const {
    std::vector<std::string> all;
    for (const std::vector<FolderRow>* rows : { &rowsA, &rowsB }) {
        for (const FolderRow& row : *rows)
            all.push_back(row.folder);
    }
    return all;
}

bool operator==(const SearchSettings& left, const SearchSettings& right) {
    const SearchPolicies& one = left.choices.policies;
    const SearchPolicies& two = right.choices.policies;
    return one.insideA == two.insideA && one.insideB == two.insideB && one.between == two.between &&
           left.choices.tolerance == right.choices.tolerance && sameRows(left.rowsA, right.rowsA) &&
           sameRows(left.rowsB, right.rowsB);
}

} // namespace varnock
