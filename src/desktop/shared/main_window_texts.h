#pragma once

// The main window's own texts and size, and the entries its window menu adds, as every front end
// shows them; each text in the program's language, UTF-8.

#include <array>
#include <string>

namespace varnock {

// The client size at start, in pixels at 96 DPI.
inline constexpr int MAIN_WINDOW_WIDTH = 900;
inline constexpr int MAIN_WINDOW_HEIGHT = 400;
// The title, the program's name in every language.
inline constexpr const char* MAIN_WINDOW_TITLE = "Varnock";

// The command of the window menu's entry that shows "結果一覧"; POPUP_COMMAND is the other's.
inline constexpr int RESULTS_COMMAND = 1110;

struct WindowMenuEntry {
    int id;
    const char* text; // see windowText; "&" marks the shortcut letter
};
extern const std::array<WindowMenuEntry, 2> WINDOW_MENU_ENTRIES;

std::string windowText(const char* text);

// Refusing what must wait for the job: the message box's two lines, or one line for a notice.
std::string busyText();
std::string busyNotice();
std::string nothingToDoText();
std::string threadFailedText();
std::string aboutCaption();
// Three lines: the name, the version, the build.
std::string aboutText();
// The engine found catalogue entries out of order: the message box's caption and text.
inline constexpr const char* SORT_ERROR_CAPTION = "Message";
inline constexpr const char* SORT_ERROR_TEXT = "SORT ERROR";

} // namespace varnock
