#pragma once

// The texts of the window "結果一覧" in the program's language, UTF-8: its title, columns and
// buttons, and what a row says of its entry. Paths are not among them: each front end shows a
// path as its platform spells file names.

#include "desktop/shared/job_results.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace varnock {

enum ResultsColumn { PassColumn, MovedColumn, KeptColumn, SizeColumn, ResultColumn };
inline constexpr int RESULTS_COLUMN_COUNT = 5;

// Each of these is a text of the catalogue; resultsText gives it in the program's language.
extern const char* const RESULTS_WINDOW_TITLE;
extern const std::array<const char*, RESULTS_COLUMN_COUNT> RESULTS_COLUMN_TITLES;
extern const char* const PUT_BACK_TEXT;
extern const char* const PUT_BACK_ALL_TEXT;
extern const char* const CARRY_OUT_TEXT;
extern const char* const GROUPED_TEXT; // the check box; "&" marks its shortcut letter

std::string resultsText(const char* text);

// The pass column: the pass's prefix, or the folder job's name for a folder.
std::string passText(const MoveEntry& entry);
// The size column: the picture's width × height; empty for a folder.
std::string sizeText(const MoveEntry& entry);
// The state in the program's language, followed by the reason as the system or the job gave it.
std::string stateText(const MoveEntry& entry);
// The result column: the state, or after a preview was carried out whether the row went as
// planned; a put-back since says so itself.
std::string resultText(const MoveEntry& entry);

// The row over the moves of a file that stays, its path as shown.
std::string groupRowText(std::string_view keptPath, std::size_t moveCount);
// What a put-back did, shown beside the buttons.
std::string putBackSummary(const PutBackTotals& totals);

} // namespace varnock
