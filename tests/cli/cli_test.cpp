#include "child_process.h"
#include "cli/csv_text.h"
#include "cli/json_text.h"
#include "cli/progress_estimate.h"
#include "cli/terminal_text.h"
#include "jpeg_writer.h"
#include "run_command.h"
#include "scoped_mount.h"
#include "temp_folder.h"
#include "texts/byte_size_text.h"
#include "trash_info.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {
namespace {

using testing::CommandResult;

// Runs varnock-cli with the given arguments (already quoted for the shell) and collects stdout.
CommandResult runCli(const std::string& arguments, const std::string& environment = "") {
    // The environment text consists of shell assignments, which hold for this one command.
    // Messages on standard error are lost here; tests that need them use runCliWithErrors.
    return testing::runCommand(environment + " " + VARNOCK_CLI + " " + arguments + " 2>/dev/null");
}

std::string quoted(const std::string& text) {
    return testing::shellQuoted(text);
}

struct CliOutcome {
    int exitCode { -1 };
    std::string output;
    std::string errors; // standard error
};

// As runCli, keeping standard error in errorsFile; prefix goes before the program (an account).
CliOutcome runCliWithErrors(const std::string& arguments, const std::string& environment,
                            const std::string& errorsFile, const std::string& prefix = "") {
    // The assignments must stand before the prefix: the shell takes them as such only at the start
    // of a command, and the prefix program then hands them on. The redirection empties errorsFile
    // first, so a loop can reuse one file.
    const auto result = testing::runCommand(environment + " " + prefix + " " + VARNOCK_CLI + " " +
                                            arguments + " 2>" + quoted(errorsFile));
    return { result.exitCode, result.output, testing::readWholeFile(errorsFile) };
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on one character after each match, so overlapping ones count too: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // Goes on behind the inserted text, so a replacement that contains the searched text is not
    // replaced again. An empty from would match at every step and never end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(JsonString, EscapesControlsAndKeepsEveryByteOfAPath) {
    EXPECT_EQ(jsonString("a\"b\\c\nd\te\x01"), "\"a\\\"b\\\\c\\nd\\te\\u0001\"");
    EXPECT_EQ(jsonString("写真 100%.jpg"), "\"写真 100%.jpg\"");
    // Bytes that are not UTF-8, an overlong form and a lone continuation byte.
    EXPECT_EQ(jsonString("\xff\xc0\xaf\x80"), "\"\\udcff\\udcc0\\udcaf\\udc80\"");
    EXPECT_EQ(jsonString("\xe6\x97"), "\"\\udce6\\udc97\"");
}

TEST(TerminalText, EscapesWhatCouldDriveTheTerminalAndKeepsTheRest) {
    EXPECT_EQ(terminalText("写真 100%.jpg"), "写真 100%.jpg");
    // The backslash is escaped too, as \x5c; otherwise a name that really contains the four
    // characters \x0a would look like one with a line break. "[31m" stays, as it means nothing to
    // a terminal without the ESC before it.
    EXPECT_EQ(terminalText("a\nb\x1b[31m\\\x7f"), "a\\x0ab\\x1b[31m\\x5c\\x7f");
    // A byte that is not UTF-8, and a C1 control (CSI) written as UTF-8.
    EXPECT_EQ(terminalText("\xff.\xc2\x9b"), "\\xff.\\xc2\\x9b");
}

class CliTest : public ::testing::Test {
protected:
    testing::TempFolder temp;

    // Two pictures, each with a byte copy and a re-encode, one of them in a second list too.
    void makeCorpus() {
        // A gets four files, three of them showing picture 1, and B gets two, one of them picture
        // 1 again. A full search therefore has three files to remove: two inside A and one in B.
        temp.makeFolder("A");
        const auto first = testing::encodeJpeg(320, 240, testing::gradientPicture(1));
        temp.writeFile("A/one.jpg", first);
        temp.writeFile("A/sub/one copy.jpg", first);
        testing::writeJpegFile(temp.file("A/one-q80.jpg"), 320, 240, testing::gradientPicture(1),
                               { .quality = 80 });
        testing::writeJpegFile(temp.file("A/two.jpg"), 320, 240, testing::gradientPicture(2));
        // The byte 0xFF is not valid UTF-8, and the percent sign is the escape character of trash
        // records, so this name puts both the output and the trash to the test.
        temp.writeFile("B/one \xff%.jpg", first);
        testing::writeJpegFile(temp.file("B/other.jpg"), 320, 240, testing::gradientPicture(3));
    }

    // GIO picks the trash by the device of HOME: keep both beside the test files.
    std::string environment() const {
        return "HOME=" + quoted(temp.path()) + " XDG_DATA_HOME=" + quoted(temp.file("data"));
    }

    std::string findArguments(const std::string& extra) const {
        return findTextArguments("--json " + extra);
    }

    // Without --delete in extra the run is a dry run. The JSON variant above comes through here as
    // well, so both search the same two lists.
    std::string findTextArguments(const std::string& extra) const {
        return "find --a " + quoted(temp.file("A")) + " --b " + quoted(temp.file("B")) + " " +
               extra;
    }
};

// Each delete event names the rule that chose its file; smaller falls back on byte copies.
TEST_F(CliTest, SmallerSendsTheReencodeAndNamesTheRuleThatDecided) {
    makeCorpus();
    // The re-encode is the newest file of A, so "older" would have kept it.
    const auto run = runCli(findArguments("--inside-a smaller --between smaller"), environment());
    ASSERT_EQ(run.exitCode, 0);
    const auto eventOf = [&](const std::string& relative) {
        const std::string deleted = "\"deleted\":" + jsonString(temp.file(relative));
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(deleted) != std::string::npos)
                return line;
        }
        return std::string();
    };
    EXPECT_NE(eventOf("A/one-q80.jpg").find("\"pass\":1,"), std::string::npos) << run.output;
    EXPECT_NE(eventOf("A/one-q80.jpg").find("\"by\":\"smaller\""), std::string::npos);
    // Of the two byte copies, whichever the time rule takes.
    EXPECT_EQ(countOf(eventOf("A/one.jpg") + eventOf("A/sub/one copy.jpg"), "\"by\":\"older\""), 1u)
        << run.output;
    EXPECT_NE(eventOf("B/one \xff%.jpg").find("\"by\":\"b\""), std::string::npos) << run.output;
    EXPECT_EQ(countOf(run.output, "\"event\":\"delete\""), 3u);
    EXPECT_NE(runCli(findArguments("--between smallest"), environment()).exitCode, 0);
}

