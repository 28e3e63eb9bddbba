// The desktop program's windows as a user sees them late in a long search, for screenshots: five-
// digit counters in the result lines of two passes, the third pass's progress in its line, a
// deletion in the status bar, a pair in the viewer and the list of moves in "結果一覧".
// A job stands "running" the whole time, so that "終了" shows the busy message.
//   screenshot_scene FOLDER...
#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/program_look.h"
#include "desktop/qt/app/results_window.h"
#include "desktop/qt/app/status_bar.h"
#include "desktop/qt/viewer/match_viewer.h"
#include "desktop/qt/widgets/program_translations.h"
#include "desktop/shared/control_rows.h"
#include "texts/translation.h"

#include <QApplication>
#include <QLabel>
#include <thread>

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

RecycleRequest pairMove(const std::string& moved, const std::string& kept, int pass) {
    RecycleRequest request;
    request.path = moved;
    request.keptPath = kept;
    request.passNumber = pass;
    request.key = makeSizeKey(4032, 3024);
    return request;
}

// What the list of moves holds after such a search and one empty-subfolder job: moves, a
// refusal, a folder, one item put back and one that could not be.
void fillResults(JobResults& results, const std::string& folder) {
    const std::string camera = folder + "/backup/phone/DCIM/Camera/";
    const std::string coast = folder + "/2019/summer holiday/the coast/";
    for (int photo = 1; photo <= 4; ++photo) {
        const std::string name = "IMG_2019081" + std::to_string(photo) + "_193001.jpg";
        results.moved(pairMove(camera + name, coast + name, 1),
                      TrashedItem { camera + name, "/trash/files/" + name, {} });
    }
    results.refused(
        pairMove(camera + "IMG_20190815_101500.jpg", coast + "IMG_20190815_101500.jpg", 3),
        "changed since it was compared");
    RecycleRequest emptyFolder;
    emptyFolder.what = RecycleWhat::Folder;
    emptyFolder.path = folder + "/backup/phone/DCIM/.thumbnails";
    results.moved(emptyFolder, TrashedItem { emptyFolder.path, {}, {} });
    // The folder was never in a trash, so it cannot be put back.
    results.startPutBack({ 5 });
    // A file kept in the first pass that went in the third, with what went for it.
    const std::string first = "IMG_20190811_193001.jpg";
    results.moved(pairMove(coast + first, folder + "/backup/2019/" + first, 3),
                  TrashedItem { coast + first, "/trash/files/" + first, {} });
    // And the rows of a preview, as "下見" leaves them.
    for (const char* name : { "IMG_20190816_080000.jpg", "IMG_20190817_080000.jpg" })
        results.planned(pairMove(camera + name, coast + name, 1));
}

} // namespace

int main(int argc, char** argv) {
    // In the language the environment asks for, as the program would be.
    setUpTranslations();
    QApplication application(argc, argv);
    applyProgramLook();
    installProgramTranslations(application);
    static JobFlags flags;
    AppState state;
    for (int index = 1; index < argc; ++index)
        state.startFolders.emplace_back(argv[index]);
    MainWindow window(state, flags, [](std::unique_ptr<JobRequest>) { return JobStart::Started; });
    window.showNormal();
    const char* lines[] = {
        "１．ロード=48213 カウント=48213 ヒットテスト=31877 削除=12904 失敗=10021",
        "２．ロード=99999 カウント=99999 ヒットテスト=99999 削除=99999 失敗=99999",
    };
    const int ids[] = { RESULT_LINE_A, RESULT_LINE_B };
    for (int line = 0; line < 2; ++line)
        static_cast<QLabel*>(window.control(ids[line]))->setText(QString::fromUtf8(lines[line]));
    const std::string folder = argc > 1 ? argv[1] : "/photos";
    const std::string left = folder + "/2019/summer holiday/the coast/IMG_20190812_193001.jpg";
    const std::string right = folder + "/backup/phone/DCIM/Camera/IMG_20190812_193001.jpg";
    window.statusBar().setStatusText(
        QString::fromStdString("１．ロード=48213 カウント=48213 ヒットテスト=31877 (w=4032 "
                               "h=3024) 削除=12904 " +
                               right));
    window.progress().passNumber = 3;
    window.progress().loadedCount = 148212;
    window.progress().comparedCount = 61877;
    window.progress().walkLength = 148212;
    window.progress().walkedPositions = 61877;
    window.progress().hitCount = 31877;
    window.progress().storePair(landscape(400, 300, 0), left, landscape(400, 300, 20), right);
    window.progress().runWalked = 1870;
    window.progress().runLength = 4211;
    window.progress().currentKey = makeSizeKey(4032, 3024);
    flags.busy = true;
    // The pass between the lists under way, as its job thread tells the window.
    std::thread job([&window] {
        window.resultLine(ResultLine::CrossPass, ResultText::Started, "2019/08/12 19:30:01 開始");
    });
    window.viewer().showViewerStatistics();
    fillResults(window.results(), folder);
    window.resultsWindow().showResults();
    window.resultsWindow().offerCarryOut(ResultsWindow::CarryOut::Offered);
    const int exitCode = application.exec();
    job.join();
    return exitCode;
}
