#include "app/companion_tools.h"
#include "app/main_window.h"
#include "app/start_folder.h"
#include "gui_test_support.h"
#include "lists/folder_list_model.h"
#include "temp_folder.h"

#include <filesystem>
#include <sys/stat.h>

using namespace varnock;
using varnock::testing::TempFolder;

class StartUpTest final : public QObject {
    Q_OBJECT

private slots:
    void startFolderFromArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::newRow("none") << QStringList {} << QString();
        QTest::newRow("one, a comma ends it") << QStringList { "/photos,3" } << "/photos";
        QTest::newRow("one, starting with a comma") << QStringList { ",3" } << QString();
        QTest::newRow("two, the comma stays") << QStringList { "/a,b", "3" } << "/a,b";
        QTest::newRow("longest path")
            << QStringList { "/" + QString(4094, 'x') } << "/" + QString(4094, 'x');
        QTest::newRow("too long for a path")
            << QStringList { "/" + QString(4095, 'x') } << QString();
    }

    void startFolderFromArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        std::vector<std::string> texts { "varnock" };
        for (const QString& argument : arguments)
            texts.push_back(argument.toStdString());
        std::vector<const char*> argv;
        for (const std::string& text : texts)
            argv.push_back(text.c_str());
        const std::string result =
            varnock::startFolderFromArguments(static_cast<int>(argv.size()), argv.data());
        QCOMPARE(QString::fromStdString(result), folder);
    }

    void commandLineFolder_data() {
        // Both columns are relative to the temporary folder, where photos/picture.jpg is the one
        // file and "absent" is never made.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("row");
        QTest::newRow("a folder") << "photos"
                                  << "photos";
        QTest::newRow("*.* in a folder") << "photos/*.*"
                                         << "photos";
        QTest::newRow("a file stands for its folder") << "photos/picture.jpg"
                                                      << "photos";
        QTest::newRow("an absent folder is added as it is") << "absent"
                                                            << "absent";
    }

    // The command-line folder becomes the one ticked row of list A.
    void commandLineFolder() {
        QFETCH(QString, argument);
        QFETCH(QString, row);
        const TempFolder folder;
        folder.writeFile("photos/picture.jpg", "x");
        AppState state;
        state.startFolder = folder.file(argument.toStdString());
        JobFlags flags;
        MainWindow window(state, flags);
        QCOMPARE(window.folderLists().rowCount(ListId::A), 1);
        QCOMPARE(window.folderLists().rowCount(ListId::B), 0);
        const FolderRow added = window.folderLists().folderRow(ListId::A, 0);
        QCOMPARE(QString::fromStdString(added.folder),
                 QString::fromStdString(folder.file(row.toStdString())));
        QVERIFY(added.ticked);
    }

    // Tools sit beside the program under their own names; a symbolic link stands for a
    // shortcut and the file it leads to is what gets launched.
    void companionTools() {
        const TempFolder folder;
        const std::string program = folder.makeFolder("program");
        // The execute permission is set by hand because a tool without it is not accepted, as
        // Mislow shows below.
        const auto executable = [&](const std::string& relative) {
            const std::string path = folder.writeFile(relative, "#!/bin/sh\n");
            chmod(path.c_str(), 0755);
            return path;
        };
        executable("program/Zumbrel");
        const std::string target = executable("elsewhere/torvane-1.2");
        // A relative link target counts from the folder of the link, here program/, so it needs
        // the step up.
        std::filesystem::create_symlink("../elsewhere/torvane-1.2", program + "/Torvane");
        folder.writeFile("program/Mislow", "not executable");
        // A folder normally carries execute bits too, so permission alone must not make it a tool.
        folder.makeFolder("program/Quadrel");
        std::filesystem::create_symlink("../elsewhere/gone", program + "/Pexilo");
        // A decoy: the name without an ending must win.
        executable("program/Zumbrel.exe");

        const auto paths = locateCompanionTools(program);
        const auto path = [&](CompanionTool tool) {
            return QString::fromStdString(paths[static_cast<std::size_t>(tool)]);
        };
        QCOMPARE(path(CompanionTool::Zumbrel), QString::fromStdString(program + "/Zumbrel"));
        // The expected path is made canonical as well, because the temporary folder may itself be
        // reached through a link.
        QCOMPARE(path(CompanionTool::Torvane),
                 QString::fromStdString(std::filesystem::canonical(target).string()));
        // An empty path means "not found": not executable, a folder, and a link that leads
        // nowhere.
        QCOMPARE(path(CompanionTool::Mislow), QString());
        QCOMPARE(path(CompanionTool::Quadrel), QString());
        QCOMPARE(path(CompanionTool::Pexilo), QString());
    }

    void programFolderIsTheExecutablesFolder() {
        QCOMPARE(QString::fromStdString(programFolder()), QCoreApplication::applicationDirPath());
    }
};

VARNOCK_GUI_TEST_MAIN(StartUpTest)
#include "start_up_test.moc"
