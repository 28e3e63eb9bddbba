// A racer swapping folders below the chosen folder with links to a folder outside it, over and
// over while varnock-cli runs: whatever moment a swap hits, nothing outside changes.

#include "jpeg_writer.h"
#include "run_command.h"
#include "temp_folder.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <vector>

namespace varnock {
namespace {

using testing::TempFolder;

// Folders swapped at once in each run, and runs per command: enough chances to hit every step
// between a look and an act, few enough for a test.
constexpr int SWAPPED_FOLDERS = 12;
constexpr int RUNS = 25;
constexpr int MOST_SWAPS_PER_RUN = 2'000'000;

void setModified(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = { { 0, UTIME_OMIT }, { static_cast<time_t>(seconds), 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// What a folder holds, each entry with its identity and modification time, the folder's own
// included: a move, a new entry or a stamp anywhere below changes it.
using TreeState = std::map<std::string, std::tuple<ino_t, std::int64_t, std::int64_t>>;

TreeState stateOf(const std::string& root) {
    TreeState state;
    const auto note = [&](const std::string& path) {
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0)
            state[path] = { status.st_ino, status.st_mtim.tv_sec, status.st_mtim.tv_nsec };
    };
    note(root);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        note(entry.path().string());
    return state;
}

// The folder outside: a picture in the name every swapped folder uses too, an empty folder, and
// a subfolder whose file is newer than anything inside.
void makeOutside(const TempFolder& temp) {
    const auto picture = testing::encodeJpeg(48, 32, testing::gradientPicture(1));
    temp.writeFile("outside/a.jpg", picture);
    temp.writeFile("outside/b.jpg", picture);
    temp.makeFolder("outside/e");
    temp.writeFile("outside/sub/late.txt", "x");
    setModified(temp.file("outside/sub/late.txt"), 9000);
    setModified(temp.file("outside/sub"), 1000);
    setModified(temp.file("outside"), 1000);
}

// The chosen folder of one run: folders x0, x1, ... each holding a copy of the picture, an empty
// folder and a file of its own time, and beside each a link xl0, xl1, ... to the folder outside.
std::string makeChosen(const TempFolder& temp, int run) {
    const std::string chosen = "chosen" + std::to_string(run);
    const auto picture = testing::encodeJpeg(48, 32, testing::gradientPicture(1));
    for (int folder = 0; folder < SWAPPED_FOLDERS; ++folder) {
        const std::string inside = chosen + "/x" + std::to_string(folder);
        temp.writeFile(inside + "/a.jpg", picture);
        temp.makeFolder(inside + "/e");
        temp.writeFile(inside + "/sub/early.txt", "x");
        setModified(temp.file(inside + "/sub/early.txt"), 5000);
        std::filesystem::create_directory_symlink(
            temp.file("outside"), temp.file(chosen + "/xl" + std::to_string(folder)));
    }
    return temp.file(chosen);
}

struct RaceCase {
    const char* name;
    const char* command; // with the chosen folder after it
    const char* apply;
};

void PrintTo(const RaceCase& race, std::ostream* out) {
    *out << race.name;
}

class LinkRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(LinkRace, NothingOutsideTheChosenFolderChanges) {
    const RaceCase& race = GetParam();
    TempFolder temp;
    makeOutside(temp);
    const TreeState outside = stateOf(temp.file("outside"));
    const std::string environment = "HOME=" + testing::shellQuoted(temp.path()) +
                                    " XDG_DATA_HOME=" + testing::shellQuoted(temp.file("data"));
    // The last run has no racer: the job has work to do in the chosen folder.
    for (int run = 0; run <= RUNS; ++run) {
        const std::string chosen = makeChosen(temp, run);
        const int swaps = run < RUNS ? MOST_SWAPS_PER_RUN : 0;
        std::atomic<bool> done { false };
        std::thread racer([&] {
            for (int swap = 0; swap < swaps && !done; ++swap) {
                const std::string folder = std::to_string(swap % SWAPPED_FOLDERS);
                renameat2(AT_FDCWD, (chosen + "/x" + folder).c_str(), AT_FDCWD,
                          (chosen + "/xl" + folder).c_str(), RENAME_EXCHANGE);
            }
        });
        testing::runCommand(environment + " " + VARNOCK_CLI + " " + race.command + " " +
                            testing::shellQuoted(chosen) + " " + race.apply + " >/dev/null 2>&1");
        done = true;
        racer.join();
        ASSERT_EQ(stateOf(temp.file("outside")), outside) << "run " << run;
    }
    if (std::string(race.apply) == "--delete") {
        EXPECT_FALSE(testing::entryNames(temp.file("data/Trash/files")).empty());
    }
}

const RaceCase RACES[] {
    { "Find", "find --a", "--delete" },
    { "EmptySubfolders", "empty-subfolders", "--delete" },
    { "ModifiedNewest", "modified-newest", "--apply" },
    { "CreatedOldest", "created-oldest", "--apply" },
};

INSTANTIATE_TEST_SUITE_P(Jobs, LinkRace, ::testing::ValuesIn(RACES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace varnock
