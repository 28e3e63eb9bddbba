// A dry run against its real run, through varnock-cli: the same events and counters, the result
// field aside, on named trees and on trees a seeded generator makes.

#include "jpeg_writer.h"
#include "run_command.h"
#include "scoped_mount.h"
#include "temp_folder.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <regex>
#include <sys/stat.h>

namespace varnock {
namespace {

using testing::TempFolder;

constexpr std::int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;

// A gradient picture with every channel moved by shift: a small shift stays similar.
testing::PixelFunction shiftedPicture(int picture, int shift) {
    return [base = testing::gradientPicture(picture), shift](int x, int y) {
        const testing::Colour colour = base(x, y);
        const auto moved = [shift](std::uint8_t value) {
            return static_cast<std::uint8_t>(std::clamp(value + shift, 0, 255));
        };
        return testing::Colour { moved(colour.red), moved(colour.green), moved(colour.blue) };
    };
}

void setModified(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = { { 0, UTIME_OMIT }, { static_cast<time_t>(seconds), 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// One run of a command below a folder of its own, with the trash beside the tree so that GIO
// moves by renaming.
class DryAndReal {
public:
    explicit DryAndReal(const TempFolder& temp) : m_temp(temp) {}

    std::string run(const std::string& arguments, const std::string& format = "--json") const {
        const std::string environment =
            "HOME=" + testing::shellQuoted(m_temp.path()) +
            " XDG_DATA_HOME=" + testing::shellQuoted(m_temp.file("data"));
        const auto result = testing::runCommand(environment + " " + VARNOCK_CLI + " " + arguments +
                                                " " + format + " 2>/dev/null");
        EXPECT_EQ(result.exitCode, 0) << arguments;
        return result.output;
    }

    // The dry run's lines, then the real run's, the result fields taken out of both. The times a
    // folder got from the moves out of it are the clock's, which two runs never share.
    std::pair<std::string, std::string> both(const std::string& arguments,
                                             const std::string& applyFlag) const {
        const std::string dry = run(arguments);
        const std::string real = run(arguments + " " + applyFlag);
        return { withoutResults(dry), withoutResults(real) };
    }

    // The text lines of both runs, with the words that say whether a move happened made the
    // real run's, and the clock's times taken out.
    std::pair<std::string, std::string> bothAsText(const std::string& arguments) const {
        static const std::regex DRY_WORDS { "would move|dry-run|To trash=" };
        static const std::regex DRY_LINE { "dry run: nothing was moved\n" };
        static const std::regex REAL_WORDS { "trashed|Deleted=" };
        static const std::regex CLOCK { "[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}" };
        const std::string dry = std::regex_replace(run(arguments, ""), CLOCK, "");
        const std::string real = std::regex_replace(run(arguments + " --delete", ""), CLOCK, "");
        return { std::regex_replace(std::regex_replace(dry, DRY_LINE, ""), DRY_WORDS, "moved"),
                 std::regex_replace(real, REAL_WORDS, "moved") };
    }

    // A folder job's dry and real run on folder. The folder's own modification time after
    // empty-subfolders is the moment its last empty subfolder went, which is the clock's.
    std::pair<std::string, std::string> bothOfFolderJob(const std::string& job,
                                                        const std::string& folder) const {
        const bool deletes = job == "empty-subfolders";
        auto [dry, real] =
            both(job + " " + testing::shellQuoted(folder), deletes ? "--delete" : "--apply");
        if (!deletes)
            return { dry, real };
        static const std::regex CLOCK { "\"modified\":\"[^\"]*\"" };
        return { std::regex_replace(dry, CLOCK, ""), std::regex_replace(real, CLOCK, "") };
    }

    static std::string withoutResults(const std::string& lines) {
        static const std::regex RESULT { ",\"result\":\"[a-z-]+\"" };
        return std::regex_replace(lines, RESULT, "");
    }

private:
    const TempFolder& m_temp;
};

// The pass line of a JSON output, or an empty text.
std::string passLine(const std::string& lines, int pass) {
    const std::string start = "{\"event\":\"pass\",\"pass\":" + std::to_string(pass) + ",";
    const auto at = lines.find(start);
    return at == std::string::npos ? "" : lines.substr(at, lines.find('\n', at) - at);
}

struct Picture {
    std::string path;
    int picture { 1 };
    int shift { 0 };
    std::int64_t seconds { 1000 };
};

struct NamedCase {
    const char* name;
    std::vector<Picture> pictures;
    std::vector<std::pair<std::string, std::string>> links;     // path, target (symbolic)
    std::vector<std::pair<std::string, std::string>> hardLinks; // path, existing file
    std::string arguments;                                      // with {} for the tree
    std::string passTwo;                                        // expected, when not empty
};

const NamedCase NAMED_CASES[] {
    // Pass 2 catalogues what pass 1 left of the folder.
    { "ThreeSimilarPicturesInAFolderOfBothLists",
      { { "X/a.jpg", 1, 0, 1000 }, { "X/b.jpg", 1, 0, 2000 }, { "X/c.jpg", 1, 0, 3000 } },
      {},
      {},
      "--a {}/X --b {}/X --inside-b older",
      "{\"event\":\"pass\",\"pass\":2,\"loaded\":1,\"compared\":0,\"hits\":0,\"deleted\":0,"
      "\"failed\":0}" },
    // Grey levels a little apart: which pairs meet depends on what went before.
    { "SimilarPicturesAPartApartInBothLists",
      { { "X/a.jpg", 2, 0, 1000 },
        { "X/b.jpg", 2, 12, 2000 },
        { "X/c.jpg", 2, 24, 3000 },
        { "X/d.jpg", 2, 36, 3000 } },
      {},
      {},
      "--a {}/X --b {}/X --inside-a newer --inside-b older",
      "" },
    { "FolderAndItsParentTicked",
      { { "P/a.jpg", 3, 0, 1000 }, { "P/sub/b.jpg", 3, 0, 2000 }, { "P/sub/c.jpg", 3, 4, 2000 } },
      {},
      {},
      "--a {}/P --a {}/P/sub --b {}/P/sub --inside-b newer",
      "" },
    { "SymlinkedChosenFolderAliasingAnother",
      { { "X/a.jpg", 4, 0, 1000 }, { "X/b.jpg", 4, 0, 2000 }, { "Y/c.jpg", 4, 2, 500 } },
      { { "alias", "X" } },
      {},
      "--a {}/X --a {}/Y --b {}/alias --inside-b older --between a",
      "" },
    // The other name of a moved file stays, and stays no pair of the moved one.
    { "HardLinks",
      { { "X/a.jpg", 5, 0, 1000 }, { "Y/b.jpg", 5, 0, 2000 } },
      {},
      { { "Y/a-again.jpg", "X/a.jpg" } },
      "--a {}/X --a {}/Y --b {}/Y --inside-b older",
      "" },
};

class NamedDryRuns : public ::testing::TestWithParam<NamedCase> {
protected:
    // The case's tree below temp's "tree".
    void build(const TempFolder& temp) const;
    // The case's command line on that tree.
    std::string arguments(const std::string& tree) const;
};

TEST_P(NamedDryRuns, DoWhatTheRealRunDoes) {
    const NamedCase& parameters = GetParam();
    TempFolder temp;
    const std::string tree = temp.makeFolder("tree");
    build(temp);
    const auto [dry, real] = DryAndReal(temp).both(arguments(tree), "--delete");

    EXPECT_EQ(dry, real);
    EXPECT_NE(real.find("\"event\":\"delete\""), std::string::npos) << real;
    if (!parameters.passTwo.empty()) {
        EXPECT_EQ(passLine(dry, 2), parameters.passTwo);
    }
    // The text lines too, on the same tree made again.
    TempFolder again;
    build(again);
    const auto [dryText, realText] =
        DryAndReal(again).bothAsText(arguments(again.makeFolder("tree")));
    EXPECT_EQ(dryText, realText);
}

INSTANTIATE_TEST_SUITE_P(Trees, NamedDryRuns, ::testing::ValuesIn(NAMED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

void NamedDryRuns::build(const TempFolder& temp) const {
    const NamedCase& parameters = GetParam();
    for (const Picture& picture : parameters.pictures) {
        const std::string path = temp.file("tree/" + picture.path);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testing::writeJpegFile(path, 48, 32, shiftedPicture(picture.picture, picture.shift));
        setModified(path, picture.seconds);
    }
    for (const auto& [path, target] : parameters.links)
        std::filesystem::create_directory_symlink(target, temp.file("tree/" + path));
    for (const auto& [path, existing] : parameters.hardLinks)
        std::filesystem::create_hard_link(temp.file("tree/" + existing), temp.file("tree/" + path));
}

std::string NamedDryRuns::arguments(const std::string& tree) const {
    std::string arguments = "find " + GetParam().arguments;
    for (auto at = arguments.find("{}"); at != std::string::npos; at = arguments.find("{}"))
        arguments.replace(at, 2, testing::shellQuoted(tree));
    return arguments;
}

// The folder jobs on a nested tree: folders that empty only once their own empties went, a link
// that keeps its folder, and times that climb from the deepest folder.
TEST(FolderJobDryRuns, DoWhatTheRealRunsDo) {
    for (const char* job : { "empty-subfolders", "modified-newest", "created-oldest" }) {
        SCOPED_TRACE(job);
        TempFolder temp;
        for (const char* folder : { "t/a/b/c", "t/a/d", "t/e/f", "t/g/h" })
            temp.makeFolder(folder);
        temp.writeFile("t/e/f/note.txt", "x");
        setModified(temp.file("t/e/f/note.txt"), 5000);
        temp.writeFile("t/g/old.txt", "x");
        setModified(temp.file("t/g/old.txt"), 2000);
        std::filesystem::create_directory_symlink("../a/b", temp.file("t/g/h/link"));
        const bool deletes = std::string(job) == "empty-subfolders";

        const auto [dry, real] = DryAndReal(temp).bothOfFolderJob(job, temp.file("t"));

        EXPECT_EQ(dry, real);
        EXPECT_NE(real.find(deletes ? "\"event\":\"delete-folder\"" : "\"event\":\"stamp\""),
                  std::string::npos)
            << real;
    }
}

// Where the trash refuses what it is given (a read-only mount, a tmpfs where no trash is kept),
// the dry run asks what the real move asks first and fails the same moves, saying why.
TEST(RefusingTrashDryRuns, FailWhereTheRealRunFails) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case& refusing : { Case { "read-only", "The file lies on a read-only file system." },
                                  Case { "tmpfs", "where no trash is kept" } }) {
        SCOPED_TRACE(refusing.name);
        TempFolder temp;
        const std::string disk = temp.makeFolder("disk");
        const bool readOnly = std::string(refusing.name) == "read-only";
        std::optional<testing::ScopedMount> mount;
        if (readOnly) {
            mount.emplace(temp.makeFolder("source"), disk, nullptr, MS_BIND, nullptr);
        } else {
            mount.emplace("varnock-test", disk, "tmpfs", 0, "size=1m");
        }
        ASSERT_TRUE(mount->mounted());
        const std::string tree = readOnly ? temp.file("source") : disk;
        std::filesystem::create_directories(tree + "/sub/deeper");
        std::filesystem::create_directories(tree + "/empty/inner");
        for (const char* name : { "one.jpg", "sub/one.jpg", "sub/deeper/one.jpg" })
            testing::writeJpegFile(tree + "/" + name, 32, 24, testing::gradientPicture(1));
        if (readOnly) {
            ASSERT_EQ(
                ::mount(nullptr, disk.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
                0);
        }
        const std::string environment = "HOME=" + testing::shellQuoted(temp.path()) +
                                        " XDG_DATA_HOME=" + testing::shellQuoted(temp.file("data"));
        for (const auto& [command, apply] :
             { std::pair<std::string, std::string> { "find --a " + testing::shellQuoted(disk),
                                                     "--delete" },
               { "empty-subfolders " + testing::shellQuoted(disk), "--delete" } }) {
            SCOPED_TRACE(command);
            const auto run = [&](const std::string& flag) {
                return testing::runCommand(environment + " " + VARNOCK_CLI + " " + command +
                                           " --json " + flag + " 2>/dev/null");
            };
            const auto dry = run("");
            const auto real = run(apply);
            EXPECT_EQ(dry.exitCode, 1);
            EXPECT_EQ(real.exitCode, 1);
            static const std::regex WOULD { "would fail: " };
            EXPECT_EQ(DryAndReal::withoutResults(std::regex_replace(dry.output, WOULD, "")),
                      DryAndReal::withoutResults(real.output));
            EXPECT_NE(dry.output.find("\"reason\":\"would fail: "), std::string::npos)
                << dry.output;
            EXPECT_NE(real.output.find(refusing.reason), std::string::npos) << real.output;
        }
    }
}

// Trees made from a seed: folders, some nested in others, some empty or holding only empty ones,
// pictures of three kinds each in a few grey levels and with times that often tie, hard links
// between folders, links to folders below them and one chosen in place of a folder, and lists that
// overlap.
class GeneratedTree {
public:
    GeneratedTree(const TempFolder& temp, unsigned seed) : m_random(seed) {
        const std::vector<std::string> folders { "f0", "f0/f1", "f2", "f2/f3/f4", "f5" };
        std::vector<std::string> files;
        for (const std::string& folder : folders) {
            temp.makeFolder("tree/" + folder);
            for (int count = pick(4); count > 0; --count) {
                const std::string path =
                    temp.file("tree/" + folder + "/p" + std::to_string(m_next++) + ".jpg");
                testing::writeJpegFile(path, 48, 32,
                                       shiftedPicture(1 + pick(3), pick(3) * 10 - 10));
                setModified(path, 1000 * (1 + pick(3)));
                files.push_back(path);
            }
        }
        static const char* const EMPTY[] { "f0/e", "f2/f3/e/e", "f5/e", "f0/f1/e" };
        for (const char* folder : EMPTY) {
            if (pick(2) == 0)
                temp.makeFolder(std::string("tree/") + folder);
        }
        if (pick(2) == 0)
            std::filesystem::create_directory_symlink(
                "../f5", temp.file("tree/f2/l" + std::to_string(m_next++)));
        for (int count = pick(3); count > 0 && !files.empty(); --count) {
            const std::string& existing = files[pick(files.size())];
            const std::string folder = folders[pick(folders.size())];
            std::filesystem::create_hard_link(
                existing, temp.file("tree/" + folder + "/h" + std::to_string(m_next++) + ".jpg"));
        }
        std::vector<std::string> chosen;
        for (const std::string& folder : folders)
            chosen.push_back(temp.file("tree/" + folder));
        const std::string alias = temp.file("alias");
        std::filesystem::create_directory_symlink(chosen[pick(chosen.size())], alias);
        chosen.push_back(alias);
        for (const char* list : { "--a", "--b" }) {
            for (int count = 1 + pick(3); count > 0; --count)
                m_arguments += std::string(" ") + list + " " +
                               testing::shellQuoted(chosen[pick(chosen.size())]);
        }
        static const char* const INSIDE[] { "older", "newer", "none" };
        static const char* const BETWEEN[] { "a", "b", "none" };
        m_arguments += std::string(" --inside-a ") + INSIDE[pick(3)] + " --inside-b " +
                       INSIDE[pick(3)] + " --between " + BETWEEN[pick(3)];
        if (pick(2) == 0)
            m_arguments += " --plain";
    }

    const std::string& arguments() const { return m_arguments; }

private:
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
    }
    int pick(int count) { return static_cast<int>(pick(static_cast<std::size_t>(count))); }

    std::mt19937 m_random;
    std::string m_arguments;
    int m_next { 0 };
};

TEST(GeneratedDryRuns, DoWhatTheRealRunsDo) {
    constexpr unsigned SEEDS = 200;
    int withDeletions = 0;
    int withFolderChanges = 0;
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
        TempFolder temp;
        const GeneratedTree tree(temp, seed);
        const auto [dry, real] = DryAndReal(temp).both("find" + tree.arguments(), "--delete");
        ASSERT_EQ(dry, real) << "seed " << seed << ": find" << tree.arguments();
        withDeletions += real.find("\"event\":\"delete\"") != std::string::npos;
        // The folder jobs on what the search left, on every fourth tree.
        if (seed % 4 != 0)
            continue;
        for (const char* job : { "empty-subfolders", "modified-newest" }) {
            const auto [dryJob, realJob] = DryAndReal(temp).bothOfFolderJob(job, temp.file("tree"));
            ASSERT_EQ(dryJob, realJob) << "seed " << seed << ": " << job;
            withFolderChanges += realJob.find("\"event\":\"delete-folder\"") != std::string::npos;
        }
    }
    // The trees are worth comparing only when runs move something.
    EXPECT_GT(withDeletions, static_cast<int>(SEEDS) / 2);
    EXPECT_GT(withFolderChanges, static_cast<int>(SEEDS) / 8);
}

} // namespace
} // namespace varnock
