#include "desktop/shared/main_window_texts.h"

#include "desktop/shared/control_rows.h"
#include "texts/translation.h"
#include "varnock_version.h"

namespace varnock {

const std::array<WindowMenuEntry, 2> WINDOW_MENU_ENTRIES { {
    { POPUP_COMMAND, translatable("ポップアップ(&P)") },
    { RESULTS_COMMAND, translatable("結果一覧(&R)") },
} };

namespace {

constexpr const char* BUSY_TEXT = translatable("Thread実行中です");
constexpr const char* BUSY_ADVICE_TEXT = translatable("先に「中止」を押してください。");

} // namespace

std::string windowText(const char* text) {
    return translated(text);
}

std::string busyText() {
    return windowText(BUSY_TEXT) + '\n' + windowText(BUSY_ADVICE_TEXT);
}

std::string busyNotice() {
    return windowText(BUSY_TEXT) + ' ' + windowText(BUSY_ADVICE_TEXT);
}

std::string nothingToDoText() {
    return translated("開始できません: どのパスも「何もしない」です。");
}

std::string threadFailedText() {
    return translated("Threadを開始できません");
}

std::string aboutCaption() {
    return translated("バージョン情報");
}

std::string aboutText() {
    std::string text = "Varnock\nVer ";
    text += VARNOCK_VERSION;
    return text + "\nRelease";
}

} // namespace varnock
