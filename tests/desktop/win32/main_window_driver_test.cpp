// Drives Varnock.exe as a user would, under Wine on a display with a window manager: a tree of
// pictures on its command line, "開始", the job's lines, the Recycle Bin, "全部元に戻す".

#include "desktop/shared/control_rows.h"
#include "desktop/win32/control_ids.h"
#include "file_times.h"
#include "jpeg_writer.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_path.h"
#include "remote_window.h"
#include "temp_folder.h"
#include "windows_files.h"

#include <commctrl.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace varnock {
namespace {

using namespace std::chrono_literals;
using testing::DrivenProgram;
using testing::waitUntil;

constexpr std::int64_t OLDER_TIME = 1'600'000'000;
constexpr std::int64_t NEWER_TIME = 1'700'000'000;
constexpr const char* STARTS_WITH_PASS_A = "１．";

bool exists(const std::string& path) {
    const auto wide = fromWtf8(path);
    return wide && GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Under Wine the Recycle Bin is the freedesktop.org trash of XDG_DATA_HOME; drive Z: is the
// Linux root.
std::string trashFolder(const char* part) {
    std::string path = std::string("Z:") + std::getenv("XDG_DATA_HOME") + "/Trash/" + part;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

// The items in the trash that came from below folder, by their records, which name their original
// paths on the Linux side: the trash is shared with the tests that run beside this one.
std::size_t trashedFrom(const std::string& folder) {
    const std::optional<std::string> hostFolder = testing::hostPathOf(folder);
    if (!hostFolder)
        return 0;
    std::size_t count = 0;
    for (const std::string& name : testing::entryNames(trashFolder("info"))) {
        const std::string record = testing::readWindowsFile(trashFolder("info") + "\\" + name);
        if (record.find("Path=" + *hostFolder + "/") != std::string::npos)
            ++count;
    }
    return count;
}

class MainWindowDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!runningUnderWine() || !std::getenv("DISPLAY") || !std::getenv("XDG_DATA_HOME"))
            GTEST_SKIP() << "needs Wine on a display, with a trash of its own in XDG_DATA_HOME";
        m_kept = m_folder.path() + "\\フォルダＡ\\写真.jpg";
        m_copy = m_folder.path() + "\\フォルダＡ\\写真のコピー.jpg";
        ASSERT_TRUE(testing::makeWindowsFolders(m_folder.path() + "\\フォルダＡ"));
        const std::string bytes = testing::encodeJpeg(64, 48, testing::patternPicture(7));
        ASSERT_TRUE(testing::writeWindowsFile(m_kept, bytes));
        ASSERT_TRUE(testing::writeWindowsFile(m_copy, bytes));
        // "古い方削除" in list A takes the copy.
        ASSERT_TRUE(testing::setModifiedTime(m_kept, NEWER_TIME));
        ASSERT_TRUE(testing::setModifiedTime(m_copy, OLDER_TIME));
    }

    // Starts Varnock.exe on folder and waits until its main window has every control.
    void start(const std::string& folder) {
        m_program.emplace(L"\"" + *fromWtf8(folder) + L"\"");
        ASSERT_TRUE(m_program->started());
        m_window = m_program->waitForWindow(win32::MAIN_WINDOW_CLASS, ABOUT_BUTTON);
        ASSERT_TRUE(m_window) << "no main window with its last control";
    }

    // "全部元に戻す" once the job before it has ended, as its button shows, and its end: the
    // summary beside the buttons.
    void putBackAll(HWND results, int count) {
        HWND button = GetDlgItem(results, win32::PUT_BACK_ALL_BUTTON);
        ASSERT_TRUE(waitUntil([&] { return IsWindowEnabled(button) != FALSE; }, 30s));
        m_program->click(results, win32::PUT_BACK_ALL_BUTTON);
        const std::string summary = "元に戻した=" + std::to_string(count) + " 戻せなかった=0";
        HWND line = GetDlgItem(results, win32::RESULTS_STATUS_ID);
        EXPECT_TRUE(waitUntil([&] { return m_program->text(line) == summary; }, 30s))
            << m_program->text(line);
    }

    // The entry of list's context menu so many steps down, until done tells its effect. A menu
    // closes when another program's window comes to the front, as the other tests' windows do
    // beside this one; a user would open it again.
    bool chooseFromContextMenu(HWND list, int steps, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_program->chooseFromContextMenu(m_window, list, steps);
            if (waitUntil(done, 10s))
                return true;
        }
        return false;
    }

    // Closing is refused while a job runs; none does by now.
    void closeProgram() {
        PostMessageW(m_window, WM_CLOSE, 0, 0);
        EXPECT_EQ(m_program->waitForExit(30s), std::optional<DWORD>(0));
    }

    testing::TempFolder m_folder;
    std::optional<DrivenProgram> m_program;
    HWND m_window { nullptr };
    std::string m_kept;
    std::string m_copy;
};

