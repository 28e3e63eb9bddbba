#include "jpeg_writer.h"
#include "run_command.h"
#include "temp_folder.h"
#include "varnock_version.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace varnock {
namespace {

using testing::shellQuoted;

struct ProgramRun {
    // A normal exit gives 0 to 255, so -1 cannot be mistaken for success or for the usage status
    // 2.
    int exitCode { -1 };
    std::string output;
    std::string errors;
};

// Runs a program from the folder folder with the arguments (already quoted for the shell).
ProgramRun run(const testing::TempFolder& folder, const std::string& program,
               const std::string& arguments) {
    // The shell opens this path after the cd while the test reads it from its own working
    // directory, so it has to be absolute. Each run truncates the file, so one run's messages
    // never mix with the next one's.
    const std::string errorFile = folder.file("stderr");
    // The program text stays unquoted so that it can carry words in front of the path, as the env
    // prefix for the desktop program does. The && keeps the program from starting in the wrong
    // folder when the cd fails.
    const auto result = testing::runCommand("cd " + shellQuoted(folder.path()) + " && " + program +
                                            " " + arguments + " 2>" + shellQuoted(errorFile));
    return { result.exitCode, result.output, testing::readWholeFile(errorFile) };
}

// GoogleTest builds a new fixture object for each test, so each starts with its own folder and
// sees no files of another.
class CommandLineTest : public ::testing::Test {
protected:
    testing::TempFolder temp;

    ProgramRun cli(const std::string& arguments) { return run(temp, VARNOCK_CLI, arguments); }
};

TEST_F(CommandLineTest, EveryCommandAnswersHelpWithItsOptions) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases {
        { "",
          { "catalog", "find", "empty-subfolders", "created-oldest", "modified-newest", "--version",
            "Exit status", "130" } },
        { "catalog", { "DIR" } },
        { "find",
          { "--a DIR", "--b DIR", "--tolerance 32|64|96", "--inside-a older|newer|smaller|none",
            "--inside-b older|newer|smaller|none", "--between a|b|smaller|none", "--delete",
            "--json", "--threads N", "--plain" } },
        { "empty-subfolders", { "DIR", "--delete", "--json" } },
        { "created-oldest", { "DIR", "--apply", "--json" } },
        { "modified-newest", { "DIR", "--apply", "--json" } },
        { "restore", { "DIR", "--since YYYY-MM-DDTHH:MM:SS", "--apply" } },
    };
    for (const auto& [command, options] : cases) {
        // Help wins over whatever else is wrong on the line.
        for (const std::string help : { "--help", "-h", "--help --tolerance 33 --a /no/such" }) {
            const auto result = cli(command + " " + help);
            EXPECT_EQ(result.exitCode, 0) << command;
            EXPECT_EQ(result.errors, "") << command;
            EXPECT_NE(result.output.find("Usage: varnock-cli " + command), std::string::npos)
                << result.output;
            for (const auto& option : options)
                EXPECT_NE(result.output.find(option), std::string::npos) << command << option;
        }
    }
}

TEST_F(CommandLineTest, BothProgramsPrintTheProjectVersion) {
    std::vector<std::string> programs { VARNOCK_CLI };
#ifdef VARNOCK_DESKTOP
    // The literals join at compile time into one shell command. With the display variables
    // removed, the version has to be printed before any window system is needed.
    programs.push_back("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " VARNOCK_DESKTOP);
#endif
    for (const auto& program : programs) {
        const auto result = run(temp, program, "--version");
        EXPECT_EQ(result.exitCode, 0) << program;
        EXPECT_EQ(result.output, "varnock " + std::string(VARNOCK_VERSION) + "\n") << program;
    }
}

