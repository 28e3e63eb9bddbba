#include "child_process.h"
#include "jobs/job_runner.h"
#include "jobs/maintenance_jobs.h"
#include "jpeg_writer.h"
#include "path_limit.h"
#include "platform/file_system.h"
#include "platform/image_decoder.h"
#include "platform/trash.h"
#include "recording_window.h"
#include "scoped_mount.h"
#include "temp_folder.h"
#include "trash_info.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

// What a user meets on a real disk: folders and files that cannot be read, files that change under
// the search, hostile files named like pictures, link loops and deep trees, awkward names, a trash
// that refuses, and Stop pressed at any moment. Real JPEG files and the real decoder throughout.

namespace varnock {
namespace {

using testing::TempFolder;

constexpr int WIDTH = 48;
constexpr int HEIGHT = 32;
// Long enough for any job here; only a job that never ends reaches it.
constexpr auto JOB_DEADLINE = std::chrono::seconds(120);

std::string picture(int seed) {
    return testing::encodeJpeg(WIDTH, HEIGHT, testing::patternPicture(seed));
}

using testing::entryNames;
using testing::readWholeFile;
using testing::ScopedMount;

// Compared here rather than in an assertion, which would print two whole files.
bool holdsPicture(const std::string& path, int seed) {
    return readWholeFile(path) == picture(seed);
}

bool exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

void setTime(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::int64_t lastWriteSeconds(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mtim.tv_sec;
}

// The counters of a pass's final line.
struct FinalLine {
    int loaded { -1 };
    int compared { -1 };
    int hits { -1 };
    int deleted { -1 };
    int failed { -1 };
    bool operator==(const FinalLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FinalLine& line) {
    return out << "loaded=" << line.loaded << " compared=" << line.compared << " hits=" << line.hits
               << " deleted=" << line.deleted << " failed=" << line.failed;
}

std::optional<FinalLine> parseFinalLine(const std::string& text) {
    const auto start = text.find("ロード=");
    if (start == std::string::npos)
        return std::nullopt;
    FinalLine line;
    char rest = 0;
    const int fields =
        std::sscanf(text.c_str() + start, "ロード=%d カウント=%d ヒットテスト=%d 削除=%d 失敗=%d%c",
                    &line.loaded, &line.compared, &line.hits, &line.deleted, &line.failed, &rest);
    if (fields != 5)
        return std::nullopt;
    return line;
}

// A window whose recycling really removes the file, so that the disk shows what the job did.
bool unlinkRecycler(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return rmdir(path.c_str()) == 0;
    return unlink(path.c_str()) == 0;
}

// Everything one job needs, fresh for each run.
struct JobHarness {
    TempFolder temp;
    testing::RecordingWindow window;
    JpegDecoder decoder;
    SystemFileTimes times;
    SearchProgress progress;
    JobFlags flags;

    JobHarness() { window.recycler = unlinkRecycler; }

    // A real JPEG of the given picture with the given last-write time (seconds).
    std::string photo(const std::string& relative, int seed, std::int64_t time) {
        const std::string path = temp.writeFile(relative, picture(seed));
        setTime(path, time);
        return path;
    }

    void tick(ListId list, const std::string& folder) {
        window.rowTable[list].push_back({ folder, true });
    }

    // Runs a job on its own thread, as the window does, and waits for it to end.
    void run(std::unique_ptr<JobRequest> request) {
        request->flags = &flags;
        request->events = &window;
        request->progress = &progress;
        ASSERT_EQ(startJob(std::move(request)), JobStart::Started);
        const auto deadline = std::chrono::steady_clock::now() + JOB_DEADLINE;
        while (flags.busy) {
            if (std::chrono::steady_clock::now() > deadline) {
                // The job thread cannot be cancelled; a hang must not pass for a slow test.
                std::fprintf(stderr, "The job did not end.\n");
                std::abort();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void search(InsidePolicy insideA, InsidePolicy insideB = InsidePolicy::None,
                BetweenPolicy between = BetweenPolicy::None) {
        run(std::make_unique<JobRequest>(JobRequest { makeSearchRequest(
            { insideA, insideB, between }, Tolerance::Within32, decoder, window, window) }));
    }

    void maintain(MaintenanceKind kind, const std::string& folder) {
        run(std::make_unique<JobRequest>(
            JobRequest { maintenanceWork(kind, folder, ListId::A, { &window, &times }) }));
    }

    FinalLine finalLine(ResultLine line) const {
        return parseFinalLine(window.resultLine(line)).value_or(FinalLine {});
    }

    // Runs action when the job makes a call of the given kind, optionally with the given text.
    void when(std::string what, std::function<void()> action, std::string text = {}) {
        window.onCall = [this, what = std::move(what), text = std::move(text),
                         action = std::move(action)](std::size_t number) {
            const auto call = window.calls()[number - 1];
            if (call.what == what && (text.empty() || call.text == text))
                action();
        };
    }
};

class FaultTest : public ::testing::Test {
protected:
    JobHarness job;
    TempFolder& temp = job.temp;
};

// ---------------------------------------------------------------------------------------------
// Folders and files that cannot be read.

enum class Locked { Folder, File };
enum class LockMoment { BeforeScan, BeforeComparison };

struct LockCase {
    const char* name;
    Locked what;
    LockMoment moment;
};

class UnreadableEntry : public ::testing::WithParamInterface<LockCase>, public FaultTest {};

// Root reads everything whatever the permissions, so the job runs in a child process as nobody
// when the tests run as root; otherwise in a child as the same user, so that both take one road.
TEST_P(UnreadableEntry, IsPassedOverAndNothingOfItIsDeleted) {
    const LockCase& lockCase = GetParam();
    const std::string folder = temp.makeFolder("A");
    const std::string kept = job.photo("A/a.jpg", 1, 1000);
    const std::string newer = job.photo("A/b.jpg", 1, 2000);
    // The locked copy is the newest, so it would go first if it were ever compared.
    const std::string locked = lockCase.what == Locked::Folder
                                   ? job.photo("A/locked/c.jpg", 1, 3000)
                                   : job.photo("A/c.jpg", 1, 3000);
    const std::string lockedEntry =
        lockCase.what == Locked::Folder ? temp.file("A/locked") : locked;
    job.tick(ListId::A, folder);

    const auto account =
        geteuid() == 0 ? testing::ChildAccount::Nobody : testing::ChildAccount::Inherited;
    if (account == testing::ChildAccount::Nobody) {
        ASSERT_TRUE(testing::giveTreeToNobody(temp.path()));
    }
    const auto lock = [&] { ASSERT_EQ(chmod(lockedEntry.c_str(), 0), 0); };
    if (lockCase.moment == LockMoment::BeforeScan)
        lock();
    else
        job.when("status", lock, "１．カウント ");

    const auto outcome = testing::runInChild(account, [&] {
        job.search(InsidePolicy::DeleteNewer);
        std::string reported = job.window.resultLine(ResultLine::PassA);
        for (const std::string& reason : job.window.refusalReasons())
            reported += "\n" + reason;
        return reported;
    });
    chmod(lockedEntry.c_str(), 0700);
    ASSERT_TRUE(outcome);
    if (outcome->setup == testing::ChildSetup::CannotDropPrivileges)
        GTEST_SKIP() << "running as root and cannot become an unprivileged user";

    const int catalogued = lockCase.moment == LockMoment::BeforeScan ? 2 : 3;
    const auto line = parseFinalLine(outcome->output);
    ASSERT_TRUE(line) << outcome->output;
    EXPECT_EQ(line->loaded, catalogued);
    EXPECT_EQ(line->deleted, 1);
    EXPECT_EQ(line->failed, 0);
    EXPECT_TRUE(exists(kept));
    EXPECT_FALSE(exists(newer));
    EXPECT_TRUE(holdsPicture(locked, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UnreadableEntry,
    ::testing::Values(
        LockCase { "FolderBeforeScan", Locked::Folder, LockMoment::BeforeScan },
        LockCase { "FolderBeforeComparison", Locked::Folder, LockMoment::BeforeComparison },
        LockCase { "FileBeforeScan", Locked::File, LockMoment::BeforeScan },
        LockCase { "FileBeforeComparison", Locked::File, LockMoment::BeforeComparison }),
    [](const auto& info) { return std::string(info.param.name); });

// Permissions aside, a folder can simply be gone by the time the search reaches it.
TEST_F(FaultTest, AFolderRemovedBeforeItsRowIsScannedIsPassedOver) {
    job.photo("A1/a.jpg", 1, 1000);
    job.photo("A1/b.jpg", 1, 2000);
    job.photo("A2/c.jpg", 1, 3000);
    job.tick(ListId::A, temp.file("A1"));
    job.tick(ListId::A, temp.file("A2"));
    job.when(
        "status", [&] { std::filesystem::remove_all(temp.file("A2")); }, "１．ロード=2");
    job.search(InsidePolicy::DeleteNewer);
    EXPECT_EQ(job.finalLine(ResultLine::PassA), (FinalLine { 2, 1, 1, 1, 0 }));
    EXPECT_EQ(job.window.recycledPaths(), std::vector<std::string> { temp.file("A1/b.jpg") });
}

// ---------------------------------------------------------------------------------------------
// Files that change under the search.

enum class Change { Removed, ReplacedByOtherPicture, ReplacedByCopyOfItself };

struct ChangeCase {
    const char* name;
    Change change;
};

// Puts a file of the given bytes in place of path under a new identity, with the given time.
void replaceFile(const std::string& path, const std::string& bytes, std::int64_t time) {
    const std::string fresh = path + ".new";
    std::ofstream(fresh, std::ios::binary) << bytes;
    setTime(fresh, time);
    ASSERT_EQ(rename(fresh.c_str(), path.c_str()), 0);
}

void applyChange(Change change, const std::string& path, int otherSeed) {
    switch (change) {
    case Change::Removed:
        ASSERT_EQ(unlink(path.c_str()), 0);
        return;
    case Change::ReplacedByOtherPicture:
        replaceFile(path, picture(otherSeed), lastWriteSeconds(path));
        return;
    case Change::ReplacedByCopyOfItself:
        replaceFile(path, readWholeFile(path), lastWriteSeconds(path));
        return;
    }
}

class ChangedBeforeComparison : public ::testing::WithParamInterface<ChangeCase>,
                                public FaultTest {};

// Between the catalogue and the comparison b.jpg changes. Had the new b.jpg been taken for the
// catalogued one, it would match c.jpg and one of the two would go.
TEST_P(ChangedBeforeComparison, IsNotComparedAsTheFileCatalogued) {
    const std::string folder = temp.makeFolder("A");
    const std::string a = job.photo("A/a.jpg", 1, 1000);
    const std::string b = job.photo("A/b.jpg", 3, 2000);
    const std::string c = job.photo("A/c.jpg", 2, 3000);
    const std::string bBefore = readWholeFile(b);
    job.tick(ListId::A, folder);
    job.when(
        "status", [&] { applyChange(GetParam().change, b, 2); }, "１．カウント ");
    job.search(InsidePolicy::DeleteNewer);
    EXPECT_TRUE(job.window.recycledPaths().empty());
    EXPECT_EQ(job.finalLine(ResultLine::PassA).deleted, 0);
    EXPECT_TRUE(holdsPicture(a, 1));
    EXPECT_TRUE(holdsPicture(c, 2));
    if (GetParam().change == Change::ReplacedByOtherPicture) {
        EXPECT_TRUE(holdsPicture(b, 2));
    }
    if (GetParam().change == Change::ReplacedByCopyOfItself) {
        EXPECT_TRUE(readWholeFile(b) == bBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedBeforeComparison,
    ::testing::Values(ChangeCase { "Removed", Change::Removed },
                      ChangeCase { "ReplacedByOtherPicture", Change::ReplacedByOtherPicture },
                      ChangeCase { "ReplacedByCopyOfItself", Change::ReplacedByCopyOfItself }),
    [](const auto& info) { return std::string(info.param.name); });

// A change between the comparison and the deletion, made while the job shows the pair.
enum class AfterComparison {
    LoserAppended,
    LoserTouched,
    LoserReplaced,
    LoserRemoved,
    // The kept file replaced by an older file of another picture (as a move keeps its time): the
    // loser is no longer a copy of anything that stays.
    KeeperReplacedByOlderFile,
};

struct AfterComparisonCase {
    const char* name;
    AfterComparison change;
    // A pair whose file cannot be looked at any more is no deletion attempt at all.
    int counted;
};

class ChangedAfterComparison : public ::testing::WithParamInterface<AfterComparisonCase>,
                               public FaultTest {};

TEST_P(ChangedAfterComparison, IsNotDeleted) {
    const std::string folder = temp.makeFolder("A");
    const std::string keeper = job.photo("A/a.jpg", 1, 1000);
    const std::string loser = job.photo("A/b.jpg", 1, 2000);
    job.tick(ListId::A, folder);
    const auto change = [&] {
        switch (GetParam().change) {
        case AfterComparison::LoserAppended:
            std::ofstream(loser, std::ios::binary | std::ios::app) << "more";
            return;
        case AfterComparison::LoserTouched:
            setTime(loser, 2500);
            return;
        case AfterComparison::LoserReplaced:
            replaceFile(loser, picture(1), 2000);
            return;
        case AfterComparison::LoserRemoved:
            ASSERT_EQ(unlink(loser.c_str()), 0);
            return;
        case AfterComparison::KeeperReplacedByOlderFile:
            replaceFile(keeper, picture(2), 1000);
            return;
        }
    };
    job.when("pair", change);
    job.search(InsidePolicy::DeleteNewer);
    EXPECT_TRUE(job.window.recycledPaths().empty());
    const FinalLine line = job.finalLine(ResultLine::PassA);
    EXPECT_EQ(line.deleted, GetParam().counted);
    EXPECT_EQ(line.failed, GetParam().counted);
    if (GetParam().change != AfterComparison::LoserRemoved) {
        EXPECT_TRUE(exists(loser));
    }
    EXPECT_TRUE(exists(keeper));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedAfterComparison,
    ::testing::Values(AfterComparisonCase { "LoserAppended", AfterComparison::LoserAppended, 1 },
                      AfterComparisonCase { "LoserTouched", AfterComparison::LoserTouched, 1 },
                      AfterComparisonCase { "LoserReplaced", AfterComparison::LoserReplaced, 1 },
                      AfterComparisonCase { "LoserRemoved", AfterComparison::LoserRemoved, 0 },
                      AfterComparisonCase { "KeeperReplacedByOlderFile",
                                            AfterComparison::KeeperReplacedByOlderFile, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

// Between the lists no times are read; the kept file of list A is checked all the same.
TEST_F(FaultTest, AKeptFileOfTheOtherListReplacedAfterTheComparisonSavesTheLoser) {
    const std::string keeper = job.photo("A/a.jpg", 1, 1000);
    const std::string loser = job.photo("B/b.jpg", 1, 2000);
    job.tick(ListId::A, temp.file("A"));
    job.tick(ListId::B, temp.file("B"));
    job.when("pair", [&] { replaceFile(keeper, picture(2), 1000); });
    job.search(InsidePolicy::None, InsidePolicy::None, BetweenPolicy::DeleteB);
    EXPECT_TRUE(job.window.recycledPaths().empty());
    EXPECT_EQ(job.finalLine(ResultLine::CrossPass).failed, 1);
    EXPECT_TRUE(holdsPicture(loser, 1));
}

// ---------------------------------------------------------------------------------------------
// Hostile entries named like pictures.

// The frame header of a real file made to claim another size; the data stays as it was.
std::string withClaimedSize(std::string bytes, std::uint16_t width, std::uint16_t height) {
    const auto frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos)
        return bytes;
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

// A real file cut in the middle of its entropy-coded data.
std::string withTruncatedScan(const std::string& bytes) {
    const auto scan = bytes.find("\xFF\xDA");
    return bytes.substr(0, scan + (bytes.size() - scan) / 2);
}

enum class Hostile {
    ClaimsHugeSize,
    ClaimsLargeSizeWithLittleData,
    TruncatedScan,
    Zeros,
    Empty,
    Directory,
    Fifo,
    DeviceNode,
    LinkToDevice,
    DanglingLink,
};

struct HostileCase {
    const char* name;
    Hostile kind;
    int catalogued; // beside the sound pair
};

// Makes the hostile entries below folder; false when this system cannot make them.
bool makeHostile(Hostile kind, JobHarness& job, const std::string& folder) {
    const std::string base = folder + "/";
    switch (kind) {
    case Hostile::ClaimsHugeSize:
        // Two of them, so that the search has a pair to decode.
        for (const char* name : { "huge1.jpg", "huge2.jpg" })
            job.temp.writeFile("A/" + std::string(name), withClaimedSize(picture(1), 65535, 65535));
        return true;
    case Hostile::ClaimsLargeSizeWithLittleData:
        // Below the pixel limit, so the decoder sets out; its data runs out after one row.
        for (const char* name : { "large1.jpg", "large2.jpg" })
            job.temp.writeFile("A/" + std::string(name), withClaimedSize(picture(1), 12000, 12000));
        return true;
    case Hostile::TruncatedScan:
        job.temp.writeFile("A/t.jpg", withTruncatedScan(picture(1)));
        return true;
    case Hostile::Zeros:
        job.temp.writeFile("A/x.jpg", std::string(4096, '\0'));
        return true;
    case Hostile::Empty:
        job.temp.writeFile("A/empty.jpg", "");
        return true;
    case Hostile::Directory:
        job.temp.makeFolder("A/y.jpg");
        return true;
    case Hostile::Fifo:
        return mkfifo((base + "z.jpg").c_str(), 0600) == 0;
    case Hostile::DeviceNode:
        // A node of the zero device: a reader that opened it would never reach its end.
        return mknod((base + "w.jpg").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    case Hostile::LinkToDevice:
        return symlink("/dev/zero", (base + "v.jpg").c_str()) == 0;
    case Hostile::DanglingLink:
        return symlink("nowhere.jpg", (base + "u.jpg").c_str()) == 0;
    }
    return false;
}

class HostileEntry : public ::testing::WithParamInterface<HostileCase>, public FaultTest {};

TEST_P(HostileEntry, IsRefusedWithoutHarmToTheSoundPair) {
    const std::string folder = temp.makeFolder("A");
    const std::string kept = job.photo("A/a.jpg", 1, 1000);
    const std::string newer = job.photo("A/b.jpg", 1, 2000);
    if (!makeHostile(GetParam().kind, job, folder))
        GTEST_SKIP() << "this system cannot make the entry (mknod needs root)";
    const auto before = listDirectory(folder, EntryTimes::Skip);
    ASSERT_TRUE(before);
    job.tick(ListId::A, folder);
    job.search(InsidePolicy::DeleteNewer);

    const FinalLine line = job.finalLine(ResultLine::PassA);
    EXPECT_EQ(line.loaded, 2 + GetParam().catalogued);
    EXPECT_EQ(line.deleted, 1);
    EXPECT_EQ(line.failed, 0);
    EXPECT_EQ(job.window.recycledPaths(), std::vector<std::string> { newer });
    EXPECT_TRUE(exists(kept));
    // Every hostile entry is still there.
    const auto after = listDirectory(folder, EntryTimes::Skip);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size() + 1, before->size());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HostileEntry,
    ::testing::Values(HostileCase { "ClaimsHugeSize", Hostile::ClaimsHugeSize, 2 },
                      HostileCase { "ClaimsLargeSizeWithLittleData",
                                    Hostile::ClaimsLargeSizeWithLittleData, 2 },
                      HostileCase { "TruncatedScan", Hostile::TruncatedScan, 1 },
                      HostileCase { "Zeros", Hostile::Zeros, 0 },
                      HostileCase { "Empty", Hostile::Empty, 0 },
                      HostileCase { "Directory", Hostile::Directory, 0 },
                      HostileCase { "Fifo", Hostile::Fifo, 0 },
                      HostileCase { "DeviceNode", Hostile::DeviceNode, 0 },
                      HostileCase { "LinkToDevice", Hostile::LinkToDevice, 0 },
                      HostileCase { "DanglingLink", Hostile::DanglingLink, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// The folder jobs look at such entries without opening them: a folder holding one is not empty.
TEST_F(FaultTest, AFolderHoldingOnlyAFifoOrALinkIsNotEmpty) {
    const std::string root = temp.makeFolder("R");
    temp.makeFolder("R/fifo");
    ASSERT_EQ(mkfifo(temp.file("R/fifo/z.jpg").c_str(), 0600), 0);
    temp.makeFolder("R/link");
    ASSERT_EQ(symlink("nowhere", temp.file("R/link/u.jpg").c_str()), 0);
    const std::string empty = temp.makeFolder("R/empty");
    job.maintain(MaintenanceKind::DeleteEmptySubfolders, root);
    EXPECT_EQ(job.window.recycledPaths(), std::vector<std::string> { empty });
    EXPECT_TRUE(exists(temp.file("R/fifo/z.jpg")));
    EXPECT_TRUE(exists(temp.file("R/link/u.jpg")));
}

// ---------------------------------------------------------------------------------------------
// Link loops and deep trees.

// A: a.jpg, sub/b.jpg, sub/back -> A, other -> sub; C/toD -> D and D/toC -> C.
void makeLoops(JobHarness& job) {
    job.photo("A/a.jpg", 1, 1000);
    job.photo("A/sub/b.jpg", 1, 2000);
    ASSERT_EQ(symlink("..", job.temp.file("A/sub/back").c_str()), 0);
    ASSERT_EQ(symlink("sub", job.temp.file("A/other").c_str()), 0);
    job.photo("C/c.jpg", 2, 3000);
    job.photo("D/d.jpg", 2, 4000);
    ASSERT_EQ(symlink("../D", job.temp.file("C/toD").c_str()), 0);
    ASSERT_EQ(symlink("../C", job.temp.file("D/toC").c_str()), 0);
}

TEST_F(FaultTest, LinkLoopsEndAndNoFileIsItsOwnCopy) {
    makeLoops(job);
    job.tick(ListId::A, temp.file("A"));
    job.tick(ListId::A, temp.file("C"));
    job.search(InsidePolicy::DeleteNewer);
    // a, b and c once each: no link is followed, so d, outside the ticked folders, is not seen.
    const FinalLine line = job.finalLine(ResultLine::PassA);
    EXPECT_EQ(line.loaded, 3);
    EXPECT_EQ(line.deleted, 1);
    EXPECT_EQ(line.failed, 0);
    EXPECT_TRUE(exists(temp.file("A/a.jpg")));
    EXPECT_FALSE(exists(temp.file("A/sub/b.jpg")));
    EXPECT_TRUE(exists(temp.file("C/c.jpg")));
    EXPECT_TRUE(exists(temp.file("D/d.jpg")));
}

TEST_F(FaultTest, FolderJobsOverLinkLoopsEnd) {
    makeLoops(job);
    job.maintain(MaintenanceKind::FolderModifiedNewest, temp.file("C"));
    // D's newer file lies outside C: only C's own file counts.
    EXPECT_EQ(lastWriteSeconds(temp.file("C")), 3000);
    job.maintain(MaintenanceKind::DeleteEmptySubfolders, temp.file("A"));
    EXPECT_TRUE(job.window.recycledPaths().empty());
    EXPECT_TRUE(exists(temp.file("A/sub/back")));
}

// A chain of one-letter folders built and removed through descriptors, so that it may reach
// below the longest path the platform accepts. The walks are iterative; the chain shows it.
class FolderChain {
public:
    // Creates root/d/d/.../d, depth folders deep.
    FolderChain(const std::string& root, int depth) : m_root(root) {
        int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < depth && folder >= 0; ++level) {
            mkdirat(folder, "d", 0755);
            const int next = openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(folder);
            folder = next;
            m_depth = level + 1;
        }
        if (folder >= 0)
            close(folder);
    }
    ~FolderChain() { removeAll(); }
    FolderChain(const FolderChain&) = delete;
    FolderChain& operator=(const FolderChain&) = delete;

    int depth() const { return m_depth; }
    // The path of the folder at a level, 0 being the root.
    std::string path(int level) const {
        std::string path = m_root;
        for (int i = 0; i < level; ++i)
            path += "/d";
        return path;
    }
    // Writes a file into the folder at a level, however long its path.
    void writeFile(int level, const std::string& name, const std::string& bytes,
                   std::int64_t time) const {
        const int folder = openLevel(level);
        ASSERT_GE(folder, 0);
        const int file =
            openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        const timespec times[2] = { { time, 0 }, { time, 0 } };
        futimens(file, times);
        close(file);
        close(folder);
    }
    bool fileExists(int level, const std::string& name) const {
        const int folder = openLevel(level);
        struct stat status {};
        const bool found = folder >= 0 && fstatat(folder, name.c_str(), &status, 0) == 0;
        if (folder >= 0)
            close(folder);
        return found;
    }

private:
    int openLevel(int level) const {
        int folder = open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < level && folder >= 0; ++i) {
            const int next = openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(folder);
            folder = next;
        }
        return folder;
    }

    // Empties each level from the bottom up, climbing through "..".
    void removeAll() {
        int depth = 0;
        int folder = open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (folder >= 0) {
            const int next = openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next < 0)
                break;
            close(folder);
            folder = next;
            ++depth;
        }
        for (; folder >= 0 && depth > 0; --depth) {
            removeFiles(folder);
            const int parent = openat(folder, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(folder);
            folder = parent;
            if (folder >= 0)
                unlinkat(folder, "d", AT_REMOVEDIR);
        }
        if (folder >= 0)
            close(folder);
    }

    static void removeFiles(int folder) {
        const int listing = dup(folder);
        DIR* directory = fdopendir(listing);
        if (!directory) {
            close(listing);
            return;
        }
        std::vector<std::string> names;
        while (const dirent* entry = readdir(directory)) {
            if (entry->d_type != DT_DIR)
                names.emplace_back(entry->d_name);
        }
        closedir(directory);
        for (const auto& name : names)
            unlinkat(folder, name.c_str(), 0);
    }

    std::string m_root;
    int m_depth { 0 };
};

// The deepest level whose files, named like "a.jpg", still have paths the platform accepts.
int deepestUsableLevel(const std::string& root) {
    return static_cast<int>(
        (testing::LONGEST_PATH_BYTES - root.size() - std::string("/a.jpg").size()) / 2);
}

TEST_F(FaultTest, TheDeepestTreeIsSearchedAndWhatLiesBeyondThePathLimitIsLeftAlone) {
    const std::string root = temp.makeFolder("deep");
    const int usable = deepestUsableLevel(root);
    FolderChain chain(root, usable + 40);
    ASSERT_EQ(chain.depth(), usable + 40);
    ASSERT_LE(chain.path(usable).size() + 6, testing::LONGEST_PATH_BYTES);
    chain.writeFile(usable, "a.jpg", picture(1), 1000);
    chain.writeFile(usable, "b.jpg", picture(1), 2000);
    // Beyond the limit: never opened under a cut path, never deleted.
    chain.writeFile(usable + 20, "c.jpg", picture(1), 3000);
    chain.writeFile(usable + 20, "d.jpg", picture(1), 4000);
    job.tick(ListId::A, root);
    job.search(InsidePolicy::DeleteNewer);
    EXPECT_EQ(job.finalLine(ResultLine::PassA), (FinalLine { 2, 1, 1, 1, 0 }));
    EXPECT_EQ(job.window.recycledPaths(),
              std::vector<std::string> { chain.path(usable) + "/b.jpg" });
    EXPECT_TRUE(chain.fileExists(usable, "a.jpg"));
    EXPECT_TRUE(chain.fileExists(usable + 20, "c.jpg"));
    EXPECT_TRUE(chain.fileExists(usable + 20, "d.jpg"));
    // The one folder whose path would not fit is named, and the walk went on without it.
    const auto notWalked = job.window.texts("not-walked");
    ASSERT_EQ(notWalked.size(), 1u);
    EXPECT_TRUE(notWalked.front().ends_with("/d: path too long to follow")) << notWalked.front();
    EXPECT_GT(notWalked.front().size(), testing::LONGEST_PATH_BYTES);
}

TEST_F(FaultTest, TheDeepestEmptyTreeGoesToTheTrashFromTheBottomUp) {
    const std::string root = temp.makeFolder("deep");
    // As deep as the platform names folders; deeper ones could not be handed to the trash.
    const int depth = static_cast<int>((testing::LONGEST_PATH_BYTES - root.size()) / 2);
    FolderChain chain(root, depth);
    ASSERT_EQ(chain.depth(), depth);
    job.maintain(MaintenanceKind::DeleteEmptySubfolders, root);
    const auto recycled = job.window.recycledPaths();
    ASSERT_EQ(recycled.size(), static_cast<std::size_t>(depth));
    EXPECT_EQ(recycled.front(), chain.path(depth));
    EXPECT_EQ(recycled.back(), chain.path(1));
    EXPECT_TRUE(isDirectoryEmpty(root));
}

TEST_F(FaultTest, TheDeepestTreeTakesTheNewestTimeAtEveryLevel) {
    const std::string root = temp.makeFolder("deep");
    const int usable = deepestUsableLevel(root);
    FolderChain chain(root, usable);
    chain.writeFile(usable, "a.jpg", "bytes", 5000);
    job.maintain(MaintenanceKind::FolderModifiedNewest, root);
    EXPECT_EQ(job.window.stamps().size(), static_cast<std::size_t>(usable) + 1);
    EXPECT_EQ(lastWriteSeconds(root), 5000);
    EXPECT_EQ(lastWriteSeconds(chain.path(usable / 2)), 5000);
}

// ---------------------------------------------------------------------------------------------
// Awkward names.

TEST_F(FaultTest, NamesThatAreNotUtf8OrHoldNewlinesArePassedOnByteForByte) {
    const std::string folder = temp.makeFolder("A");
    job.photo("A/\xff\xfe.jpg", 1, 1000);
    const std::string latin1 = job.photo("A/\xe9t\xe9\n2.jpg", 1, 2000);
    job.photo("A/line\nbreak.jpg", 2, 1000);
    const std::string newline = job.photo("A/line\nbreak copy.jpg", 2, 2000);
    job.tick(ListId::A, folder);
    job.search(InsidePolicy::DeleteNewer);
    EXPECT_EQ(job.finalLine(ResultLine::PassA).deleted, 2);
    const auto recycled = job.window.recycledPaths();
    EXPECT_EQ(std::set<std::string>(recycled.begin(), recycled.end()),
              (std::set<std::string> { latin1, newline }));
}

// Writes a file through a descriptor of its folder, where its whole path would be too long to
// name; returns false when that fails.
bool writeFileAt(const std::string& folder, const std::string& name, const std::string& bytes) {
    const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return false;
    const int file = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    close(directory);
    if (file < 0)
        return false;
    const bool written =
        write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(file);
    return written;
}

// A folder path long enough that file names of about 150 bytes reach the path limit.
std::string longFolder(const TempFolder& temp) {
    const std::string segment(200, 's');
    std::string relative = "A";
    while (temp.file(relative).size() + 1 + segment.size() + 200 < testing::LONGEST_PATH_BYTES)
        relative += "/" + segment;
    return temp.makeFolder(relative);
}

// Beside a file whose path is one byte too long lies the file its path cut to the limit would
// name, a copy of a catalogued file: the cut path must never be opened, compared or deleted.
TEST_F(FaultTest, APathOneByteTooLongIsSkippedNeverCut) {
    const std::string folder = longFolder(temp);
    const std::size_t nameBytes = testing::LONGEST_PATH_BYTES - folder.size() - 1;
    const std::string atLimit = folder + "/" + std::string(nameBytes - 4, 'm') + ".jpg";
    ASSERT_EQ(atLimit.size(), testing::LONGEST_PATH_BYTES);
    std::ofstream(atLimit, std::ios::binary) << picture(1);
    setTime(atLimit, 1000);
    const std::string stem(nameBytes - 3, 'n');
    // folder/nnn…n.jpg is one byte too long; cut to the limit it reads folder/nnn…n.jp.
    const std::string cutPath = folder + "/" + stem + ".jp";
    ASSERT_EQ(cutPath.size(), testing::LONGEST_PATH_BYTES);
    std::ofstream(cutPath, std::ios::binary) << picture(1);
    setTime(cutPath, 3000);
    ASSERT_TRUE(writeFileAt(folder, stem + ".jpg", picture(1)));
    const std::string newer = folder + "/b.jpg";
    std::ofstream(newer, std::ios::binary) << picture(1);
    setTime(newer, 2000);
    job.tick(ListId::A, temp.file("A"));
    job.search(InsidePolicy::DeleteNewer);
    EXPECT_EQ(job.finalLine(ResultLine::PassA).loaded, 2);
    EXPECT_EQ(job.window.recycledPaths(), std::vector<std::string> { newer });
    EXPECT_TRUE(exists(atLimit));
    EXPECT_TRUE(holdsPicture(cutPath, 1));
    EXPECT_EQ(entryNames(folder).size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// The desktop trash, end to end.

// Runs a search in a child process whose GIO keeps its home trash where trashHome says, with the
// real desktop trash behind the window; returns pass 1's final line.
// afterMove, when given, runs after each move the trash reports done.
std::optional<std::string> searchWithDesktopTrash(JobHarness& job,
                                                  const testing::TrashHome& trashHome,
                                                  const std::function<void()>& afterMove = {},
                                                  std::string* reasons = nullptr) {
    const auto outcome = testing::runInChild(testing::ChildAccount::Inherited, [&] {
        testing::useTrashHome(trashHome);
        DesktopTrash trash;
        job.window.recycler = [&](const std::string& path) {
            const bool moved = trash.moveToTrash(path).moved;
            if (moved && afterMove)
                afterMove();
            return moved;
        };
        job.search(InsidePolicy::DeleteNewer);
        std::string reported = job.window.resultLine(ResultLine::PassA) + '\0';
        for (const std::string& reason : job.window.refusalReasons())
            reported += reason + "\n";
        return reported;
    });
    if (!outcome)
        return std::nullopt;
    const auto end = outcome->output.find('\0');
    if (reasons)
        *reasons = outcome->output.substr(end + 1);
    return outcome->output.substr(0, end);
}

TEST_F(FaultTest, TrashedCopiesCanBeRestoredToTheirOriginalPaths) {
    const testing::TrashHome trashHome { temp.makeFolder("home"), temp.file("home/.local/share") };
    const std::string folder = temp.makeFolder("photos");
    std::vector<std::string> losers;
    int seed = 1;
    for (const std::string name : { "plain", "写真 100%", "\xff\xfe", "line\nbreak", "a%20b" }) {
        job.photo("photos/" + name + ".jpg", seed, 1000);
        losers.push_back(job.photo("photos/" + name + " copy.jpg", seed, 2000));
        ++seed;
    }
    job.tick(ListId::A, folder);
    const auto result = searchWithDesktopTrash(job, trashHome);
    ASSERT_TRUE(result);
    EXPECT_EQ(parseFinalLine(*result).value_or(FinalLine {}).deleted, 5) << *result;
    EXPECT_EQ(parseFinalLine(*result).value_or(FinalLine {}).failed, 0) << *result;

    // Restore each as a desktop does: Path= decoded is where the file goes back to.
    const std::string trash = trashHome.dataHome + "/Trash";
    std::set<std::string> restored;
    for (const std::string& name : entryNames(trash + "/files")) {
        const auto info = testing::readTrashInfo(trash + "/info/" + name + ".trashinfo");
        ASSERT_EQ(info.count("Path"), 1u) << name;
        const auto original = testing::percentDecode(info.at("Path"));
        ASSERT_TRUE(original) << info.at("Path");
        ASSERT_FALSE(exists(*original)) << *original;
        ASSERT_EQ(rename((trash + "/files/" + name).c_str(), original->c_str()), 0) << *original;
        restored.insert(*original);
    }
    EXPECT_EQ(restored, std::set<std::string>(losers.begin(), losers.end()));
    seed = 1;
    for (const std::string& loser : losers)
        EXPECT_TRUE(holdsPicture(loser, seed++)) << loser;
}

// A stand-in for a kept file that was the moved one seen through another mount: it goes with the
// move, or another file takes its name. The moved file must come back from the trash, the pair
// count as failed, and the reason say what became of the kept file.
TEST_F(FaultTest, AKeptFileGoneOrReplacedAfterTheMovePutsTheMovedFileBack) {
    for (const bool replaced : { false, true }) {
        SCOPED_TRACE(replaced ? "replaced" : "gone");
        JobHarness run;
        const testing::TrashHome trashHome { run.temp.makeFolder("home"),
                                             run.temp.file("home/.local/share") };
        const std::string kept = run.photo("photos/a.jpg", 1, 1000);
        const std::string loser = run.photo("photos/b c%.jpg", 1, 2000);
        const std::string gone = run.temp.makeFolder("gone");
        run.tick(ListId::A, run.temp.file("photos"));
        std::string reasons;
        const auto result = searchWithDesktopTrash(
            run, trashHome,
            [&] {
                rename(kept.c_str(), (gone + "/a.jpg").c_str());
                if (replaced)
                    run.temp.writeFile("photos/a.jpg", picture(2));
            },
            &reasons);
        ASSERT_TRUE(result);
        const auto line = parseFinalLine(*result);
        ASSERT_TRUE(line) << *result;
        EXPECT_EQ(line->deleted, 1);
        EXPECT_EQ(line->failed, 1);
        EXPECT_NE(reasons.find("the file it copies, " + kept +
                               (replaced ? ", was replaced by another file after the move"
                                         : ", could not be opened after the move")),
                  std::string::npos)
            << reasons;
        EXPECT_EQ(exists(kept), replaced);
        EXPECT_TRUE(holdsPicture(loser, 1));
        EXPECT_EQ(lastWriteSeconds(loser), 2000);
        EXPECT_TRUE(entryNames(trashHome.dataHome + "/Trash/files").empty());
        EXPECT_TRUE(entryNames(trashHome.dataHome + "/Trash/info").empty());
    }
}

// A read-only overlay shows the files of A with identities of its own, and keeps answering for
// one moved away from below it: the pair is one file, and its only copy must not stay in the trash.
TEST_F(FaultTest, AnOverlayViewOfTheOtherListNeverLosesTheOnlyCopy) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting an overlay needs root";
    const testing::TrashHome trashHome { temp.makeFolder("home"), temp.file("home/.local/share") };
    const std::string only = job.photo("A/only.jpg", 1, 1000);
    const std::string options = "lowerdir=" + temp.file("A") + ":" + temp.makeFolder("empty");
    const ScopedMount view("overlay", temp.makeFolder("view"), "overlay", MS_RDONLY,
                           options.c_str());
    if (!view.mounted())
        GTEST_SKIP() << "cannot mount an overlay here";
    ASSERT_NE(statPath(only)->identity, statPath(temp.file("view/only.jpg"))->identity);
    job.tick(ListId::A, temp.file("A"));
    job.tick(ListId::B, temp.file("view"));
    const auto outcome = testing::runInChild(testing::ChildAccount::Inherited, [&] {
        testing::useTrashHome(trashHome);
        DesktopTrash trash;
        job.window.recycler = [&](const std::string& path) {
            return trash.moveToTrash(path).moved;
        };
        job.search(InsidePolicy::None, InsidePolicy::None, BetweenPolicy::DeleteA);
        return job.window.resultLine(ResultLine::CrossPass);
    });
    ASSERT_TRUE(outcome);
    const auto line = parseFinalLine(outcome->output);
    ASSERT_TRUE(line) << outcome->output;
    EXPECT_EQ(line->deleted, 1);
    EXPECT_EQ(line->failed, 1);
    EXPECT_TRUE(holdsPicture(only, 1));
    EXPECT_TRUE(entryNames(trashHome.dataHome + "/Trash/files").empty());
}

// A bindfs view V of the folder B, listed beside it: the pair is one file. The check after the
// move must not take the view's cached answer for the kept file still being there.
struct BindfsCase {
    const char* name;
    std::vector<std::pair<ListId, const char*>> rows; // "B" or "V", in row order
    SearchPolicies policies;
};

void PrintTo(const BindfsCase& bindfsCase, std::ostream* out) {
    *out << bindfsCase.name;
}

class BindfsView : public ::testing::WithParamInterface<BindfsCase>, public FaultTest {};

TEST_P(BindfsView, NeverLosesTheOnlyCopy) {
    const testing::TrashHome trashHome { temp.makeFolder("home"), temp.file("home/.local/share") };
    const std::string only = job.photo("B/only.jpg", 1, 1000);
    const testing::BindfsMount view(temp.file("B"), temp.makeFolder("V"));
    if (!view.mounted())
        GTEST_SKIP() << "bindfs cannot mount here (FUSE missing or not allowed)";
    for (const auto& [list, folder] : GetParam().rows)
        job.tick(list, temp.file(folder));
    const SearchPolicies policies = GetParam().policies;
    const auto outcome = testing::runInChild(testing::ChildAccount::Inherited, [&] {
        testing::useTrashHome(trashHome);
        DesktopTrash trash;
        job.window.recycler = [&](const std::string& path) {
            return trash.moveToTrash(path).moved;
        };
        job.search(policies.insideA, policies.insideB, policies.between);
        return job.window.resultLine(
            policies.between == BetweenPolicy::None ? ResultLine::PassA : ResultLine::CrossPass);
    });
    ASSERT_TRUE(outcome);
    const auto line = parseFinalLine(outcome->output);
    ASSERT_TRUE(line) << outcome->output;
    EXPECT_EQ(line->deleted, 1);
    EXPECT_EQ(line->failed, 1);
    EXPECT_TRUE(holdsPicture(only, 1));
    EXPECT_TRUE(entryNames(trashHome.dataHome + "/Trash/files").empty());
    const std::string topTrash = temp.file("B/.Trash-" + std::to_string(getuid()) + "/files");
    EXPECT_TRUE(entryNames(topTrash).empty());
}

const BindfsCase BINDFS_CASES[] = {
    { "SameListViewSecond",
      { { ListId::A, "B" }, { ListId::A, "V" } },
      { InsidePolicy::DeleteOlder, InsidePolicy::None, BetweenPolicy::None } },
    { "SameListViewFirst",
      { { ListId::A, "V" }, { ListId::A, "B" } },
      { InsidePolicy::DeleteOlder, InsidePolicy::None, BetweenPolicy::None } },
    { "OtherListViewKept",
      { { ListId::A, "B" }, { ListId::B, "V" } },
      { InsidePolicy::None, InsidePolicy::None, BetweenPolicy::DeleteA } },
    { "OtherListViewMoved",
      { { ListId::A, "B" }, { ListId::B, "V" } },
      { InsidePolicy::None, InsidePolicy::None, BetweenPolicy::DeleteB } },
    { "OtherListViewFirstKept",
      { { ListId::A, "V" }, { ListId::B, "B" } },
      { InsidePolicy::None, InsidePolicy::None, BetweenPolicy::DeleteB } },
    { "OtherListViewFirstMoved",
      { { ListId::A, "V" }, { ListId::B, "B" } },
      { InsidePolicy::None, InsidePolicy::None, BetweenPolicy::DeleteA } },
};

INSTANTIATE_TEST_SUITE_P(Lists, BindfsView, ::testing::ValuesIn(BINDFS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

void expectRefusedAndKept(const std::optional<std::string>& result, const std::string& kept,
                          const std::string& loser, const std::string& trash) {
    ASSERT_TRUE(result);
    const auto line = parseFinalLine(*result);
    ASSERT_TRUE(line) << *result;
    EXPECT_EQ(line->deleted, 1);
    EXPECT_EQ(line->failed, 1);
    EXPECT_TRUE(holdsPicture(kept, 1));
    EXPECT_TRUE(holdsPicture(loser, 1));
    EXPECT_TRUE(entryNames(trash + "/files").empty());
    EXPECT_TRUE(entryNames(trash + "/info").empty());
}

// Root writes into any folder whatever its permissions, but not into a read-only mount.
TEST_F(FaultTest, AReadOnlyTrashCountsAsFailedAndTheFileStays) {
    const testing::TrashHome trashHome { temp.makeFolder("home"), temp.file("home/.local/share") };
    const std::string trash = trashHome.dataHome + "/Trash";
    temp.makeFolder("home/.local/share/Trash/files");
    temp.makeFolder("home/.local/share/Trash/info");
    std::optional<ScopedMount> readOnly;
    if (geteuid() == 0) {
        readOnly.emplace(trash, trash, nullptr, MS_BIND, nullptr);
        if (!readOnly->mounted() ||
            mount(nullptr, trash.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            GTEST_SKIP() << "cannot make a read-only mount here";
    } else {
        ASSERT_EQ(chmod((trash + "/files").c_str(), 0555), 0);
        ASSERT_EQ(chmod((trash + "/info").c_str(), 0555), 0);
    }
    const std::string kept = job.photo("photos/a.jpg", 1, 1000);
    const std::string loser = job.photo("photos/b.jpg", 1, 2000);
    job.tick(ListId::A, temp.file("photos"));
    expectRefusedAndKept(searchWithDesktopTrash(job, trashHome), kept, loser, trash);
}

// Writes until the file system is full.
void fillUp(const std::string& path) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    const std::string block(4096, 'x');
    while (write(file, block.data(), block.size()) > 0) {
    }
    close(file);
}

// GLib 2.74 ignores a failed write of the .trashinfo record: on a full disk g_file_trash reports
// success, moves the file into Trash/files and leaves an empty record behind, so that no desktop
// can put the file back where it was. The trash refuses before that can happen.
TEST_F(FaultTest, AFullDiskCountsAsFailedAndTheFileStays) {
    if (geteuid() != 0)
        GTEST_SKIP() << "simulating a full disk needs a tmpfs mount, which needs root";
    const ScopedMount disk("varnock-test", temp.makeFolder("disk"), "tmpfs", 0, "size=512k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Home, trash and photos on the one small disk, so that GIO uses the home trash there.
    const testing::TrashHome trashHome { temp.makeFolder("disk/home"),
                                         temp.file("disk/home/.local/share") };
    const std::string trash = trashHome.dataHome + "/Trash";
    temp.makeFolder("disk/home/.local/share/Trash/files");
    temp.makeFolder("disk/home/.local/share/Trash/info");
    const std::string kept = job.photo("disk/photos/a.jpg", 1, 1000);
    const std::string loser = job.photo("disk/photos/b.jpg", 1, 2000);
    fillUp(temp.file("disk/filler"));
    job.tick(ListId::A, temp.file("disk/photos"));
    expectRefusedAndKept(searchWithDesktopTrash(job, trashHome), kept, loser, trash);
}

// ---------------------------------------------------------------------------------------------
// Stop pressed at any moment.

// Stop ends the walks at their next test; the job then finishes the position it is comparing
// (here at most one more match: the pair, the recycling and its status text) and its end steps:
// the pass's date refresh and final line (three calls), the cleared status text and the thread
// count (two).
constexpr std::size_t MAX_CALLS_AFTER_STOP = 3 + 3 + 2;

// Lists A and B with copies inside each and across them, under all three policies.
void makeSearchTree(JobHarness& job) {
    job.photo("A/a1.jpg", 1, 1000);
    job.photo("A/a2.jpg", 1, 2000);
    job.photo("A/sub/a3.jpg", 1, 3000);
    job.photo("A/sub/a4.jpg", 2, 1000);
    job.photo("A/a5.jpg", 3, 1000);
    job.photo("B/b1.jpg", 1, 5000);
    job.photo("B/b2.jpg", 2, 1000);
    job.photo("B/deeper/b3.jpg", 2, 2000);
    job.photo("B/b4.jpg", 4, 1000);
    job.tick(ListId::A, job.temp.file("A"));
    job.tick(ListId::B, job.temp.file("B"));
}

void searchAll(JobHarness& job) {
    job.search(InsidePolicy::DeleteNewer, InsidePolicy::DeleteOlder, BetweenPolicy::DeleteB);
}

struct PassLines {
    ResultLine line;
    const char* prefix;
};

constexpr PassLines PASSES[] = { { ResultLine::PassA, "１．" },
                                 { ResultLine::PassB, "２．" },
                                 { ResultLine::CrossPass, "３．" } };

// True when the calls up to stopAt show that the pass had begun: its first status text, or for
// the pass between the lists its start line, the third of the job.
bool passBegun(const std::vector<testing::RecordingWindow::Call>& calls, std::size_t stopAt,
               int pass) {
    int startLines = 0;
    for (std::size_t i = 0; i < stopAt && i < calls.size(); ++i) {
        if (calls[i].what == "status" && calls[i].text.starts_with(PASSES[pass].prefix))
            return true;
        if (calls[i].what == "result" && calls[i].text.ends_with(" 開始") && ++startLines > pass)
            return true;
    }
    return false;
}

std::vector<std::string> allPhotos(const JobHarness& job) {
    std::vector<std::string> photos;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(job.temp.path())) {
        if (entry.is_regular_file())
            photos.push_back(entry.path().string());
    }
    std::sort(photos.begin(), photos.end());
    return photos;
}

// Runs the job to its end on a tree of its own and hands that run to inspectFull; then, for every
// call the whole run made, runs it again on a fresh tree with Stop pressed at that call and hands
// the stopped run to check, with the call's number and the whole run's count of calls.
void stopAtEveryCall(const std::function<void(JobHarness&)>& prepare,
                     const std::function<void(JobHarness&)>& run,
                     const std::function<void(const JobHarness&)>& inspectFull,
                     const std::function<void(JobHarness&, std::size_t, std::size_t)>& check) {
    JobHarness full;
    prepare(full);
    run(full);
    inspectFull(full);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::size_t fullCalls = full.window.calls().size();
    for (std::size_t stopAt = 1; stopAt <= fullCalls; ++stopAt) {
        SCOPED_TRACE("stop at call " + std::to_string(stopAt));
        JobHarness job;
        prepare(job);
        job.window.onCall = [&](std::size_t number) {
            if (number == stopAt)
                job.flags.stop = true;
        };
        run(job);
        check(job, stopAt, fullCalls);
    }
}

TEST(StopAtAnyMoment, SearchEndsPromptlyWithConsistentCountersAndNothingHalfDone) {
    std::vector<std::string> everyPhoto;
    std::vector<std::string> fullRecycled;
    std::string fullRoot;
    const auto inspectFull = [&](const JobHarness& full) {
        fullRecycled = full.window.recycledPaths();
        fullRoot = full.temp.path();
        ASSERT_GE(fullRecycled.size(), 4u);
    };
    const auto prepare = [&](JobHarness& job) {
        makeSearchTree(job);
        if (everyPhoto.empty())
            everyPhoto = allPhotos(job);
    };
    stopAtEveryCall(
        prepare, searchAll, inspectFull, [&](JobHarness& job, std::size_t stopAt, std::size_t) {
            const auto calls = job.window.calls();

            EXPECT_FALSE(job.flags.busy);
            EXPECT_EQ(job.flags.threadCount, 0);
            EXPECT_EQ(job.window.texts("thread").back(), "thread=0");
            EXPECT_EQ(job.window.texts("status").back(), "");
            EXPECT_LE(calls.size() - stopAt, MAX_CALLS_AFTER_STOP);

            // The job's deletions are those of the whole search, cut off at the stop.
            const auto recycled = job.window.recycled();
            ASSERT_LE(recycled.size(), fullRecycled.size());
            for (std::size_t i = 0; i < recycled.size(); ++i)
                EXPECT_EQ(recycled[i].path.substr(job.temp.path().size()),
                          fullRecycled[i].substr(fullRoot.size()));

            for (int pass = 0; pass < 3; ++pass) {
                const std::string text = job.window.resultLine(PASSES[pass].line);
                if (!passBegun(calls, stopAt, pass)) {
                    EXPECT_EQ(text, "") << "pass " << pass + 1 << " began after the stop";
                    continue;
                }
                // A pass that began always ends with its final line, counting what it did.
                ASSERT_TRUE(text.starts_with(PASSES[pass].prefix)) << text;
                const auto line = parseFinalLine(text);
                ASSERT_TRUE(line) << text;
                const auto passRecycled = std::count_if(
                    recycled.begin(), recycled.end(),
                    [&](const RecycleRequest& request) { return request.passNumber == pass + 1; });
                EXPECT_EQ(line->deleted, passRecycled) << text;
                EXPECT_EQ(line->failed, 0) << text;
            }

            // Every file is either wholly in place or gone, and each one gone has a copy in place:
            // the file it was kept for, or the one that file was in turn kept for.
            std::map<std::string, std::string> keptFor;
            for (const auto& request : recycled)
                keptFor[request.path] = request.keptPath;
            for (const auto& request : recycled) {
                std::string copy = request.keptPath;
                while (keptFor.contains(copy))
                    copy = keptFor[copy];
                EXPECT_TRUE(exists(copy)) << request.path << " kept for " << copy;
            }
            std::set<std::string> gone;
            for (const auto& request : recycled)
                gone.insert(request.path);
            for (const std::string& path : everyPhoto) {
                const std::string moved = job.temp.path() + path.substr(fullRoot.size());
                EXPECT_EQ(exists(moved), !gone.contains(moved)) << moved;
            }
        });
}

// A: e1/e2/e3 empty, f/file, g/h empty, i empty: the deletions of kind 6 in full.
void makeFolderTree(JobHarness& job) {
    job.temp.makeFolder("R/e1/e2/e3");
    job.temp.writeFile("R/f/file.txt", "kept");
    job.temp.makeFolder("R/g/h");
    job.temp.makeFolder("R/i");
    job.temp.writeFile("R/j/k/file.txt", "kept");
    job.temp.makeFolder("R/j/l");
}

TEST(StopAtAnyMoment, EmptyFolderDeletionStopsWithoutTouchingWhatIsNotEmpty) {
    std::vector<std::string> fullRecycled;
    std::string fullRoot;
    const auto inspectFull = [&](const JobHarness& full) {
        fullRecycled = full.window.recycledPaths();
        fullRoot = full.temp.path();
        ASSERT_EQ(fullRecycled.size(), 7u);
    };
    const auto run = [](JobHarness& job) {
        job.maintain(MaintenanceKind::DeleteEmptySubfolders, job.temp.file("R"));
    };
    stopAtEveryCall(makeFolderTree, run, inspectFull,
                    [&](JobHarness& job, std::size_t stopAt, std::size_t fullCalls) {
                        EXPECT_FALSE(job.flags.busy);
                        EXPECT_EQ(job.window.texts("thread").back(), "thread=0");
                        // The thread count at the start is call 1: everything after it is cut
                        // short.
                        const auto recycled = job.window.recycledPaths();
                        ASSERT_LE(recycled.size(), fullRecycled.size());
                        for (std::size_t i = 0; i < recycled.size(); ++i)
                            EXPECT_EQ(recycled[i].substr(job.temp.path().size()),
                                      fullRecycled[i].substr(fullRoot.size()));
                        // Every folder handed over was removed, so it was empty; the files all
                        // stay.
                        for (const auto& path : recycled)
                            EXPECT_FALSE(exists(path)) << path;
                        EXPECT_EQ(readWholeFile(job.temp.file("R/f/file.txt")), "kept");
                        EXPECT_EQ(readWholeFile(job.temp.file("R/j/k/file.txt")), "kept");
                        // The date update is the second call from the end.
                        const bool stoppedInTime = stopAt < fullCalls - 1;
                        EXPECT_EQ(job.window.dateUpdates().empty(), stoppedInTime);
                    });
}

// R: x/a (1000), x/y/b (3000), z/c (2000).
void makeTimeTree(JobHarness& job) {
    job.temp.writeFile("R/x/a", "a");
    setTime(job.temp.file("R/x/a"), 1000);
    job.temp.writeFile("R/x/y/b", "b");
    setTime(job.temp.file("R/x/y/b"), 3000);
    job.temp.writeFile("R/z/c", "c");
    setTime(job.temp.file("R/z/c"), 2000);
    setTime(job.temp.file("R"), 500);
}

TEST(StopAtAnyMoment, NewestTimeStampsOnlyWhatItHasSeenAndLeavesTheStartingFolder) {
    std::map<std::string, std::int64_t> fullTimes;
    const auto inspectFull = [&](const JobHarness& full) {
        for (const auto& stamp : full.window.stamps())
            fullTimes[stamp.folder.substr(full.temp.path().size())] = stamp.time.ticks;
        ASSERT_EQ(fullTimes.size(), 4u);
    };
    const auto run = [](JobHarness& job) {
        job.maintain(MaintenanceKind::FolderModifiedNewest, job.temp.file("R"));
    };
    stopAtEveryCall(
        makeTimeTree, run, inspectFull,
        [&](JobHarness& job, std::size_t stopAt, std::size_t fullCalls) {
            EXPECT_FALSE(job.flags.busy);
            // The starting folder is stamped at the third call from the end.
            const bool stoppedInTime = stopAt < fullCalls - 2;
            for (const auto& stamp : job.window.stamps()) {
                const std::string relative = stamp.folder.substr(job.temp.path().size());
                // Each stamp is made, and is no newer than what the whole walk finds there.
                EXPECT_EQ(FileTime::fromSeconds(lastWriteSeconds(stamp.folder)), stamp.time);
                EXPECT_LE(stamp.time.ticks, fullTimes[relative]) << relative;
            }
            if (stoppedInTime) {
                EXPECT_EQ(lastWriteSeconds(job.temp.file("R")), 500);
                EXPECT_TRUE(job.window.dateUpdates().empty());
            }
        });
}

} // namespace
} // namespace varnock