TEST_F(MainWindowDriverTest, StartMovesTheCopyToTheRecycleBinAndPutBackAllBringsItBack) {
    const std::string folder = m_folder.path() + "\\フォルダＡ";
    ASSERT_NO_FATAL_FAILURE(start(folder));
    DrivenProgram& program = *m_program;
    HWND window = m_window;
    HWND listA = GetDlgItem(window, win32::LIST_A_ID);
    ASSERT_EQ(program.listCount(listA), 1);
    EXPECT_EQ(program.listText(listA, 0, 0), folder);
    EXPECT_EQ(program.listText(listA, 0, 1).size(), std::string("2026/12/31 12:00:00").size());
    EXPECT_EQ(program.listCount(GetDlgItem(window, win32::LIST_B_ID)), 0);

    program.click(window, START_BUTTON);
    HWND bar = GetDlgItem(window, win32::MAIN_STATUS_BAR_ID);
    ASSERT_TRUE(waitUntil([&] { return program.statusText(bar, 1) == "thread=0"; }))
        << program.statusText(bar, 1);
    const std::string resultA = program.text(GetDlgItem(window, RESULT_LINE_A));
    EXPECT_EQ(resultA.rfind(STARTS_WITH_PASS_A, 0), 0u) << resultA;
    EXPECT_NE(resultA.find("削除=1 失敗=0"), std::string::npos) << resultA;
    // Pass 2 catalogues list B for pass 3, which finds nothing in the empty list.
    const std::string resultB = program.text(GetDlgItem(window, RESULT_LINE_B));
    EXPECT_EQ(resultB.rfind("２．ロード=0 ", 0), 0u) << resultB;

    // The effect, not the program's word: the copy left its folder for the trash, the kept file
    // stayed.
    EXPECT_FALSE(exists(m_copy));
    EXPECT_TRUE(exists(m_kept));
    EXPECT_EQ(trashedFrom(m_folder.path()), 1u);

    HWND viewer = program.waitForWindow(win32::VIEWER_WINDOW_CLASS, win32::VIEWER_STATUS_BAR_ID);
    ASSERT_TRUE(viewer) << "the pair was not shown";
    const std::string statistics = program.text(GetDlgItem(viewer, win32::VIEWER_STATUS_BAR_ID));
    EXPECT_EQ(statistics.rfind("１．ロード=2 ", 0), 0u) << statistics;
    EXPECT_NE(statistics.find("(w=64 h=48)"), std::string::npos) << statistics;

    HWND results = program.waitForWindow(win32::RESULTS_WINDOW_CLASS, win32::PUT_BACK_ALL_BUTTON);
    ASSERT_TRUE(results) << "結果一覧 did not open";
    HWND rows = GetDlgItem(results, win32::RESULTS_LIST_ID);
    ASSERT_EQ(program.listCount(rows), 1);
    EXPECT_EQ(program.listText(rows, 0, 1), m_copy);
    EXPECT_EQ(program.listText(rows, 0, 2), m_kept);
    EXPECT_EQ(program.listText(rows, 0, 4), "移動");

    ASSERT_NO_FATAL_FAILURE(putBackAll(results, 1));
    EXPECT_TRUE(exists(m_copy)) << "the copy did not come back";
    EXPECT_TRUE(testing::readWindowsFile(m_copy) == testing::readWindowsFile(m_kept));
    EXPECT_EQ(trashedFrom(m_folder.path()), 0u);
    EXPECT_EQ(program.listText(rows, 0, 4), "元に戻した");
    closeProgram();
}

