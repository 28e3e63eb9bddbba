#include "desktop/qt/app/main_window.h"
#include "desktop/qt/app/start_folder.h"
#include "desktop/qt/lists/companion_tools.h"
#include "desktop/qt/lists/folder_list_model.h"
#include "gui_test_support.h"
#include "temp_folder.h"
#include "texts/program_folder.h"

#include <filesystem>
#include <sys/stat.h>

using namespace varnock;
using varnock::testing::TempFolder;

class StartUpTest final : public QObject {
    Q_OBJECT

private slots:
    // "%1" stands for a temporary folder that holds "Paris, 2019/", "x,y.jpg" and "b/".
    void startFoldersFromArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("none") << QStringList {} << QStringList {};
        QTest::newRow("one, a comma ends it")
            << QStringList { "/photos,3" } << QStringList { "/photos" };
        QTest::newRow("one, starting with a comma") << QStringList { ",3" } << QStringList {};
        QTest::newRow("two, the comma stays")
            << QStringList { "/a,b", "3" } << QStringList { "/a,b" };
        QTest::newRow("an existing folder is taken whole")
            << QStringList { "%1/Paris, 2019" } << QStringList { "%1/Paris, 2019" };
        QTest::newRow("an existing file is taken whole")
            << QStringList { "%1/x,y.jpg" } << QStringList { "%1/x,y.jpg" };
        QTest::newRow("a file address is its path")
            << QStringList { "file://%1/Paris,%202019" } << QStringList { "%1/Paris, 2019" };
        QTest::newRow("a file address of an absent folder keeps its comma")
            << QStringList { "file:///gone,%20now" } << QStringList { "/gone, now" };
        QTest::newRow("a file address keeps bytes that are not UTF-8")
            << QStringList { "file:///photos/%FF" } << QStringList { "/photos/\\xff" };
        QTest::newRow("another address is a folder text")
            << QStringList { "https://example.org/a,b" } << QStringList { "https://example.org/a" };
        QTest::newRow("every folder a file manager passes")
            << QStringList { "%1/Paris, 2019", "file://%1/b", "%1/x,y.jpg" }
            << QStringList { "%1/Paris, 2019", "%1/b", "%1/x,y.jpg" };
        QTest::newRow("later texts that name nothing are ignored")
            << QStringList { "%1/b", "3", "%1/absent" } << QStringList { "%1/b" };
        QTest::newRow("-- ends the options")
            << QStringList { "--", "--help,3" } << QStringList { "--help" };
        QTest::newRow("-- alone") << QStringList { "--" } << QStringList {};
        QTest::newRow("longest path")
            << QStringList { "/" + QString(4094, 'x') } << QStringList { "/" + QString(4094, 'x') };
        QTest::newRow("too long for a path")
            << QStringList { "/" + QString(4095, 'x') } << QStringList {};
    }

    void startFoldersFromArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, folders);
        const TempFolder folder;
        folder.makeFolder("Paris, 2019");
        folder.makeFolder("b");
        folder.writeFile("x,y.jpg", "x");
        // "\\xff" stands for the one byte 0xFF, which no QString holds as itself.
        const auto bytes = [&](QString text) {
            return text.replace("%1", QString::fromStdString(folder.path()))
                .toUtf8()
                .replace("\\xff", "\xff")
                .toStdString();
        };
        std::vector<std::string> texts { "varnock" };
        for (const QString& argument : arguments)
            texts.push_back(bytes(argument));
        std::vector<const char*> argv;
        for (const std::string& text : texts)
            argv.push_back(text.c_str());
        std::vector<std::string> expected;
        for (const QString& text : folders)
            expected.push_back(bytes(text));
        QCOMPARE(varnock::startFoldersFromArguments(static_cast<int>(argv.size()), argv.data()),
                 expected);
    }

    // Every folder of the command line becomes a ticked row of list A, in its order.
    void everyCommandLineFolderIsARow() {
        const TempFolder folder;
        AppState state;
        state.startFolders = { folder.makeFolder("first"), folder.makeFolder("second") };
        JobFlags flags;
        MainWindow window(state, flags);
        QCOMPARE(window.folderLists().rowCount(ListId::A), 2);
        QCOMPARE(window.folderLists().folderRow(ListId::A, 0).folder, state.startFolders[0]);
        QCOMPARE(window.folderLists().folderRow(ListId::A, 1).folder, state.startFolders[1]);
        QVERIFY(window.folderLists().folderRow(ListId::A, 1).ticked);
    }

    void commandLineFolder_data() {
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
        state.startFolders = { folder.file(argument.toStdString()) };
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
        const auto executable = [&](const std::string& relative) {
            const std::string path = folder.writeFile(relative, "#!/bin/sh\n");
            chmod(path.c_str(), 0755);
            return path;
        };
        executable("program/Zumbrel");
        const std::string target = executable("elsewhere/torvane-1.2");
        std::filesystem::create_symlink("../elsewhere/torvane-1.2", program + "/Torvane");
        folder.writeFile("program/Mislow", "not executable");
        folder.makeFolder("program/Quadrel");
        std::filesystem::create_symlink("../elsewhere/gone", program + "/Pexilo");
        executable("program/Zumbrel.exe");

        const auto paths = locateCompanionTools(program);
        const auto path = [&](CompanionTool tool) {
            return QString::fromStdString(paths[static_cast<std::size_t>(tool)]);
        };
        QCOMPARE(path(CompanionTool::Zumbrel), QString::fromStdString(program + "/Zumbrel"));
        QCOMPARE(path(CompanionTool::Torvane),
                 QString::fromStdString(std::filesystem::canonical(target).string()));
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