// One reason on one line, and where to read more; nothing on standard output.
TEST_F(CommandLineTest, BadUsageExitsWithTwoAndOneReason) {
    temp.makeFolder("F");
    struct Case {
        std::string arguments;
        std::string command; // as the messages name it
        std::string reason;
    };
    const std::vector<Case> cases {
        { "", "varnock-cli", "a command is needed" },
        { "frobnicate", "varnock-cli", "unknown command frobnicate" },
        { "--foo", "varnock-cli", "unknown option --foo" },
        { "find --foo", "varnock-cli find", "unknown option --foo" },
        { "find --a F --foo=3", "varnock-cli find", "unknown option --foo" },
        { "find -x", "varnock-cli find", "unknown option -x" },
        { "find --version", "varnock-cli find", "unknown option --version" },
        { "empty-subfolders F F", "varnock-cli empty-subfolders", "unexpected argument F" },
        { "find -n --delete F", "varnock-cli find", "--delete excludes --dry-run" },
        { "find", "varnock-cli find", "a folder (DIR, --a DIR or --b DIR) is required" },
        { "find --json", "varnock-cli find", "a folder (DIR, --a DIR or --b DIR) is required" },
        { "find --a", "varnock-cli find", "--a" },
        { "find --a F --tolerance", "varnock-cli find", "--tolerance" },
        { "find --a F --tolerance 33", "varnock-cli find", "--tolerance: 33" },
        { "find --a F --tolerance=0x20", "varnock-cli find", "--tolerance: 0x20" },
        { "find --a F --inside-a oldest", "varnock-cli find", "--inside-a: oldest" },
        { "find --a F --inside-b NONE", "varnock-cli find", "--inside-b: NONE" },
        { "find --a F --between ab", "varnock-cli find", "--between: ab" },
        { "find --a F --threads 0", "varnock-cli find", "--threads: not a count from 1 to 1024" },
        { "find --a F --threads 1025", "varnock-cli find", "--threads: not a count" },
        { "find --a F --threads -1", "varnock-cli find", "--threads" },
        { "find --a F --threads 2x", "varnock-cli find", "--threads: not a count" },
        { "find --a F --threads=+4", "varnock-cli find", "--threads: not a count" },
        { "find --a /no/such/folder", "varnock-cli find", "--a: no such folder: /no/such/folder" },
        { "find --b=absent", "varnock-cli find", "--b: no such folder: absent" },
        { "catalog", "varnock-cli catalog", "DIR is required" },
        { "catalog F absent", "varnock-cli catalog", "no such folder: absent" },
        { "catalog --json -q F", "varnock-cli catalog", "--json excludes --quiet" },
        { "empty-subfolders", "varnock-cli empty-subfolders", "DIR is required" },
        { "empty-subfolders F F", "varnock-cli empty-subfolders", "unexpected argument F" },
        { "empty-subfolders F --apply", "varnock-cli empty-subfolders", "unknown option --apply" },
        { "created-oldest F --delete", "varnock-cli created-oldest", "unknown option --delete" },
        { "modified-newest /no/such/folder", "varnock-cli modified-newest", "no such folder" },
        { "restore", "varnock-cli restore", "DIR is required" },
        { "restore --since 2024-01-01 F", "varnock-cli restore", "--since: not a local time" },
        { "restore F --since", "varnock-cli restore", "--since" },
        { "restore ''", "varnock-cli restore", "an empty folder name" },
        { "restore F --delete", "varnock-cli restore", "unknown option --delete" },
    };
    for (const auto& [arguments, command, reason] : cases) {
        const auto result = cli(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments;
        EXPECT_EQ(result.output, "") << arguments;
        const std::string start = command + ": ";
        const std::string end = "\nTry '" + command + " --help'.\n";
        ASSERT_TRUE(result.errors.starts_with(start) && result.errors.ends_with(end))
            << arguments << ": " << result.errors;
        const std::string line =
            result.errors.substr(start.size(), result.errors.size() - start.size() - end.size());
        EXPECT_EQ(line.find('\n'), std::string::npos) << arguments << ": " << line;
        EXPECT_NE(line.find(reason), std::string::npos) << arguments << ": " << line;
    }
}

// The library's own messages come in the run's language too, naming what the user gave.
TEST_F(CommandLineTest, BadUsageSpeaksTheLocalesLanguage) {
    temp.makeFolder("F");
    const struct {
        const char* arguments;
        const char* english;
        const char* japanese;
    } cases[] = {
        { "find -n --delete F", "--delete excludes --dry-run", "--delete と --dry-run は一緒に" },
        { "catalog --json -q F", "--json excludes --quiet", "--json と --quiet は一緒に" },
        { "catalog", "DIR is required", "DIR が必要です" },
        { "find", "a folder (DIR, --a DIR or --b DIR) is required", "フォルダ（DIR、" },
        { "find --a", "--a: 1 required DIR missing", "--a: 1 個の DIR がありません" },
        { "find --a F --tolerance 33", "--tolerance: 33 not in {32,64,96}",
          "--tolerance: 33 は {32,64,96} のどれでも" },
        { "find --a F --threads 0", "--threads: not a count", "--threads: 1 から 1024" },
        { "find --foo", "unknown option --foo", "不明なオプション --foo" },
        { "empty-subfolders F F", "unexpected argument F", "余分な引数 F" },
    };
    for (const auto& entry : cases) {
        for (const bool japanese : { false, true }) {
            const std::string locale = japanese ? "ja_JP.UTF-8" : "en_US.UTF-8";
            const auto result =
                run(temp, "env LANGUAGE= LC_ALL=" + locale + " " VARNOCK_CLI, entry.arguments);
            EXPECT_EQ(result.exitCode, 2) << entry.arguments;
            const std::string line = result.errors.substr(0, result.errors.find('\n'));
            EXPECT_NE(line.find(japanese ? entry.japanese : entry.english), std::string::npos)
                << locale << " " << entry.arguments << ": " << line;
            // Only the names and values given may be ASCII words in a Japanese line.
            for (const char* english : { "required", "excludes", "missing", " not in ", "unknown" })
                EXPECT_TRUE(!japanese || line.find(english) == std::string::npos)
                    << entry.arguments << ": " << line;
            const bool anyJapanese =
                std::any_of(line.begin(), line.end(), [](char c) { return c & 0x80; });
            EXPECT_EQ(anyJapanese, japanese) << locale << " " << entry.arguments << ": " << line;
        }
    }
}

TEST_F(CommandLineTest, ValuesMayFollowAnEqualsSign) {
    temp.writeFile("A/one.jpg", testing::encodeJpeg(64, 48, testing::gradientPicture(1)));
    temp.writeFile("A/copy.jpg", testing::encodeJpeg(64, 48, testing::gradientPicture(1)));
    temp.writeFile("B/one.jpg", testing::encodeJpeg(64, 48, testing::gradientPicture(1)));
    // Neither run has --delete, so the first leaves the tree as it was and the second searches the
    // same three pictures.
    const auto spaced = cli("find --a A --b B --tolerance 64 --inside-a newer --inside-b older "
                            "--between a --threads 2 --json");
    const auto joined = cli("find --a=A --b=B --tolerance=64 --inside-a=newer --inside-b=older "
                            "--between=a --threads=2 --json");
    EXPECT_EQ(spaced.exitCode, 0) << spaced.errors;
    // Makes sure there is a finding to compare; two outputs without one could be equal and prove
    // little.
    EXPECT_NE(spaced.output.find("\"event\":\"delete\""), std::string::npos) << spaced.output;
    EXPECT_EQ(joined.exitCode, 0) << joined.errors;
    // The whole text is compared, so the order of events must not vary between runs with two
    // threads.
    EXPECT_EQ(joined.output, spaced.output);
}

// After "--" a folder whose name looks like an option is a folder.
TEST_F(CommandLineTest, DoubleDashEndsTheOptions) {
    temp.writeFile("-x/p.jpg", testing::encodeJpeg(16, 8, testing::patternPicture(1)));
    temp.makeFolder("--help/empty");
    const auto catalog = cli("catalog -- -x");
    EXPECT_EQ(catalog.exitCode, 0) << catalog.errors;
    EXPECT_EQ(catalog.output, "16\t8\t-x/p.jpg\ncatalogued 1\n");
    const auto folderJob = cli("empty-subfolders -- --help");
    EXPECT_EQ(folderJob.exitCode, 0) << folderJob.errors;
    EXPECT_NE(folderJob.output.find("--help/empty"), std::string::npos) << folderJob.output;
    EXPECT_TRUE(std::filesystem::exists(temp.file("--help/empty")));
    const auto find = cli("find --a=-x --json");
    EXPECT_EQ(find.exitCode, 0) << find.errors;
    EXPECT_NE(find.output.find("\"loaded\":1"), std::string::npos) << find.output;
}

#ifdef VARNOCK_DESKTOP
// Help needs no display and opens no window: without one the window could not even start.
TEST_F(CommandLineTest, DesktopProgramAnswersHelpWithoutAWindow) {
    for (const std::string help : { "--help", "-h", "/photos,3 --help" }) {
        const auto result = run(temp,
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                "LC_ALL=en_US.UTF-8 " VARNOCK_DESKTOP,
                                help);
        EXPECT_EQ(result.exitCode, 0) << help << result.errors;
        EXPECT_EQ(result.errors, "") << help;
        EXPECT_NE(result.output.find("Usage: varnock [OPTIONS] [FOLDER...]"), std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("file://"), std::string::npos) << result.output;
    }
    // Under C and under Japanese the program is Japanese, its help too.
    for (const std::string locale : { "C", "C.UTF-8", "ja_JP.UTF-8" }) {
        const auto result =
            run(temp,
                "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=" + locale +
                    " " VARNOCK_DESKTOP,
                "--help");
        EXPECT_NE(result.output.find("使い方: varnock [オプション] [FOLDER...]"), std::string::npos)
            << locale << ": " << result.output;
        EXPECT_EQ(result.output.find("Usage"), std::string::npos) << locale;
    }
}
#endif

} // namespace
} // namespace varnock
