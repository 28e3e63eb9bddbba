#include "desktop/qt/app/information_options.h"
#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/program_look.h"
#include "desktop/qt/app/start_folder.h"
#include "desktop/qt/lists/companion_tools.h"
#include "desktop/qt/widgets/program_translations.h"
#include "texts/program_folder.h"
#include "texts/translation.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

bool hasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt cannot start without a display and would end with a toolkit error; the headless front end
// does the same work without one.
bool hasDisplay() {
    return hasEnvironment("DISPLAY") || hasEnvironment("WAYLAND_DISPLAY") ||
           hasEnvironment("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    // It sets LANGUAGE, which no other thread may be reading yet; the toolkit starts threads. The
    // help is in the program's language too.
    varnock::setUpTranslations();
    if (const auto status = varnock::answerInformationOptions(argc, argv))
        return *status;
    if (!hasDisplay()) {
        std::fputs(varnock::cliText("varnock: no display to show the window on (DISPLAY and "
                                    "WAYLAND_DISPLAY are unset); to search without one: "
                                    "varnock-cli find --a DIR ...\n"),
                   stderr);
        return EXIT_FAILURE;
    }
    // Qt takes its own options out of argv; what is left is the program's.
    QApplication application(argc, argv);
    varnock::applyProgramLook();
    varnock::installProgramTranslations(application);

    // The job thread may still be ending when the window goes, so its flags live as long as the
    // process does.
    static varnock::JobFlags flags;
    varnock::AppState state;
    state.startFolders = varnock::startFoldersFromArguments(argc, argv);
    state.toolPath = varnock::locateCompanionTools(varnock::programFolder());

    varnock::MainWindow window(state, flags);
    window.showNormal();
    return application.exec();
}
