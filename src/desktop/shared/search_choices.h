#pragma once

// What the radio buttons of the control rows ask of a search, read the same way by every front
// end from whichever buttons are checked.

#include "desktop/shared/control_rows.h"
#include "search/search_request.h"

#include <array>
#include <utility>

namespace varnock {

// The value of each radio button of a group, by its id.
template <typename Value> struct RadioChoice {
    int id;
    Value value;
};

inline constexpr std::array<RadioChoice<InsidePolicy>, 3> PASS_A_CHOICES { {
    { PASS_A_DELETE_OLDER, InsidePolicy::DeleteOlder },
    { PASS_A_DELETE_NEWER, InsidePolicy::DeleteNewer },
    { PASS_A_DELETE_SMALLER, InsidePolicy::DeleteSmaller },
} };
inline constexpr std::array<RadioChoice<InsidePolicy>, 3> PASS_B_CHOICES { {
    { PASS_B_DELETE_OLDER, InsidePolicy::DeleteOlder },
    { PASS_B_DELETE_NEWER, InsidePolicy::DeleteNewer },
    { PASS_B_DELETE_SMALLER, InsidePolicy::DeleteSmaller },
} };
inline constexpr std::array<RadioChoice<BetweenPolicy>, 3> PASS_AB_CHOICES { {
    { PASS_AB_DELETE_B, BetweenPolicy::DeleteB },
    { PASS_AB_DELETE_A, BetweenPolicy::DeleteA },
    { PASS_AB_DELETE_SMALLER, BetweenPolicy::DeleteSmaller },
} };
inline constexpr std::array<RadioChoice<Tolerance>, 2> TOLERANCE_CHOICES { {
    { TOLERANCE_32, Tolerance::Within32 },
    { TOLERANCE_64, Tolerance::Within64 },
} };

struct SearchChoices {
    SearchPolicies policies;
    Tolerance tolerance { Tolerance::Within32 };
};

// The value of the first checked button among choices, else otherwise: the "何もしない" buttons
// and Ｄｉｆｆ＜９６ stand for what no other button of their group says.
template <typename Value, std::size_t Count, typename IsChecked>
Value checkedChoice(const std::array<RadioChoice<Value>, Count>& choices, Value otherwise,
                    IsChecked isChecked) {
    for (const auto& [id, value] : choices) {
        if (isChecked(id))
            return value;
    }
    return otherwise;
}

// The search the buttons ask for; isChecked(id) tells whether the radio button id is checked.
template <typename IsChecked> SearchChoices searchChoices(IsChecked isChecked) {
    SearchChoices choices;
    choices.policies.insideA = checkedChoice(PASS_A_CHOICES, InsidePolicy::None, isChecked);
    choices.policies.insideB = checkedChoice(PASS_B_CHOICES, InsidePolicy::None, isChecked);
    choices.policies.between = checkedChoice(PASS_AB_CHOICES, BetweenPolicy::None, isChecked);
    choices.tolerance = checkedChoice(TOLERANCE_CHOICES, Tolerance::Within96, isChecked);
    return choices;
}

} // namespace varnock
