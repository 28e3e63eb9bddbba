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
        window.recycler = [](const RecycleRequest& request) {
            return unlink(request.path.c_str()) == 0;
        };
    }

    void picture(const std::string& relative) {
        const std::string path = temp.writeFile(relative, testing::headerOnlyJpeg(32, 32));
        decoder.setPicture(path, 32, 32, flatPicture({ 1, 2, 3 }));
    }

    std::unique_ptr<JobRequest> search(int policyA, int policyB, int policyAB) {
        auto request = std::make_unique<JobRequest>();
        request->kind = JobKind::JOB_FIND_SIMILAR;
        request->policyA = policyA;
        request->policyB = policyB;
        request->policyAB = policyAB;
        request->threshold = THRESHOLD_32;
        request->flags = &flags;
        request->window = &window;
        request->decoder = &decoder;
        request->progress = &progress;
        return request;
    }

    void run(std::unique_ptr<JobRequest> request) {
        ASSERT_EQ(startJob(std::move(request)), JobStart::Started);
        waitUntilIdle(flags);
    }

    void setUpLists() {
        picture("A/a1.jpg");
        picture("A/a2.jpg");
        picture("B/b1.jpg");
        window.rows[ListId::A] = { { temp.file("A"), true } };
        window.rows[ListId::B] = { { temp.file("B"), true } };
    }
};

TEST_F(JobRunnerTest, OnlyTheCrossPolicyBuildsBothCataloguesThenComparesAcross) {
    setUpLists();
    run(search(POLICY_NONE, POLICY_NONE, POLICY_DELETE_B));
    EXPECT_EQ(window.resultLine(ResultLine::PassA),
              "１．ロード=2 カウント=0 ヒットテスト=0 削除=0 失敗=0");
    EXPECT_EQ(window.resultLine(ResultLine::PassB),
              "２．ロード=1 カウント=0 ヒットテスト=0 削除=0 失敗=0");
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
    run(search(POLICY_NONE, POLICY_DELETE_OLDER, POLICY_NONE));
    EXPECT_EQ(window.resultLine(ResultLine::PassA), "");
    EXPECT_EQ(window.resultLine(ResultLine::CrossPass), "");
    EXPECT_FALSE(window.resultLine(ResultLine::PassB).empty());
    // List A is never read.
    EXPECT_EQ(window.texts("row-count").size(), 1u);
}

TEST_F(JobRunnerTest, StopDuringPassOneEndsTheJobAfterIt) {
    setUpLists();
    window.recycler = [this](const RecycleRequest& request) {
        flags.stop = true;
        return unlink(request.path.c_str()) == 0;
    };
    run(search(POLICY_DELETE_OLDER, POLICY_DELETE_OLDER, POLICY_DELETE_B));
    EXPECT_TRUE(window.resultLine(ResultLine::PassA).ends_with("削除=1 失敗=0"));
    EXPECT_EQ(window.resultLine(ResultLine::PassB), "");
    EXPECT_EQ(window.resultLine(ResultLine::CrossPass), "");
    EXPECT_EQ(window.texts("status").back(), "");
    EXPECT_EQ(window.texts("thread").back(), "thread=0");
}

TEST_F(JobRunnerTest, StartRefusesWhileBusyAndClearsAnEarlierStop) {
    setUpLists();
    flags.stop = true; // Stop pressed while idle is forgotten at the next start.
    flags.busy = true;
    EXPECT_EQ(startJob(search(POLICY_DELETE_OLDER, POLICY_NONE, POLICY_NONE)), JobStart::Refused);
    EXPECT_TRUE(window.calls().empty());
    flags.busy = false;
    run(search(POLICY_DELETE_OLDER, POLICY_NONE, POLICY_NONE));
    EXPECT_FALSE(flags.stop);
    EXPECT_TRUE(window.resultLine(ResultLine::PassA).ends_with("削除=1 失敗=0"));
}

TEST_F(JobRunnerTest, UnknownKindRunsOnlyTheCounterSteps) {
    auto request = search(POLICY_NONE, POLICY_NONE, POLICY_NONE);
    request->kind = static_cast<JobKind>(42);
    run(std::move(request));
    EXPECT_EQ(window.texts("thread"), (std::vector<std::string> { "thread=1", "thread=0" }));
    EXPECT_EQ(window.calls().size(), 2u);
}

} // namespace
} // namespace varnock
