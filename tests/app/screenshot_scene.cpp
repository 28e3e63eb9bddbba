// The desktop program's windows as a user sees them late in a long search, for screenshots: five-
// digit counters in every result line, a deletion in the status bar and a pair in the viewer.
// A job stands "running" the whole time, so that "終了" shows the busy message.
//   screenshot_scene FOLDER...
#include "app/control_rows.h"
#include "app/main_window.h"
#include "app/program_look.h"
#include "app/status_bar.h"
#include "viewer/match_viewer.h"

#include <QApplication>
#include <QLabel>

using namespace varnock;

namespace {

// A sky over a meadow; the second copy is a shade darker, as a re-encoded copy would be.
Bitmap landscape(int width, int height, int shade) {
    Bitmap bitmap = Bitmap::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* pixel = bitmap.row(y);
        const bool sky = y < height * 3 / 5;
        for (int x = 0; x < width; ++x, pixel += 4) {
            pixel[0] = static_cast<unsigned char>((sky ? 230 : 60) - shade);
            pixel[1] = static_cast<unsigned char>((sky ? 180 : 150) - shade);
            pixel[2] = static_cast<unsigned char>((sky ? 120 : 70) + x * 60 / width - shade);
            pixel[3] = 0xFF;
        }
    }
    return bitmap;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    applyProgramLook();
    static JobFlags flags;
    AppState state;
    for (int index = 1; index < argc; ++index)
        state.startFolders.emplace_back(argv[index]);
    MainWindow window(state, flags, [](std::unique_ptr<JobRequest>) { return JobStart::Started; });
    window.showNormal();
    const char* lines[] = {
        "１．ロード=48213 カウント=48213 ヒットテスト=31877 削除=12904 失敗=10021",
        "２．ロード=99999 カウント=99999 ヒットテスト=99999 削除=99999 失敗=99999",
        "３．ロード=23456 カウント=23456 ヒットテスト=12345 削除=10234 失敗=10007",
    };
    const int ids[] = { RESULT_LINE_A, RESULT_LINE_B, RESULT_LINE_AB };
    for (int line = 0; line < 3; ++line)
        static_cast<QLabel*>(window.control(ids[line]))->setText(QString::fromUtf8(lines[line]));
    const std::string folder = argc > 1 ? argv[1] : "/photos";
    const std::string left = folder + "/2019/summer holiday/the coast/IMG_20190812_193001.jpg";
    const std::string right = folder + "/backup/phone/DCIM/Camera/IMG_20190812_193001.jpg";
    window.statusBar().setStatusText(
        QString::fromStdString("１．ロード=48213 カウント=48213 ヒットテスト=31877 (w=4032 "
                               "h=3024) 削除=12904 " +
                               right));
    window.progress().passNumber = 1;
    window.progress().loadedCount = 48213;
    window.progress().comparedCount = 48213;
    window.progress().hitCount = 31877;
    window.progress().storePair(landscape(400, 300, 0), left, landscape(400, 300, 20), right);
    flags.busy = true;
    window.viewer().showViewerStatistics();
    return application.exec();
}