// Pass 1 keeps one file of A's three copies of a picture; pass 3 sends that one away for B's copy,
// so all three end in one group, kept by B's file.
TEST_F(CliTest, GroupsFollowAKeptFileThatWentLaterAndEachPassAddsItsTotals) {
    makeCorpus();
    const auto text = runCli(findTextArguments("--between a --groups"), environment());
    ASSERT_EQ(text.exitCode, 0);
    const std::string kept = "keeps " + terminalText(temp.file("B/one \xff%.jpg")) + "\n";
    const auto group = text.output.find(kept);
    ASSERT_NE(group, std::string::npos) << text.output;
    std::istringstream members(text.output.substr(group + kept.size()));
    std::vector<std::string> passes;
    for (std::string line; std::getline(members, line) && line.starts_with("  pass ");)
        passes.push_back(line.substr(0, 8));
    EXPECT_EQ(passes, (std::vector<std::string> { "  pass 1", "  pass 1", "  pass 3" }))
        << text.output;
    EXPECT_NE(text.output.find("\npass 1: 1 group, 2 copies to the trash ("), std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("\npass 3: 1 group, 1 copy to the trash ("), std::string::npos);
    // Pass 2 decides nothing and says nothing.
    EXPECT_EQ(text.output.find("\npass 2:"), std::string::npos);

    const auto json = runCli(findArguments("--between a"), environment());
    std::uintmax_t passOneBytes = 0;
    std::istringstream events(json.output);
    for (std::string line; std::getline(events, line);) {
        if (!line.starts_with("{\"event\":\"delete\",\"pass\":1,"))
            continue;
        for (const char* name : { "A/one.jpg", "A/sub/one copy.jpg", "A/one-q80.jpg" }) {
            if (line.find("\"deleted\":" + jsonString(temp.file(name))) != std::string::npos)
                passOneBytes += std::filesystem::file_size(temp.file(name));
        }
    }
    EXPECT_EQ(countOf(json.output, "\"event\":\"summary\""), 2u) << json.output;
    EXPECT_NE(json.output.find("{\"event\":\"summary\",\"pass\":1,\"groups\":1,\"moved\":2,"
                               "\"bytes\":" +
                               std::to_string(passOneBytes) + "}"),
              std::string::npos)
        << json.output;
    // A real run's figures are the dry run's.
    const auto realRun = runCli(findTextArguments("--between a --groups --delete"), environment());
    EXPECT_NE(realRun.output.find("\npass 1: 1 group, 2 copies to the trash ("), std::string::npos)
        << realRun.output;
    EXPECT_NE(realRun.output.find("  pass 3: " + terminalText(temp.file("A/"))), std::string::npos)
        << realRun.output;
}

