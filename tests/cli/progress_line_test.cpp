#include "cli/cli_window.h"
#include "jpeg_writer.h"
#include "run_command.h"
#include "temp_folder.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace varnock {
namespace {

// The carriage return moves to the first column and the escape sequence erases from there to the
// end of the line; without the return, text left of the cursor would stay.
constexpr std::string_view ERASE_LINE = "\r\x1b[K";

// A terminal for the program's stderr; what the program wrote to it stays readable after it ends.
class Terminal {
public:
    Terminal() {
        char name[256] {};
        // A constructor cannot use ASSERT, so a failed openpty shows as an empty name, which the
        // tests check before they run anything.
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_name = name;
        // The slave side stays open in this object, so the master sees no end of input; without
        // O_NONBLOCK the last read in written() would wait forever.
        fcntl(m_master, F_SETFL, O_NONBLOCK);
    }
    ~Terminal() {
        close(m_master);
        close(m_slave);
    }
    // A copy would close the same two descriptors a second time.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    const std::string& name() const { return m_name; }
    // Reading drains the terminal although the method is const: a second call returns only what
    // was written since the first.
    std::string written() const {
        std::string bytes;
        char buffer[4096];
        for (ssize_t count; (count = read(m_master, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(count));
        return bytes;
    }

private:
    int m_master { -1 };
    int m_slave { -1 };
    std::string m_name;
};

class ProgressLineTest : public ::testing::Test {
protected:
    testing::TempFolder temp;
    Terminal terminal;

    ProgressLineTest() {
        // Two files with the same bytes give the search a pair, and the count ロード=2 expected on
        // stdout.
        const auto picture = testing::encodeJpeg(320, 240, testing::gradientPicture(1));
        temp.writeFile("A/one.jpg", picture);
        temp.writeFile("A/copy.jpg", picture);
    }

    testing::CommandResult find(const std::string& options, const std::string& stderrTo) {
        // stderrTo goes into the shell command unquoted and must not be empty, or the redirection
        // has no target.
        return testing::runCommand("HOME=" + testing::shellQuoted(temp.path()) + " " + VARNOCK_CLI +
                                   " find --a " + testing::shellQuoted(temp.file("A")) + " " +
                                   options + " 2>" + stderrTo);
    }
};

// Every drawing of the line starts over at its beginning and the line is gone at the end, so what
// follows on the terminal starts on a clean line; stdout has its lines and nothing of the line.
TEST_F(ProgressLineTest, IsDrawnInPlaceOnATerminalAndTakenAwayAtTheEnd) {
    ASSERT_FALSE(terminal.name().empty());
    const auto onTerminal = find("", terminal.name());
    const std::string drawn = terminal.written();
    ASSERT_EQ(onTerminal.exitCode, 0);
    ASSERT_TRUE(drawn.ends_with(ERASE_LINE)) << drawn;
    for (std::size_t at = 0; at < drawn.size();) {
        ASSERT_EQ(drawn.compare(at, ERASE_LINE.size(), ERASE_LINE), 0) << drawn;
        at += ERASE_LINE.size();
        const std::size_t next = std::min(drawn.find(ERASE_LINE, at), drawn.size());
        const std::string text = drawn.substr(at, next - at);
        EXPECT_TRUE(text.empty() || text.find("Loaded=") != std::string::npos) << text;
        at = next;
    }
    EXPECT_EQ(onTerminal.output.find_first_of("\r\x1b"), std::string::npos);
    EXPECT_NE(onTerminal.output.find("1. Loaded=2"), std::string::npos);
}

TEST_F(ProgressLineTest, IsNeverDrawnForJson) {
    ASSERT_FALSE(terminal.name().empty());
    EXPECT_EQ(find("--json", terminal.name()).exitCode, 0);
    EXPECT_EQ(terminal.written(), "");
}

// Both standard streams into files for the life of the object.
class CapturedOutput {
public:
    explicit CapturedOutput(const testing::TempFolder& temp)
        : m_out(temp.file("stdout")), m_err(temp.file("stderr")) {
        // Text already buffered belongs to the real streams and must leave before the descriptors
        // change.
        std::fflush(nullptr);
        m_savedOut = dup(STDOUT_FILENO);
        m_savedErr = dup(STDERR_FILENO);
        redirect(m_out, STDOUT_FILENO);
        redirect(m_err, STDERR_FILENO);
    }
    ~CapturedOutput() { restore(); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    void restore() {
        // After an explicit restore() the destructor calls it again; the -1 makes that second call
        // do nothing.
        if (m_savedOut < 0)
            return;
        // Flushing has to come before dup2, or buffered output of the window would miss the files.
        std::fflush(nullptr);
        dup2(m_savedOut, STDOUT_FILENO);
        dup2(m_savedErr, STDERR_FILENO);
        close(m_savedOut);
        close(m_savedErr);
        m_savedOut = m_savedErr = -1;
    }
    std::string out() const { return testing::readWholeFile(m_out); }
    std::string err() const { return testing::readWholeFile(m_err); }

private:
    static void redirect(const std::string& path, int stream) {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, stream);
        close(file);
    }

    std::string m_out;
    std::string m_err;
    int m_savedOut { -1 };
    int m_savedErr { -1 };
};

// A line printed while the progress line stands takes its place; the progress comes back only
// with the next drawing.
TEST(CliWindowProgress, GivesWayToEveryLineAndIsGoneAtTheEnd) {
    const testing::TempFolder temp;
    CapturedOutput output(temp);
    CliWindow window(OutputFormat::Human, JobEffects::DryRun);
    window.showProgress("１．ロード=7");
    window.statusText("１．ロード=9");
    window.endProgress();
    window.showProgress("１．ロード=9 同サイズ=1/2 (w=8 h=8)");
    window.sortError();
    window.endProgress();
    // Restored before the checks, so that their failure messages reach the real stdout.
    output.restore();
    EXPECT_EQ(output.out(), "１．ロード=9\n");
    // The two erases in the middle are separate: statusText() removes the first progress line, and
    // the second showProgress() starts with its own. Neither endProgress() adds bytes, as the line
    // is already gone by then.
    EXPECT_EQ(output.err(), "\r\x1b[K１．ロード=7\r\x1b[K"
                            "\r\x1b[K１．ロード=9 同サイズ=1/2 (w=8 h=8)\r\x1b[KSORT ERROR\n");
}

} // namespace
} // namespace varnock
