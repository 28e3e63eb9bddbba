#include "file_times.h"
#include "jpeg_writer.h"
#include "run_command.h"
#include "temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace varnock {
namespace {

using testing::shellQuoted;
using testing::withoutStartLines;

// varnock-cli.exe under Wine gives the events of varnock-cli on the same trees.
class WindowsEquivalence : public ::testing::Test {
protected:
    testing::TempFolder temp;
    std::int64_t nextTime { 1'600'000'000 };

    void SetUp() override {
        if (!std::filesystem::exists(VARNOCK_CLI_EXE))
            GTEST_SKIP() << "no " << VARNOCK_CLI_EXE << ": scripts/setup_windows.sh builds it";
        if (testing::runCommand("command -v wine >/dev/null").exitCode != 0)
            GTEST_SKIP() << "no wine";
        // Wine's Recycle Bin is the trash of XDG_DATA_HOME, which it uses only where that exists.
        std::filesystem::create_directories(temp.file("windows-data"));
    }

    // Every third file shares its time with the one before, so that ties are decided alike too.
    void stamp(const std::string& path) {
        if (nextTime % 3 != 0)
            ++nextTime;
        ASSERT_TRUE(testing::setModifiedTime(path, nextTime)) << path;
        nextTime += 2;
    }

    void picture(const std::string& relative, const std::string& bytes) {
        stamp(temp.writeFile(relative, bytes));
    }

    // Overlapping folders of list A, similar and distinct pictures, byte copies within and
    // between the lists, damaged files among their partners, and tied times.
    void makeTrees(const std::string& root) { // relative to temp
        for (int seed = 0; seed < 24; ++seed) {
            const std::string name = "p" + std::to_string(seed) + ".jpg";
            const std::string bytes = testing::encodeJpeg(
                96, 64, seed % 3 ? testing::gradientPicture(seed) : testing::patternPicture(seed));
            picture(root + "/A/" + name, bytes);
            if (seed % 4 == 0)
                picture(root + "/A/copies/" + name, bytes);
            if (seed % 5 == 0)
                picture(root + "/B/" + name, bytes);
            if (seed % 6 == 0)
                picture(
                    root + "/B/near/" + name,
                    testing::encodeJpeg(96, 64, testing::gradientPicture(seed), { .quality = 70 }));
            if (seed % 8 == 0)
                picture(root + "/A/cut/" + name, bytes.substr(0, bytes.size() / 2));
        }
        for (int quality = 80; quality < 90; ++quality)
            picture(root + "/B/flat/q" + std::to_string(quality) + ".jpg",
                    testing::encodeJpeg(48, 32, testing::flatPicture({ 10, 200, 30 }),
                                        { .quality = quality }));
    }

    static std::string arguments(const std::string& root, const std::string& policies,
                                 bool onWindows) {
        // A Windows user names the folders as Windows shows them: Wine's drive Z: is /.
        const auto folder = [&](const std::string& relative) {
            std::string path = root + "/" + relative;
            if (onWindows) {
                std::replace(path.begin(), path.end(), '/', '\\');
                path = "Z:" + path;
            }
            return shellQuoted(path);
        };
        return " find --json --a " + folder("A") + " --a " + folder("A/copies") + " --b " +
               folder("B") + " " + policies;
    }

    // The events, each root written ROOT; on Windows paths read back with / for Wine's Z:\.
    std::vector<std::string> events(const std::string& output, const std::string& root,
                                    bool onWindows) {
        std::vector<std::string> lines;
        std::istringstream stream(output);
        for (std::string line; std::getline(stream, line);) {
            if (onWindows) {
                for (std::size_t at; (at = line.find("Z:\\\\")) != std::string::npos;)
                    line.replace(at, 4, "/");
                for (std::size_t at; (at = line.find("\\\\")) != std::string::npos;)
                    line.replace(at, 2, "/");
            }
            for (std::size_t at; (at = line.find(root)) != std::string::npos;)
                line.replace(at, root.size(), "ROOT");
            lines.push_back(line);
        }
        return lines;
    }

    // What varnock-cli prints on standard output, run with environment before it.
    testing::CommandResult runLinux(const std::string& environment, const std::string& arguments) {
        return testing::runCommand(environment +
                                   " XDG_DATA_HOME=" + shellQuoted(temp.file("linux-data")) + " " +
                                   VARNOCK_CLI + arguments + " 2>/dev/null");
    }

    std::vector<std::string> linuxEvents(const std::string& root, const std::string& policies) {
        const auto run = runLinux("", arguments(root, policies, false));
        EXPECT_EQ(run.exitCode, 0) << policies;
        return events(run.output, root, false);
    }

    // What varnock-cli.exe prints on standard output under Wine. Wine's own processes keep the
    // streams they inherit open after the program ends: the output goes to a file, so that the
    // wait is for the program alone.
    testing::CommandResult runWindows(const std::string& environment,
                                      const std::string& arguments) {
        const std::string output = temp.file("windows-output");
        const auto run = testing::runCommand(
            environment + " WINEPREFIX=" + shellQuoted(VARNOCK_WINE_PREFIX) +
            " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'"
            " XDG_DATA_HOME=" +
            shellQuoted(temp.file("windows-data")) + " setarch x86_64 -R wine " +
            shellQuoted(VARNOCK_CLI_EXE) + arguments + " </dev/null >" + shellQuoted(output) +
            " 2>/dev/null; echo $?");
        return { std::atoi(run.output.c_str()), testing::readWholeFile(output) };
    }

    std::vector<std::string> windowsEvents(const std::string& root, const std::string& policies) {
        const auto run = runWindows("", arguments(root, policies, true));
        EXPECT_EQ(run.exitCode, 0) << policies;
        return events(run.output, root, true);
    }
};

TEST_F(WindowsEquivalence, DryRunsGiveTheSameEvents) {
    makeTrees("tree");
    for (const std::string policies :
         { "--inside-a older --between b", "--inside-a newer --inside-b older --between a",
           "--inside-b newer --between none --tolerance 96" }) {
        const std::vector<std::string> linux = linuxEvents(temp.file("tree"), policies);
        ASSERT_GT(linux.size(), 3u) << policies;
        EXPECT_EQ(windowsEvents(temp.file("tree"), policies), linux) << policies;
    }
}

// The files below root, by their paths from it.
std::vector<std::string> treeFiles(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), root).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Each program moves from a tree of its own; the trees are alike to the byte and the second, and
// restore puts the Windows tree back whole. Wine reports moves that did not happen as done: what
// the disk and the trash hold tells.
TEST_F(WindowsEquivalence, MovesGiveTheSameEventsAndTheSameTrees) {
    const auto startTime = nextTime;
    makeTrees("linux");
    nextTime = startTime;
    makeTrees("windows");
    const std::vector<std::string> before = treeFiles(temp.file("windows"));
    const std::string policies = "--inside-a older --inside-b newer --between b --delete";
    const std::vector<std::string> linux = linuxEvents(temp.file("linux"), policies);
    const auto moved = std::count_if(linux.begin(), linux.end(), [](const std::string& line) {
        return line.find("\"result\":\"trashed\"") != std::string::npos;
    });
    ASSERT_GT(moved, 3);
    EXPECT_EQ(windowsEvents(temp.file("windows"), policies), linux);
    EXPECT_EQ(treeFiles(temp.file("windows")), treeFiles(temp.file("linux")));
    EXPECT_EQ(testing::entryNames(temp.file("windows-data/Trash/files")).size(),
              static_cast<std::size_t>(moved));

    std::string windowsTree = temp.file("windows");
    std::replace(windowsTree.begin(), windowsTree.end(), '/', '\\');
    EXPECT_EQ(runWindows("", " restore " + shellQuoted("Z:" + windowsTree) + " --apply").exitCode,
              0);
    EXPECT_EQ(treeFiles(temp.file("windows")), before);
    EXPECT_TRUE(testing::entryNames(temp.file("windows-data/Trash/files")).empty());
}

// The language is Windows' display language, which Wine takes from the locale: the same texts as
// varnock-cli's under that locale, Japanese ones from the program, English ones from the catalogue
// compiled into it.
TEST_F(WindowsEquivalence, TextsComeInTheLanguageLinuxChooses) {
    for (int seed = 0; seed < 6; ++seed)
        picture("tree/p" + std::to_string(seed) + ".jpg",
                testing::encodeJpeg(64, 48, testing::patternPicture(seed)));
    const std::string linuxFind = " find --a " + shellQuoted(temp.file("tree"));
    std::string windowsFolder = temp.file("tree");
    std::replace(windowsFolder.begin(), windowsFolder.end(), '/', '\\');
    const std::string windowsFind = " find --a " + shellQuoted("Z:" + windowsFolder);
    for (const std::string locale : { "ja_JP.UTF-8", "en_US.UTF-8" }) {
        const auto linux = runLinux("LC_ALL=" + locale, linuxFind);
        const auto windows = runWindows("LC_ALL=" + locale, windowsFind);
        EXPECT_EQ(linux.exitCode, 0);
        EXPECT_EQ(windows.exitCode, 0) << locale;
        EXPECT_EQ(withoutStartLines(windows.output), withoutStartLines(linux.output)) << locale;
    }
    EXPECT_NE(runLinux("LC_ALL=en_US.UTF-8", linuxFind).output.find("Loaded="), std::string::npos);
}

} // namespace
} // namespace varnock
