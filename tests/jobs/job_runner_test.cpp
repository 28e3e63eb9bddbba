/*
 * Runs whole jobs through startJob and checks what reaches a recording window: the result line of
 * each pass, the status and thread texts, and the flags left behind. The fixture writes small
 * picture files and gives the decoder the same flat colour for each of them, so they compare as
 * equal. A request points at the fixture's own flags, window and progress, so a test waits for the
 * job to go idle before it reads them.
 */
#include "fake_decoder.h"
#include "jobs/job_runner.h"
#include "recording_window.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace varnock {
namespace {

using testing::flatPicture;

class JobRunnerTest : public ::testing::Test {
protected:
    testing::TempFolder temp;
    testing::RecordingWindow window;
    testing::FakeDecoder decoder;
    SearchProgress progress;
    JobFlags flags;

    JobRunnerTest() {
        window.recycler = [](const std::string& path) { return unlink(path.c_str()) == 0; };
    }

    // The file holds only a header of 32 by 32, which must agree with the size given to the
    // decoder; the pixels come from the decoder's entry for this path.
    void picture(const std::string& relative) {
        const std::string path = temp.writeFile(relative, testing::headerOnlyJpeg(32, 32));
        decoder.setPicture(path, 32, 32, flatPicture({ 1, 2, 3 }));
    }

    std::unique_ptr<JobRequest> search(InsidePolicy insideA, InsidePolicy insideB,
                                       BetweenPolicy between) {
        return std::make_unique<JobRequest>(
            JobRequest { makeSearchRequest({ insideA, insideB, between }, Tolerance::Within32,
                                           decoder, window, window),
                         &flags, &window, &progress });
    }

    // The job works on members of the fixture, so the wait also keeps them alive until it has
    // finished.
    void run(std::unique_ptr<JobRequest> request) {
        ASSERT_EQ(startJob(std::move(request)), JobStart::Started);
        waitUntilIdle(flags);
    }

    void setUpLists() {
        picture("A/a1.jpg");
        picture("A/a2.jpg");
        picture("B/b1.jpg");
        window.rowTable[ListId::A] = { { temp.file("A"), true } };
        window.rowTable[ListId::B] = { { temp.file("B"), true } };
    }
};

TEST_F(JobRunnerTest, OnlyTheCrossPolicyBuildsBothCataloguesThenComparesAcross) {
    setUpLists();
    run(search(InsidePolicy::None, InsidePolicy::None, BetweenPolicy::DeleteB));
    EXPECT_EQ(window.resultLine(ResultLine::PassA),
              "１．ロード=2 カウント=0 ヒットテスト=0 削除=0 失敗=0");
    EXPECT_EQ(window.resultLine(ResultLine::PassB),
              "２．ロード=1 カウント=0 ヒットテスト=0 削除=0 失敗=0");
    // Two pictures of A against one of B make 2 × 1 = 2 comparisons. Both match, but B/b1.jpg can
    // go only once, hence one deletion.
    EXPECT_EQ(window.resultLine(ResultLine::CrossPass),
              "３．ロード=3 カウント=2 ヒットテスト=2 削除=1 失敗=0");
    EXPECT_EQ(window.texts("status").back(), "");
    EXPECT_EQ(window.texts("thread"), (std::vector<std::string> { "thread=1", "thread=0" }));
    EXPECT_FALSE(flags.busy);
    EXPECT_EQ(flags.threadCount, 0);
    EXPECT_EQ(progress.passNumber, 3);
}

TEST_F(JobRunnerTest, OnlyThePolicyOfBLeavesTheOtherResultLinesEmpty) {
    setUpLists();
    run(search(InsidePolicy::None, InsidePolicy::DeleteOlder, BetweenPolicy::None));
    EXPECT_EQ(window.resultLine(ResultLine::PassA), "");
    EXPECT_EQ(window.resultLine(ResultLine::CrossPass), "");
    EXPECT_FALSE(window.resultLine(ResultLine::PassB).empty());
    // List A is never read.
    EXPECT_EQ(window.texts("rows").size(), 1u);
}

TEST_F(JobRunnerTest, StopDuringPassOneEndsTheJobAfterIt) {
    setUpLists();
    // Stop is raised in the middle of a deletion, which still completes: pass one reports it, and
    // the later passes write no result line.
    window.recycler = [this](const std::string& path) {
        flags.stop = true;
        return unlink(path.c_str()) == 0;
    };
    run(search(InsidePolicy::DeleteOlder, InsidePolicy::DeleteOlder, BetweenPolicy::DeleteB));
    EXPECT_TRUE(window.resultLine(ResultLine::PassA).ends_with("削除=1 失敗=0"));
    EXPECT_EQ(window.resultLine(ResultLine::PassB), "");
    EXPECT_EQ(window.resultLine(ResultLine::CrossPass), "");
    EXPECT_EQ(window.texts("status").back(), "");
    EXPECT_EQ(window.texts("thread").back(), "thread=0");
}

TEST_F(JobRunnerTest, StartRefusesWhileBusyAndClearsAnEarlierStop) {
    setUpLists();
    flags.stop = true; // Stop pressed while idle is forgotten at the next start.
    // Busy is set by hand, so the refusal can be tested without a second job running.
    flags.busy = true;
    EXPECT_EQ(startJob(search(InsidePolicy::DeleteOlder, InsidePolicy::None, BetweenPolicy::None)),
              JobStart::Refused);
    EXPECT_TRUE(window.calls().empty());
    flags.busy = false;
    run(search(InsidePolicy::DeleteOlder, InsidePolicy::None, BetweenPolicy::None));
    EXPECT_FALSE(flags.stop);
    EXPECT_TRUE(window.resultLine(ResultLine::PassA).ends_with("削除=1 失敗=0"));
}

} // namespace
} // namespace varnock