TEST_F(CliTest, DryRunDecidesExactlyWhatTheRealRunDoes) {
    makeCorpus();
    // The dry run has to come first, because the real one takes away the copies it would report.
    const auto dryRun = runCli(findArguments(""), environment());
    ASSERT_EQ(dryRun.exitCode, 0);
    EXPECT_NE(dryRun.output.find("\"event\":\"delete\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(temp.file("A/sub/one copy.jpg")));

    const auto realRun = runCli(findArguments("--delete"), environment());
    ASSERT_EQ(realRun.exitCode, 0);
    // With that one word exchanged the outputs must agree byte for byte: the same files, in the
    // same order, with the same counters.
    EXPECT_EQ(replaceAll(dryRun.output, "\"dry-run\"", "\"trashed\""), realRun.output);
    // Two surplus copies inside A, one copy in B; all of it in the trash, restorable.
    const auto trashed =
        std::distance(std::filesystem::directory_iterator(temp.file("data/Trash/files")), {});
    EXPECT_EQ(trashed, 3);
    EXPECT_TRUE(std::filesystem::exists(temp.file("A/two.jpg")));
    EXPECT_TRUE(std::filesystem::exists(temp.file("B/other.jpg")));
}

TEST_F(CliTest, JsonLinesCarryPassCountersAndEscapedPaths) {
    makeCorpus();
    // With no search inside A the first pass still loads the four files of A but compares none,
    // which gives the "loaded":4 and "compared":0 below. The copy in B must be found all the same.
    const auto result = runCli(findArguments("--inside-a none"), environment());
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_NE(
        result.output.find("\"deleted\":" + std::string("\"") + temp.file("B/one \\udcff%.jpg\"")),
        std::string::npos);
    EXPECT_NE(result.output.find("{\"event\":\"pass\",\"pass\":1,\"loaded\":4,\"compared\":0,"
                                 "\"hits\":0,\"deleted\":0,\"failed\":0}"),
              std::string::npos);
}

TEST_F(CliTest, CatalogPrintsSizesInSortedOrder) {
    temp.makeFolder("F");
    testing::writeJpegFile(temp.file("F/wide.jpg"), 64, 8, testing::patternPicture(1));
    testing::writeJpegFile(temp.file("F/IMG_1.JPG"), 16, 8, testing::patternPicture(1),
                           { .progressive = true });
    temp.writeFile("F/broken.jpg", "garbage");
    const auto result = runCli("catalog " + quoted(temp.file("F")));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "16\t8\t" + temp.file("F/IMG_1.JPG") + "\n64\t8\t" + temp.file("F/wide.jpg") +
                  "\ncatalogued 2\npassed over, unreadable: " + temp.file("F/broken.jpg") +
                  "\npassed over: 1 unreadable .jpg file\n");
}

// What "*.jpg" leaves out, counted once however often a folder is met: JPEG files named
// otherwise, and .jpg files whose header gives no size. Folders, links and other files are not
// among them.
TEST_F(CliTest, FindSaysWhatItPassedOverAndVerboseNamesIt) {
    temp.makeFolder("F/album.jpeg");
    temp.makeFolder("F/sub");
    for (const char* name : { "F/a.jpeg", "F/b.JPEG", "F/c.jpe", "F/d.jfif", "F/sub/e.Jfif" })
        testing::writeJpegFile(temp.file(name), 16, 8, testing::patternPicture(1));
    temp.writeFile("F/broken.jpg", "garbage");
    temp.writeFile("F/empty.jpg", "");
    temp.writeFile("F/notes.txt", "x");
    temp.writeFile("F/jpeg", "x");
    std::filesystem::create_symlink("a.jpeg", temp.file("F/link.jpeg"));
    const std::string folder = quoted(temp.file("F"));
    const std::string twice = "find --a " + folder + " --b " + folder + " --inside-b older";
    const auto text = runCli(twice, environment());
    EXPECT_EQ(text.exitCode, 0);
    // The link is passed over as a link, in each of the two walks.
    EXPECT_TRUE(text.output.ends_with("\npassed over: 2 files named .jpeg, 1 file named .jpe, 2 "
                                      "files named .jfif, 2 unreadable .jpg files\nnot followed: 2 "
                                      "links, 0 mount points\n"))
        << text.output;
    EXPECT_EQ(text.output.find("passed over, "), std::string::npos);

    const auto verbose = runCli(twice + " --verbose", environment());
    EXPECT_EQ(countOf(verbose.output, "\npassed over, not named .jpg: "), 5u) << verbose.output;
    EXPECT_NE(verbose.output.find("\npassed over, not named .jpg: " + temp.file("F/sub/e.Jfif")),
              std::string::npos);
    EXPECT_EQ(countOf(verbose.output, "\npassed over, unreadable: "), 2u);
    EXPECT_NE(verbose.output.find("\npassed over, unreadable: " + temp.file("F/empty.jpg")),
              std::string::npos);

    const auto json = runCli(twice + " --json", environment());
    EXPECT_TRUE(json.output.ends_with("{\"event\":\"not-followed\",\"links\":2,\"mountPoints\":0,"
                                      "\"notNamedJpg\":5,\"unreadableJpg\":2}\n"))
        << json.output;
}

TEST_F(CliTest, BadArgumentsExitWithTwo) {
    // "find --a ." names a folder that exists, so the tolerance of 33 alone can be the reason for
    // refusing it.
    for (const std::string arguments :
         { "", "frobnicate", "find", "find --a /no/such/folder", "find --a . --tolerance 33",
           "catalog", "empty-subfolders", "created-oldest /no/such/folder" })
        EXPECT_EQ(runCli(arguments).exitCode, 2) << arguments;
}

// Both kinds of trash, as a list row and as the folder of each job: refused before anything runs.
TEST_F(CliTest, ATrashFolderOrOneInsideIsRefusedAsBadUsage) {
    makeCorpus();
    const std::string own = ".Trash-" + std::to_string(getuid());
    temp.makeFolder("data/Trash/files/x");
    temp.makeFolder(own + "/files");
    const std::string errors = temp.file("errors.txt");
    for (const std::string& trash :
         { std::string("data/Trash/files/x"), std::string("data/Trash"), own + "/files" }) {
        const std::string chosen = quoted(temp.file(trash));
        for (const std::string& command :
             { "find --a " + chosen + " --delete",
               "find --a " + quoted(temp.file("A")) + " --b " + chosen + " --between a --delete",
               "catalog " + chosen, "empty-subfolders --delete " + chosen,
               "created-oldest --apply " + chosen, "modified-newest --apply " + chosen }) {
            const auto result = runCliWithErrors(command, environment(), errors);
            EXPECT_EQ(result.exitCode, 2) << command;
            EXPECT_NE(result.errors.find("never searched: " + temp.file(trash)), std::string::npos)
                << command << ": " << result.errors;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(temp.file("A/sub/one copy.jpg")));
}

TEST_F(CliTest, EmptySubfoldersDryRunListsAndKeepsThem) {
    // T is empty, and S holds nothing but T, so both count as empty; kept/ holds a file and must
    // not be listed.
    temp.makeFolder("F/S/T");
    temp.writeFile("F/kept/file.txt", "x");
    const auto dryRun = runCli("empty-subfolders " + quoted(temp.file("F")), environment());
    EXPECT_EQ(dryRun.exitCode, 0);
    EXPECT_NE(dryRun.output.find(temp.file("F/S/T")), std::string::npos);
    EXPECT_NE(dryRun.output.find(temp.file("F/S")), std::string::npos);
    EXPECT_EQ(dryRun.output.find(temp.file("F/kept") + "\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(temp.file("F/S/T")));
}

TEST_F(CliTest, EveryRunEndsNamingWhatItDidNotFollow) {
    temp.makeFolder("A/empty");
    testing::writeJpegFile(temp.file("A/a.jpg"), 16, 8, testing::patternPicture(1));
    std::filesystem::create_directory_symlink("..", temp.file("A/up"));
    std::filesystem::create_symlink("a.jpg", temp.file("A/b.jpg"));
    const std::string folder = quoted(temp.file("A"));
    const std::string line = "not followed: 2 links, 0 mount points\n";
    for (const std::string& command :
         { "find --a " + folder, "empty-subfolders " + folder, "created-oldest " + folder,
           "modified-newest " + folder, "catalog " + folder }) {
        const auto result = runCli(command, environment());
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_TRUE(result.output.ends_with(line)) << command << ": " << result.output;
    }
    const auto json = runCli("find --json --a " + folder, environment());
    EXPECT_TRUE(json.output.ends_with("{\"event\":\"not-followed\",\"links\":2,\"mountPoints\":0,"
                                      "\"notNamedJpg\":0,\"unreadableJpg\":0}\n"))
        << json.output;
}

// The human lines come in the locale's language, all of them: Japanese under a Japanese locale,
// English under C, POSIX, no locale and any other, generated on this machine or not. The JSON
// lines never change.
TEST_F(CliTest, HumanOutputSpeaksTheLocalesLanguageAndJsonNever) {
    temp.writeFile("A/one.jpg", testing::encodeJpeg(64, 48, testing::gradientPicture(1)));
    temp.writeFile("A/sub/one.jpg", testing::encodeJpeg(64, 48, testing::gradientPicture(1)));
    const std::string japanese = "１．ロード=2 カウント=1 ヒットテスト=1 削除予定=1 失敗=0\n";
    const std::string english = "1. Loaded=2 Counted=1 Hits=1 To trash=1 Failed=0\n";
    const struct {
        const char* locale;
        const std::string& finalLine;
    } cases[] = {
        { "LC_ALL=en_US.UTF-8", english },
        { "LC_ALL=de_DE.UTF-8", english },
        { "LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8", english },
        { "LC_ALL=C.UTF-8 LANGUAGE=ja", english },
        { "LC_ALL=C", english },
        { "LC_ALL=POSIX", english },
        { "LC_ALL= LC_MESSAGES= LANG=", english },
        { "LC_ALL=ja_JP.UTF-8", japanese },
        { "LC_ALL=en_US.UTF-8 LANGUAGE=ja", japanese },
    };
    const std::string find = "find --a " + quoted(temp.file("A"));
    const std::string json = runCli(find + " --json", environment() + " LC_ALL=C").output;
    ASSERT_NE(json.find("\"event\":\"pass\""), std::string::npos);
    for (const auto& entry : cases) {
        const std::string environment = this->environment() + " LANGUAGE= " + entry.locale;
        const auto human = runCli(find, environment);
        EXPECT_EQ(human.exitCode, 0) << entry.locale;
        EXPECT_NE(human.output.find(entry.finalLine), std::string::npos) << entry.locale << ":\n"
                                                                         << human.output;
        EXPECT_EQ(runCli(find + " --json", environment).output, json) << entry.locale;
        // Never a line, nor the help, in the other language; the paths here are ASCII.
        const bool inJapanese = &entry.finalLine == &japanese;
        const std::string help = runCli("find --help", environment).output;
        for (const std::string& text : { human.output, help }) {
            const bool anyJapanese =
                std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
            EXPECT_EQ(anyJapanese, inJapanese) << entry.locale << ":\n" << text;
            EXPECT_EQ(text.find("??"), std::string::npos) << entry.locale;
        }
        EXPECT_NE(help.find(inJapanese ? "使い方" : "Usage"), std::string::npos) << help;
    }
}

// The size of a moved file below a kilobyte is counted in words of the run's language.
TEST_F(CliTest, SmallSizesOfTheGroupsSpeakTheLocalesLanguage) {
    const std::string picture = testing::encodeJpeg(8, 8, testing::gradientPicture(1));
    ASSERT_LT(picture.size(), 1000u);
    temp.writeFile("A/one.jpg", picture);
    temp.writeFile("A/sub/one.jpg", picture);
    const std::string size = std::to_string(picture.size());
    for (const auto& [locale, words] :
         { std::pair<std::string, std::string> { "en_US.UTF-8", "one.jpg (" + size + " bytes)" },
           { "ja_JP.UTF-8", "one.jpg (" + size + " バイト)" } }) {
        const auto run = runCli("find --groups --a " + quoted(temp.file("A")),
                                environment() + " LANGUAGE= LC_ALL=" + locale);
        EXPECT_EQ(run.exitCode, 0) << locale;
        EXPECT_NE(run.output.find(words), std::string::npos) << locale << ":\n" << run.output;
    }
}

TEST_F(CliTest, RestorePutsBackWhatAJobTrashedAndNeverOverwrites) {
    temp.makeFolder("F/S/T");
    ASSERT_EQ(
        runCli("empty-subfolders " + quoted(temp.file("F")) + " --delete", environment()).exitCode,
        0);
    ASSERT_FALSE(std::filesystem::exists(temp.file("F/S")));
    const std::string folder = quoted(temp.file("F"));

    const auto listed = runCli("restore " + folder, environment());
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.output,
              "would restore " + temp.file("F/S") + "\nwould restore " + temp.file("F/S/T") +
                  "\ndry run: nothing was put back\nwould restore 2, already exist 0, "
                  "damaged records 0, failed 0\n");
    EXPECT_FALSE(std::filesystem::exists(temp.file("F/S")));
    EXPECT_EQ(
        runCli("restore --since 2999-01-01T00:00:00 " + folder + " --apply", environment()).output,
        "restored 0, already exist 0, damaged records 0, failed 0\n");

    const auto restored =
        runCli("restore --since 2000-01-01T00:00:00 " + folder + " --apply", environment());
    EXPECT_EQ(restored.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("F/S/T")));

    // Trashed again, and something new made in its place.
    ASSERT_EQ(runCli("empty-subfolders " + folder + " --delete", environment()).exitCode, 0);
    temp.writeFile("F/S", "new");
    const auto collided = runCli("restore " + folder + " --apply", environment());
    EXPECT_EQ(collided.exitCode, 1);
    EXPECT_NE(collided.output.find("already exist 1"), std::string::npos) << collided.output;
    EXPECT_EQ(testing::readWholeFile(temp.file("F/S")), "new");
}

TEST_F(CliTest, RestoreShowsControlCharactersInNamesEscaped) {
    temp.makeFolder("F");
    // The item is put into the trash by hand, with a record whose original path holds a line break
    // and an ESC; no file of that name is ever made in F.
    testing::addToTrash(
        temp.file("data/Trash"), "x",
        testing::trashInfoText(temp.file("F/line\nbreak\x1b.jpg"), "2024-01-01T00:00:00"), "x");
    const auto listed = runCli("restore " + quoted(temp.file("F")), environment());
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.output.find("would restore " + temp.file("F/line\\x0abreak\\x1b.jpg\n")),
              std::string::npos)
        << listed.output;
}

TEST_F(CliTest, TextSaysWhatWasOrWouldBeMovedAndEndsWithTheTotals) {
    makeCorpus();
    const auto dryRun = runCli(findTextArguments(""), environment());
    ASSERT_EQ(dryRun.exitCode, 0);
    EXPECT_EQ(countOf(dryRun.output, "\nwould move " + temp.path()), 3) << dryRun.output;
    EXPECT_NE(dryRun.output.find("would move " + temp.file("B/one \\xff%.jpg") +
                                 " to the trash (keeps " + temp.file("A/")),
              std::string::npos)
        << dryRun.output;

    const auto realRun = runCli(findTextArguments("--delete"), environment());
    ASSERT_EQ(realRun.exitCode, 0);
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.file("data/Trash/files")))
        bytes += entry.file_size();
    ASSERT_GE(bytes, 1000u);
    const std::string totals = "moved 3 (" + readableByteSize(bytes) + ", " +
                               std::to_string(bytes) + " bytes), failed 0\n";
    EXPECT_TRUE(realRun.output.ends_with("\n" + totals)) << realRun.output;
    EXPECT_EQ(realRun.output.find("dry run"), std::string::npos);
    // The dry run says so, and otherwise reads as the real run in the conditional; the start
    // lines carry the clock time, which may have ticked between the runs.
    // The pass counters say the same: a dry run's moves would be made.
    std::string asIfReal = replaceAll(dryRun.output, "would move ", "moved ");
    asIfReal = replaceAll(asIfReal, "To trash=", "Deleted=");
    asIfReal = replaceAll(asIfReal, "dry run: nothing was moved\n", "");
    EXPECT_EQ(testing::withoutStartLines(asIfReal), testing::withoutStartLines(realRun.output));
}

