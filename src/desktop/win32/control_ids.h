#pragma once

// The ids and names of Varnock.exe's windows that its resources and the driver tests share. The
// control rows keep the ids of their tables; these are the windows outside them.

// Resources (varnock.rc).
#define VARNOCK_ICON_RESOURCE 1084

#ifndef RC_INVOKED
namespace varnock::win32 {

inline constexpr const wchar_t* MAIN_WINDOW_CLASS = L"Varnock";
inline constexpr const wchar_t* VIEWER_WINDOW_CLASS = L"VarnockViewer";
inline constexpr const wchar_t* RESULTS_WINDOW_CLASS = L"VarnockResults";

// Children of the main window besides the control rows.
inline constexpr int LIST_A_ID = 1100;
inline constexpr int LIST_B_ID = 1101;
inline constexpr int MAIN_STATUS_BAR_ID = 1102;

// Children of "結果一覧".
inline constexpr int RESULTS_LIST_ID = 1120;
inline constexpr int PUT_BACK_BUTTON = 1121;
inline constexpr int PUT_BACK_ALL_BUTTON = 1122;
inline constexpr int RESULTS_STATUS_ID = 1123;
inline constexpr int CARRY_OUT_BUTTON = 1124;

// The viewer's status bar, which holds the statistics line.
inline constexpr int VIEWER_STATUS_BAR_ID = 1130;

// Status bar parts of the main window: the job's text, then the thread count.
inline constexpr int STATUS_PART_JOB = 0;
inline constexpr int STATUS_PART_THREADS = 1;

} // namespace varnock::win32
#endif
