#pragma once

// The five control rows of the main window as tables, which each front end builds its controls
// from: ids, captions in Japanese, the kind of control, the share of the row and the first choice.

#include <array>
#include <span>
#include <string>

namespace varnock {

// Ids of the controls the program acts on or reads.
inline constexpr int EXIT_BUTTON = 2;
inline constexpr int STOP_BUTTON = 3;
inline constexpr int ABOUT_BUTTON = 9;
inline constexpr int FOLDER_A_BUTTON = 1024;
inline constexpr int FOLDER_B_BUTTON = 1025;
inline constexpr int START_BUTTON = 1028;
inline constexpr int POPUP_COMMAND = 1029;
inline constexpr int PREVIEW_BUTTON = 1030;
inline constexpr int PASS_A_DELETE_OLDER = 1056;
inline constexpr int PASS_A_DELETE_NEWER = 1057;
inline constexpr int PASS_A_NOTHING = 1058;
inline constexpr int PASS_B_DELETE_OLDER = 1059;
inline constexpr int PASS_B_DELETE_NEWER = 1060;
inline constexpr int PASS_B_NOTHING = 1061;
inline constexpr int PASS_AB_DELETE_B = 1062;
inline constexpr int PASS_AB_DELETE_A = 1063;
inline constexpr int PASS_AB_NOTHING = 1064;
inline constexpr int TOLERANCE_32 = 1065;
inline constexpr int TOLERANCE_64 = 1066;
inline constexpr int TOLERANCE_96 = 1067;
inline constexpr int RESULT_LINE_A = 1089;
inline constexpr int RESULT_LINE_B = 1091;
inline constexpr int RESULT_LINE_AB = 1093;
inline constexpr int FORMULA_TEXT = 1095;
inline constexpr int PASS_A_DELETE_SMALLER = 1096;
inline constexpr int PASS_B_DELETE_SMALLER = 1097;
inline constexpr int PASS_AB_DELETE_SMALLER = 1098;

enum class ControlStyle {
    StaticText, // vertically centred text
    FirstRadio, // the radio button that starts a group
    Radio,      // a further radio button of the group
    PushButton,
};

// One control of a control row.
struct ControlSpec {
    int weight;       // the control's share of the row width
    const char* text; // its caption (see controlText); a button's tooltip too (controlToolTip)
    int id;
    ControlStyle style;
    int initialCheck; // 1: a radio button starts selected
};

inline constexpr int CONTROL_ROW_COUNT = 5;

extern const std::array<ControlSpec, 5> TOLERANCE_ROW;
// The policy rows: the result line keeps its share of the row, which a five-digit final line
// needs, and the caption and the four radio buttons share the rest as the caption and three
// buttons did.
extern const std::array<ControlSpec, 6> PASS_A_ROW;
extern const std::array<ControlSpec, 6> PASS_B_ROW;
extern const std::array<ControlSpec, 6> PASS_AB_ROW;
extern const std::array<ControlSpec, 8> BUTTON_ROW;

// The five rows from top to bottom.
extern const std::array<std::span<const ControlSpec>, CONTROL_ROW_COUNT> CONTROL_ROWS;

// Text of FORMULA_TEXT for each tolerance, in the order of TOLERANCE_32, _64 and _96.
extern const std::array<const char*, 3> FORMULA_TEXTS;

// A text of the tables above in the program's language, UTF-8.
std::string controlText(const char* text);

// A button's caption, which it may show shrunk or cut, whole; empty for a text.
std::string controlToolTip(const ControlSpec& spec);

} // namespace varnock