// A file that keeps another name once one of its names went frees none of its bytes: the
// totals leave it out, in the dry run as in the real one, and the group says why.
TEST_F(CliTest, ANameOfAFileWithOtherHardLinksFreesNoBytes) {
    const auto picture = testing::encodeJpeg(96, 64, testing::gradientPicture(1));
    int trees = 0;
    // Two byte copies, each with a second name outside the folder searched.
    const auto makeTree = [&] {
        const std::string tree = "tree" + std::to_string(++trees);
        for (const char* name : { "/first.jpg", "/second.jpg" }) {
            temp.writeFile(tree + "/searched" + name, picture);
            temp.makeFolder(tree + "/elsewhere");
            std::filesystem::create_hard_link(temp.file(tree + "/searched" + name),
                                              temp.file(tree + "/elsewhere" + name));
        }
        return "find --a " + quoted(temp.file(tree + "/searched"));
    };
    for (const char* apply : { "", " --delete" }) {
        SCOPED_TRACE(apply);
        const auto json = runCli(makeTree() + " --json" + apply, environment());
        EXPECT_NE(json.output.find("{\"event\":\"summary\",\"pass\":1,\"groups\":1,\"moved\":1,"
                                   "\"bytes\":0}"),
                  std::string::npos)
            << json.output;
        const auto text = runCli(makeTree() + " --groups" + apply, environment());
        EXPECT_NE(text.output.find("\npass 1: 1 group, 1 copy to the trash (0 bytes)\n"),
                  std::string::npos)
            << text.output;
        EXPECT_NE(text.output.find(", another name of it stays)\n"), std::string::npos)
            << text.output;
        EXPECT_NE(text.output.find(" 1 (0 bytes), failed 0\n"), std::string::npos)
            << text.output;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.file("data/Trash/files")), {}),
              2);
}