TEST_F(MainWindowDriverTest, PreviewMovesNothingAndItsCarryingOutMovesWhatItShowed) {
    const std::string folder = m_folder.path() + "\\フォルダＡ";
    ASSERT_NO_FATAL_FAILURE(start(folder));
    DrivenProgram& program = *m_program;
    HWND window = m_window;

    program.click(window, PREVIEW_BUTTON);
    HWND results = program.waitForWindow(win32::RESULTS_WINDOW_CLASS, win32::CARRY_OUT_BUTTON);
    ASSERT_TRUE(results) << "結果一覧 did not open";
    HWND rows = GetDlgItem(results, win32::RESULTS_LIST_ID);
    ASSERT_EQ(program.listCount(rows), 1);
    EXPECT_EQ(program.listText(rows, 0, 1), m_copy);
    EXPECT_EQ(program.listText(rows, 0, 4), "移動予定");
    const std::string resultA = program.text(GetDlgItem(window, RESULT_LINE_A));
    EXPECT_NE(resultA.find("削除予定=1 失敗=0"), std::string::npos) << resultA;
    EXPECT_TRUE(exists(m_copy));
    EXPECT_EQ(trashedFrom(m_folder.path()), 0u);

    HWND carryOut = GetDlgItem(results, win32::CARRY_OUT_BUTTON);
    ASSERT_TRUE(waitUntil([&] { return IsWindowEnabled(carryOut) != FALSE; }, 10s));
    program.click(results, win32::CARRY_OUT_BUTTON);
    ASSERT_TRUE(waitUntil([&] { return !exists(m_copy); }, 30s)) << "the copy did not go";
    EXPECT_TRUE(exists(m_kept));
    EXPECT_EQ(trashedFrom(m_folder.path()), 1u);
    EXPECT_TRUE(waitUntil([&] { return program.listText(rows, 0, 4) == "移動した"; }, 10s))
        << program.listText(rows, 0, 4);
    EXPECT_EQ(program.listCount(rows), 1);

    ASSERT_NO_FATAL_FAILURE(putBackAll(results, 1));
    EXPECT_TRUE(exists(m_copy)) << "the copy did not come back";
    closeProgram();
}

// A search there would move what the user threw away about inside the bin.
TEST_F(MainWindowDriverTest, AFolderOfTheRecycleBinIsRefusedAsARowAndTheStatusBarSaysWhy) {
    const std::string binFolder = trashFolder("files");
    ASSERT_TRUE(testing::makeWindowsFolders(binFolder));
    ASSERT_NO_FATAL_FAILURE(start(binFolder));
    EXPECT_EQ(m_program->listCount(GetDlgItem(m_window, win32::LIST_A_ID)), 0);
    const std::string notice =
        m_program->statusText(GetDlgItem(m_window, win32::MAIN_STATUS_BAR_ID), 0);
    EXPECT_NE(notice.find(binFolder), std::string::npos) << notice;
    closeProgram();
}

TEST_F(MainWindowDriverTest, ContextMenuMovesARowToListBAndDeletesItsEmptySubfolders) {
    const std::string folder = m_folder.path() + "\\フォルダＡ";
    const std::string empty = folder + "\\空";
    ASSERT_TRUE(testing::makeWindowsFolders(empty + "\\さらに空"));
    ASSERT_NO_FATAL_FAILURE(start(folder));
    DrivenProgram& program = *m_program;
    HWND window = m_window;
    HWND listA = GetDlgItem(window, win32::LIST_A_ID);
    HWND listB = GetDlgItem(window, win32::LIST_B_ID);

    // List A: "フォルダ", "削除", "全削除", "Ｂに移動".
    ASSERT_TRUE(chooseFromContextMenu(listA, 4, [&] { return program.listCount(listB) == 1; }));
    EXPECT_EQ(program.listCount(listA), 0);
    EXPECT_EQ(program.listText(listB, 0, 0), folder);

    // List B: "フォルダ", "削除", "全削除", "Ａに移動", "開く", "親開く", "作成日最古",
    // "更新日最新", "空サブフォルダ削除".
    HWND bar = GetDlgItem(window, win32::MAIN_STATUS_BAR_ID);
    ASSERT_TRUE(chooseFromContextMenu(listB, 9, [&] {
        return program.statusText(bar, 1) == "thread=0";
    })) << program.statusText(bar, 1);
    EXPECT_FALSE(exists(empty));
    EXPECT_TRUE(exists(m_kept));
    EXPECT_TRUE(exists(m_copy));
    // The innermost first, then the folder it left empty.
    EXPECT_EQ(trashedFrom(m_folder.path()), 2u);

    HWND results = program.waitForWindow(win32::RESULTS_WINDOW_CLASS, win32::PUT_BACK_ALL_BUTTON);
    ASSERT_TRUE(results) << "結果一覧 did not open";
    HWND rows = GetDlgItem(results, win32::RESULTS_LIST_ID);
    ASSERT_EQ(program.listCount(rows), 2);
    EXPECT_EQ(program.listText(rows, 0, 0), "空サブフォルダ削除");
    EXPECT_EQ(program.listText(rows, 0, 1), empty + "\\さらに空");
    EXPECT_EQ(program.listText(rows, 1, 1), empty);
    // The outer folder goes back first, so the inner one has its place again.
    ASSERT_NO_FATAL_FAILURE(putBackAll(results, 2));
    EXPECT_TRUE(exists(empty + "\\さらに空"));
    EXPECT_EQ(trashedFrom(m_folder.path()), 0u);
    closeProgram();
}

} // namespace
} // namespace varnock
