#include "desktop/shared/control_rows.h"

#include "texts/translation.h"

namespace varnock {

using enum ControlStyle;

const std::array<ControlSpec, 5> TOLERANCE_ROW { {
    { 2, translatable("０．ピクセル許容差"), 1094, StaticText, 0 },
    { 1, translatable("Ｄｉｆｆ＜３２"), TOLERANCE_32, FirstRadio, 1 },
    { 1, translatable("Ｄｉｆｆ＜６４"), TOLERANCE_64, Radio, 0 },
    { 1, translatable("Ｄｉｆｆ＜９６"), TOLERANCE_96, Radio, 0 },
    { 3, translatable("⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　３２＊３２＊３"), FORMULA_TEXT, StaticText,
      0 },
} };

const std::array<ControlSpec, 6> PASS_A_ROW { {
    { 10, translatable("１．Ａ内に類似のものがあった場合"), 1088, StaticText, 0 },
    { 5, translatable("古い方削除"), PASS_A_DELETE_OLDER, FirstRadio, 1 },
    { 5, translatable("新しい方削除"), PASS_A_DELETE_NEWER, Radio, 0 },
    { 5, translatable("何もしない"), PASS_A_NOTHING, Radio, 0 },
    { 5, translatable("小さい方削除"), PASS_A_DELETE_SMALLER, Radio, 0 },
    { 18, "", RESULT_LINE_A, StaticText, 0 },
} };

const std::array<ControlSpec, 6> PASS_B_ROW { {
    { 10, translatable("２．Ｂ内に類似のものがあった場合"), 1090, StaticText, 0 },
    { 5, translatable("古い方削除"), PASS_B_DELETE_OLDER, FirstRadio, 0 },
    { 5, translatable("新しい方削除"), PASS_B_DELETE_NEWER, Radio, 0 },
    { 5, translatable("何もしない"), PASS_B_NOTHING, Radio, 1 },
    { 5, translatable("小さい方削除"), PASS_B_DELETE_SMALLER, Radio, 0 },
    { 18, "", RESULT_LINE_B, StaticText, 0 },
} };

const std::array<ControlSpec, 6> PASS_AB_ROW { {
    { 10, translatable("３．ＡＢに類似のものがあった場合"), 1092, StaticText, 0 },
    { 5, translatable("Ｂの方削除"), PASS_AB_DELETE_B, FirstRadio, 1 },
    { 5, translatable("Ａの方削除"), PASS_AB_DELETE_A, Radio, 0 },
    { 5, translatable("何もしない"), PASS_AB_NOTHING, Radio, 0 },
    { 5, translatable("小さい方削除"), PASS_AB_DELETE_SMALLER, Radio, 0 },
    { 18, "", RESULT_LINE_AB, StaticText, 0 },
} };

const std::array<ControlSpec, 8> BUTTON_ROW { {
    { 1, translatable("Ａフォルダ"), FOLDER_A_BUTTON, PushButton, 0 },
    { 1, translatable("Ｂフォルダ"), FOLDER_B_BUTTON, PushButton, 0 },
    { 1, translatable("開始"), START_BUTTON, PushButton, 0 },
    { 1, translatable("下見"), PREVIEW_BUTTON, PushButton, 0 },
    { 1, translatable("中止"), STOP_BUTTON, PushButton, 0 },
    { 1, translatable("終了"), EXIT_BUTTON, PushButton, 0 },
    { 1, translatable("ポップアップ"), POPUP_COMMAND, PushButton, 0 },
    { 1, translatable("バージョン情報"), ABOUT_BUTTON, PushButton, 0 },
} };

const std::array<std::span<const ControlSpec>, CONTROL_ROW_COUNT> CONTROL_ROWS {
    TOLERANCE_ROW, PASS_A_ROW, PASS_B_ROW, PASS_AB_ROW, BUTTON_ROW,
};

const std::array<const char*, 3> FORMULA_TEXTS {
    translatable("⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　３２＊３２＊３"),
    translatable("⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　６４＊６４＊３"),
    translatable("⊿Ｒ＊⊿Ｒ＋⊿Ｇ＊⊿Ｇ＋⊿Ｂ＊⊿Ｂ　＜　９６＊９６＊３"),
};

std::string controlText(const char* text) {
    return translated(text);
}

std::string controlToolTip(const ControlSpec& spec) {
    return spec.style == ControlStyle::StaticText ? std::string() : controlText(spec.text);
}

} // namespace varnock