// A move is named once, on its own line; no status line names it again.
TEST_F(CliTest, EveryMoveIsOneLine) {
    makeCorpus();
    temp.makeFolder("F/S/T");
    const struct {
        std::string command;
        std::size_t pathsNamed; // a file moved names the one it keeps too
    } cases[] = {
        { findTextArguments(""), 3 * 2 },
        { findTextArguments("--delete"), 3 * 2 },
        // The two moves and the dates of the folder the job worked below.
        { "empty-subfolders " + quoted(temp.file("F")), 3 },
    };
    for (const auto& run : cases) {
        const auto result = runCli(run.command, environment());
        ASSERT_EQ(result.exitCode, 0) << run.command;
        EXPECT_EQ(countOf(result.output, temp.path()), run.pathsNamed) << result.output;
    }
}

TEST_F(CliTest, FolderJobsEndWithTheirTotals) {
    struct Case {
        std::string command;
        std::string lastLines;
    };
    temp.makeFolder("F/S/T");
    testing::writeJpegFile(temp.file("F/a.jpg"), 16, 8, testing::patternPicture(1));
    const std::string folder = quoted(temp.file("F"));
    // The jobs share one folder and run in this order: each dry run stands before the run that
    // changes things, or it would have nothing left to report. The line break before "set" and
    // "moved" makes sure that a real total is matched and not the end of "would set". The 2 are T
    // and S, which holds only T.
    for (const Case& job :
         std::vector<Case> { { "modified-newest " + folder,
                               "dry run: nothing was changed\nwould set 1, failed 0\n" },
                             { "modified-newest --apply " + folder, "\nset 1, failed 0\n" },
                             { "empty-subfolders " + folder,
                               "dry run: nothing was moved\nwould move 2, failed 0\n" },
                             { "empty-subfolders --delete " + folder, "\nmoved 2, failed 0\n" } }) {
        const auto result = runCli(job.command, environment());
        EXPECT_EQ(result.exitCode, 0) << job.command;
        EXPECT_TRUE(result.output.ends_with(job.lastLines)) << job.command << ": " << result.output;
    }
    EXPECT_FALSE(std::filesystem::exists(temp.file("F/S")));
}

// A folder whose time cannot be set (here: on a read-only mount) says why, on standard error and
// in its JSON event, and the job still ends with the folder's own dates.
TEST_F(CliTest, AFailedFolderTimeSaysWhyAndTheDatesStillCome) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    temp.makeFolder("F/sub");
    testing::writeJpegFile(temp.file("F/sub/a.jpg"), 16, 8, testing::patternPicture(1));
    const std::string folder = temp.file("F");
    const testing::ScopedMount bind(folder, folder, nullptr, MS_BIND, nullptr);
    ASSERT_TRUE(bind.mounted());
    ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    const std::string errors = temp.file("errors.txt");
    const auto json =
        runCliWithErrors("modified-newest --json --apply " + quoted(folder), environment(), errors);
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(countOf(json.output, "\"result\":\"failed\",\"reason\":\"Read-only file system\"}"),
              2u)
        << json.output;
    EXPECT_NE(json.output.find("{\"event\":\"dates\",\"folder\":" + jsonString(folder)),
              std::string::npos)
        << json.output;
    EXPECT_EQ(json.errors, "not set: modified " + folder + "/sub: Read-only file system\n" +
                               "not set: modified " + folder + ": Read-only file system\n");
    const auto text =
        runCliWithErrors("modified-newest --apply " + quoted(folder), environment(), errors);
    EXPECT_NE(text.output.find(folder + ": modified "), std::string::npos) << text.output;
    EXPECT_TRUE(text.output.ends_with("set 0, failed 2\n")) << text.output;
}

// A trash that refuses: one whose data folder is not absolute, and a home that does not exist.
TEST_F(CliTest, ARefusedMoveIsNamedWithTheTrashsReasonAndExitsWithOne) {
    struct Case {
        std::string environment;
        std::string reason; // the start of it
    };
    makeCorpus();
    const std::string errors = temp.file("errors.txt");
    const std::string copy = temp.file("A/sub/one copy.jpg");
    // These environments take the place of environment(), whose trash works. The second reason is
    // empty, so for the missing home just the words around the reason are checked.
    for (const Case& refusing :
         { Case { "HOME=" + quoted(temp.path()) + " XDG_DATA_HOME=data",
                  "The data folder is not an absolute path: data" },
           Case { "HOME=" + quoted(temp.file("no such home")) + " XDG_DATA_HOME=", "" } }) {
        const auto text = runCliWithErrors("find --inside-a newer --between none --a " +
                                               quoted(temp.file("A")) + " --delete",
                                           refusing.environment, errors);
        EXPECT_EQ(text.exitCode, 1) << refusing.environment;
        EXPECT_NE(text.errors.find("not moved to the trash: "), std::string::npos) << text.errors;
        EXPECT_NE(text.errors.find(": " + refusing.reason), std::string::npos) << text.errors;
        EXPECT_EQ(text.output.find("moved " + temp.path()), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("moved 0 (0 bytes), failed "), std::string::npos) << text.output;

        // The refused moves left every file in place, so the same search can run again for its
        // JSON form.
        const auto json = runCliWithErrors("find --json --inside-a newer --between none --a " +
                                               quoted(temp.file("A")) + " --delete",
                                           refusing.environment, errors);
        EXPECT_EQ(json.exitCode, 1);
        // An empty reason still matches here, because the searched text ends right after the
        // opening quote. The number found must equal the number of messages on standard error, so
        // no failure is told in one place and missing in the other.
        const auto failed =
            countOf(json.output, "\"result\":\"failed\",\"reason\":\"" + refusing.reason);
        EXPECT_GT(failed, 0u) << json.output;
        EXPECT_EQ(countOf(json.errors, "not moved to the trash: "), failed) << json.errors;
        EXPECT_TRUE(std::filesystem::exists(copy));
    }
}

// Root reads every folder, so the commands then run as nobody.
TEST_F(CliTest, AFolderThatCannotBeReadIsNamedAndTheRunGoesOnToExitWithOne) {
    temp.makeFolder("F/locked/inner");
    temp.makeFolder("F/empty");
    testing::writeJpegFile(temp.file("F/a.jpg"), 16, 8, testing::patternPicture(1));
    // Stays empty for an ordinary user, whose command then runs without a prefix.
    std::string account;
    if (geteuid() == 0) {
        // The files must belong to nobody before the commands run under that account, or more than
        // the locked folder could be out of reach.
        ASSERT_TRUE(testing::giveTreeToNobody(temp.path()));
        account = "setpriv --reuid=" + std::to_string(testing::NOBODY) +
                  " --regid=" + std::to_string(testing::NOBODY) + " --clear-groups";
    }
    ASSERT_EQ(chmod(temp.file("F/locked").c_str(), 0), 0);
    const std::string errors = temp.file("errors.txt");
    const std::string folder = quoted(temp.file("F"));
    // Compared with the whole of standard error: the locked folder is named once, its inner folder
    // is not, and no other message comes.
    const std::string named = "not read: " + temp.file("F/locked") + ": Permission denied\n";
    for (const std::string& command :
         { "catalog " + folder, "find --a " + folder, "empty-subfolders " + folder,
           "modified-newest " + folder }) {
        const auto result = runCliWithErrors(command, environment(), errors, account);
        EXPECT_EQ(result.exitCode, 1) << command << ": " << result.errors;
        EXPECT_EQ(result.errors, named) << command;
        // The rest of the folder was still walked.
        EXPECT_NE(result.output.find(command.starts_with("catalog") ? "catalogued 1\n"
                                     : command.starts_with("find")  ? "would move 0 (0 bytes)"
                                     : command.starts_with("empty") ? temp.file("F/empty")
                                                                    : "nothing was changed"),
                  std::string::npos)
            << command << ": " << result.output;
    }
    // Without its permissions back the folder could not be listed or emptied by an ordinary user.
    chmod(temp.file("F/locked").c_str(), 0700);
}

TEST_F(CliTest, ControlCharactersInNamesReachTheTerminalEscaped) {
    makeCorpus();
    const std::string name = "A/line\nbreak\x1b[31m.jpg";
    // A byte copy of one.jpg, so the search has a match for it and must print its name, be it as
    // the moved file or the kept one.
    std::filesystem::copy_file(temp.file("A/one.jpg"), temp.file(name));
    // The deleting run comes last because the first two need the file still in its place.
    for (const std::string& command :
         { "catalog " + quoted(temp.file("A")),
           "find --inside-a newer --a " + quoted(temp.file("A")),
           "find --inside-a newer --a " + quoted(temp.file("A")) + " --delete" }) {
        const auto result = runCli(command, environment());
        EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << command;
        // A raw line break in the name would split the path over two lines and show up as "line"
        // at a line's end.
        EXPECT_EQ(result.output.find("line\n"), std::string::npos) << command;
        EXPECT_NE(result.output.find(temp.file("A/line\\x0abreak\\x1b[31m.jpg")), std::string::npos)
            << command << ": " << result.output;
    }
}

// Ctrl-C winds the job down: its last lines still come, and the status says it was stopped.
TEST_F(CliTest, CtrlCStopsTheRunCleanlyAndExitsWith130) {
    // Enough pairs that the run is still busy when the first deletion is out.
    for (int picture = 0; picture < 300; ++picture) {
        // Both lists get the same bytes under the same name, so every number gives a pair to
        // report.
        const auto bytes = testing::encodeJpeg(96, 64, testing::gradientPicture(picture));
        temp.writeFile("A/" + std::to_string(picture) + ".jpg", bytes);
        temp.writeFile("B/" + std::to_string(picture) + ".jpg", bytes);
    }
    const std::string output = temp.file("output.txt");
    // The program runs in the background while the loop waits for the first "would move" line or
    // for an early end; kill -0 only asks whether the process is there. Then it gets the
    // interrupt, and its exit status is printed. A shell without job control starts background
    // commands with SIGINT ignored, so the program has to install its own handler for this to
    // work.
    const std::string script =
        environment() + " " + VARNOCK_CLI + " find --a " + quoted(temp.file("A")) + " --b " +
        quoted(temp.file("B")) + " >" + quoted(output) + " 2>/dev/null & pid=$!; " +
        "while kill -0 $pid 2>/dev/null && ! grep -q '^would move' " + quoted(output) +
        "; do sleep 0.01; done; kill -INT $pid; wait $pid; echo $?";
    const auto run = testing::runCommand("sh -c " + quoted(script));
    const std::string written = testing::readWholeFile(output);
    // The program's own output goes to a file, so the status is all that is left here: 128 plus 2,
    // the number of SIGINT. A process killed outright would give the same 130, so it takes the
    // totals checked next to show that the run was wound down.
    EXPECT_EQ(run.output, "130\n") << written;
    EXPECT_NE(written.find("dry run: nothing was moved\nwould move "), std::string::npos)
        << written;
}

// Output nobody can read stops the run at its first line: a full disk and a closed descriptor
// exit with 1 and say so; a reader that closed its pipe ends it as SIGPIPE does, without a word.
TEST_F(CliTest, OutputThatCannotBeWrittenStopsTheRun) {
    // Pairs of different sizes, so that the walk tests the stop flag between them.
    for (int picture = 1; picture <= 3; ++picture) {
        const auto bytes = testing::encodeJpeg(16 * picture, 8, testing::gradientPicture(picture));
        temp.writeFile("A/" + std::to_string(picture) + ".jpg", bytes);
        temp.writeFile("A/sub/" + std::to_string(picture) + ".jpg", bytes);
    }
    int closedPipe[2];
    ASSERT_EQ(pipe(closedPipe), 0);
    close(closedPipe[0]);
    const std::string toClosedPipe = ">&" + std::to_string(closedPipe[1]);
    struct Case {
        std::string redirection;
        std::string format;
        std::string status;
        long moved; // the move whose line failed; a text run fails at its first line, before any
        std::string errors;
    };
    const std::string errors = temp.file("errors.txt");
    const std::string trashFiles = temp.file("data/Trash/files");
    for (const Case& unwritable :
         { Case { ">/dev/full", "--json", "1", 1, "No space left on device; stopping\n" },
           Case { ">/dev/full", "", "1", 0, "No space left on device; stopping\n" },
           Case { ">&-", "--json", "1", 1, "Bad file descriptor; stopping\n" },
           Case { toClosedPipe, "--json", "141", 1, "" } }) {
        std::filesystem::remove_all(temp.file("data"));
        const auto run =
            testing::runCommand(environment() + " " + VARNOCK_CLI + " find --a " +
                                quoted(temp.file("A")) + " " + unwritable.format + " --delete " +
                                unwritable.redirection + " 2>" + quoted(errors) + "; echo $?");
        const std::string label = unwritable.redirection + " " + unwritable.format;
        EXPECT_EQ(run.output, unwritable.status + "\n") << label;
        const std::string said = testing::readWholeFile(errors);
        if (unwritable.errors.empty())
            EXPECT_EQ(said, "") << label;
        else
            EXPECT_TRUE(said.ends_with("standard output cannot be written: " + unwritable.errors))
                << label << ": " << said;
        const long moved = std::filesystem::exists(trashFiles)
                               ? std::distance(std::filesystem::directory_iterator(trashFiles), {})
                               : 0;
        EXPECT_EQ(moved, unwritable.moved) << label;
    }
    close(closedPipe[1]);
}

TEST_F(CliTest, RestoreBadArgumentsExitWithTwo) {
    for (const std::string arguments :
         { "restore", "restore --apply", "restore --since", "restore --since 2024-01-01 .",
           "restore --since 2024-01-01T00:00:00", "restore --delete .",
           "restore --since 2026-02-30T00:00:00 ." })
        EXPECT_EQ(runCli(arguments).exitCode, 2) << arguments;
}

} // namespace
} // namespace varnock

namespace varnock {
namespace {

TEST(CsvRow, QuotesOnlyWhatWouldBreakTheTable) {
    EXPECT_EQ(csvRow({ "1", "/a/b.jpg", "" }), "1,/a/b.jpg,");
    EXPECT_EQ(csvRow({ "a,b", "say \"hi\"", "line\nbreak", " lead", "trail ", "写真" }),
              "\"a,b\",\"say \"\"hi\"\"\",\"line\nbreak\",\" lead\",\"trail \",写真");
    EXPECT_EQ(moveTableHeader(), "pass,deleted,kept,width,height,bytes,result,reason");
}

TEST(EstimateText, TellsTheShareAndTheTimeLeftOnceKnown) {
    using std::chrono::seconds;
    EXPECT_EQ(estimateText(0, std::nullopt), " 0%");
    EXPECT_EQ(estimateText(0.4299, seconds(65)), " 42% 1:05 left");
    EXPECT_EQ(estimateText(0.5, seconds(3725)), " 50% 1:02:05 left");
    EXPECT_EQ(estimateText(1.2, seconds(0)), " 100% 0:00 left");
}

// Each pass that compares is an equal share; the pace is told only once a walk has run a while.
TEST(ProgressEstimate, SharesTheSearchOutAmongTheComparingPasses) {
    const Clock::time_point start;
    ProgressEstimate estimate(
        { InsidePolicy::DeleteOlder, InsidePolicy::None, BetweenPolicy::DeleteB }, start);
    SearchProgress progress;
    progress.passNumber = 1;
    EXPECT_EQ(estimate.text(progress, start), " 0%");
    progress.walkLength = 10;
    progress.comparedCount = 5;
    EXPECT_EQ(estimate.text(progress, start + std::chrono::seconds(1)), " 25%");
    // Three seconds into the walk, a quarter done in four: twelve to go.
    EXPECT_EQ(estimate.text(progress, start + std::chrono::seconds(4)), " 25% 0:12 left");
    // Pass 2 compares nothing here: pass 1's half is done.
    progress.passNumber = 2;
    progress.walkLength = 0;
    progress.comparedCount = 0;
    EXPECT_EQ(estimate.text(progress, start + std::chrono::seconds(8)), " 50%");
    progress.passNumber = 3;
    progress.walkLength = 4;
    progress.comparedCount = 2;
    EXPECT_EQ(estimate.text(progress, start + std::chrono::seconds(9)), " 75%");
}

class FindOptionsTest : public ::testing::Test {
protected:
    testing::TempFolder temp;

    FindOptionsTest() {
        const auto picture = testing::encodeJpeg(64, 48, testing::gradientPicture(1));
        temp.writeFile("A/one.jpg", picture);
        temp.writeFile("A/thumbs/one.jpg", picture);
        temp.writeFile("A/2019/raw/one.jpg", picture);
        temp.writeFile("A/2019/one, \"copy\".jpg", picture);
        temp.writeFile("B/one.jpg", picture);
    }

    CommandResult run(const std::string& arguments) const {
        return runCli(arguments, "HOME=" + quoted(temp.path()) +
                                     " XDG_DATA_HOME=" + quoted(temp.file("data")));
    }
    std::string folder(const std::string& name) const { return quoted(temp.file(name)); }
};

TEST_F(FindOptionsTest, ShortOptionsAndFoldersWithoutAnOptionMeanWhatTheLongOnesDo) {
    const std::string longForm =
        run("find --a " + folder("A") + " --b " + folder("B") + " --tolerance 64 --json").output;
    ASSERT_NE(longForm.find("\"event\":\"delete\""), std::string::npos);
    for (const std::string& arguments :
         { "find " + folder("A") + " -b " + folder("B") + " -t 64 --json",
           "find -a " + folder("A") + " -b " + folder("B") + " -t 64 -n --json",
           "find -b " + folder("B") + " --json -t64 -- " + folder("A") }) {
        const auto result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments;
        EXPECT_EQ(result.output, longForm) << arguments;
    }
    EXPECT_TRUE(std::filesystem::exists(temp.file("A/thumbs/one.jpg")));
    for (const std::string& contradiction :
         { "find -n --delete " + folder("A"), "find --json --quiet " + folder("A"),
           "find --format csv --json " + folder("A"), "find --format xml " + folder("A"),
           "find --exclude " + folder("A") + " --exclude",
           "catalog --quiet --json " + folder("A") })
        EXPECT_EQ(run(contradiction).exitCode, 2) << contradiction;
}

TEST_F(FindOptionsTest, ExcludedNamesAndPathsAreLeftOutWithAllTheyHold) {
    const auto rows = [this](const std::string& excludes) {
        const auto result =
            run("find --inside-a newer --format csv " + excludes + " " + folder("A"));
        EXPECT_EQ(result.exitCode, 0) << excludes;
        // The files named in the table, moved or kept.
        std::set<std::string> named;
        for (const std::string name :
             { "one.jpg", "thumbs/one.jpg", "2019/raw/one.jpg", "2019/one, \"\"copy\"\".jpg" })
            if (result.output.find(temp.file("A/" + name)) != std::string::npos)
                named.insert(name);
        return named;
    };
    EXPECT_EQ(rows("").size(), 4u);
    EXPECT_EQ(rows("--exclude thumbs --exclude 2019/raw"),
              (std::set<std::string> { "one.jpg", "2019/one, \"\"copy\"\".jpg" }));
    // "raw" as a path is only the one right below the folder, which there is not.
    EXPECT_EQ(rows("--exclude /raw --exclude '*.jpg'"), std::set<std::string> {});
    EXPECT_EQ(rows("--exclude '2019/*'").count("2019/raw/one.jpg"), 0u);
}

TEST_F(FindOptionsTest, CsvHasOneRowPerMoveUnderItsHeader) {
    const auto result = run("find --format csv " + folder("A") + " -b " + folder("B"));
    ASSERT_EQ(result.exitCode, 0);
    const auto lines = countOf(result.output, "\n");
    // Four copies in A make three moves, B's copy one more.
    ASSERT_EQ(lines, 1u + 4u) << result.output;
    EXPECT_TRUE(result.output.starts_with(moveTableHeader() + "\n"));
    EXPECT_NE(result.output.find(",64,48,"), std::string::npos);
    EXPECT_NE(result.output.find("\"" + temp.file("A/2019/one, \"\"copy\"\".jpg") + "\""),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("3," + temp.file("B/one.jpg") + ","), std::string::npos);
    EXPECT_NE(result.output.find(",dry-run,\n"), std::string::npos);
}

// The lines of each pass's totals stay; no file, counter or date line is printed.
TEST_F(FindOptionsTest, QuietPrintsOnlyTheTotals) {
    for (const std::string& command :
         { "find -q " + folder("A"), "empty-subfolders --quiet " + folder("A") }) {
        const auto result = run(command);
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_EQ(countOf(result.output, temp.path()), 0u) << result.output;
        EXPECT_EQ(countOf(result.output, "ロード"), 0u) << result.output;
        EXPECT_NE(result.output.find("dry run: nothing was moved\nwould move "), std::string::npos)
            << result.output;
    }
}

TEST_F(FindOptionsTest, CatalogAndRestoreSpeakJsonLines) {
    const auto catalog = run("catalog --json " + folder("B"));
    EXPECT_EQ(catalog.output, "{\"event\":\"file\",\"path\":" + jsonString(temp.file("B/one.jpg")) +
                                  ",\"width\":64,\"height\":48}\n");
    ASSERT_EQ(run("find --delete " + folder("A")).exitCode, 0);
    const auto restore = run("restore --json " + folder("A"));
    EXPECT_EQ(restore.exitCode, 0);
    EXPECT_EQ(countOf(restore.output, "{\"event\":\"restore\",\"path\":\"" + temp.file("A/")), 3u)
        << restore.output;
    EXPECT_EQ(countOf(restore.output, "\"record\":\"" + temp.file("data/Trash/info/")), 3u);
    EXPECT_EQ(countOf(restore.output, "\"result\":\"dry-run\"}\n"), 3u);
    EXPECT_EQ(
        countOf(run("restore --json --apply " + folder("A")).output, "\"result\":\"restored\"}\n"),
        3u);
    EXPECT_EQ(countOf(run("restore --json " + folder("A")).output, "\n"), 0u);
}

} // namespace
} // namespace varnock
