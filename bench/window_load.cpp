// One search through the real main window on a large corpus: how long the window thread went
// without handling its events while the job ran, how long the job thread's blocking calls waited
// for the window, and the peak resident memory.
//
//   bench_window_load CORPUS_FOLDER
//
// The window starts as the program does with CORPUS_FOLDER on its command line (a ticked row of
// list A) and keeps its default settings; Start is pressed and the job runs to its end. The
// window's trash only counts what it is handed, so the corpus is never changed: the search is a
// dry run that decides everything a real one would. Prints key=value lines.

#include "desktop/qt/app/main_window.h"
#include "desktop/shared/control_rows.h"
#include "search/image_catalog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace varnock {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int EVENT_TIMER_INTERVAL_MS = 1;
// The gap histogram's resolution and reach; a longer gap lands in the last bin (the longest is
// kept exactly besides).
constexpr double GAP_BIN_MS = 0.01;
constexpr std::size_t GAP_BINS = 100'000;
constexpr double GAP_GOAL_MS = 100.0;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

long peakResidentKilobytes() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What the process holds now: after the job, mostly what the window keeps of it.
long residentKilobytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What one catalogued file costs in the catalogue's own per-file sequences (the key sequence
// becomes the sorted keys, so it counts once). Names of up to 15 bytes sit inside the string.
// The scan grows the first four by appending, so they end at the next power of two; the last two
// are sized once.
constexpr std::size_t APPENDED_RECORD_BYTES =
    sizeof(decltype(ImageCatalog::fileNames)::value_type) +
    sizeof(decltype(ImageCatalog::folderIndex)::value_type) +
    sizeof(decltype(ImageCatalog::fileIdentities)::value_type) +
    sizeof(decltype(ImageCatalog::keys)::value_type);
constexpr std::size_t SIZED_RECORD_BYTES = sizeof(decltype(ImageCatalog::order)::value_type) +
                                           sizeof(decltype(ImageCatalog::samples)::value_type);

std::size_t catalogueBytes(std::size_t files) {
    return APPENDED_RECORD_BYTES * std::bit_ceil(files) + SIZED_RECORD_BYTES * files;
}

// A trash that moves nothing and says it did, so the job goes on as after a real move.
class CountingTrash final : public Trash {
public:
    TrashResult moveToTrash(const std::string&) override {
        ++m_count;
        TrashResult result;
        result.moved = true;
        return result;
    }
    int count() const { return m_count; }

private:
    int m_count { 0 }; // window thread only
};

// The longest and the total time of one kind of call.
struct CallTimes {
    int count { 0 };
    double longestMs { 0 };
    double totalMs { 0 };

    void add(double milliseconds) {
        ++count;
        longestMs = std::max(longestMs, milliseconds);
        totalMs += milliseconds;
    }
};

// Stands between the job and the main window and times, on the job thread, how long each
// blocking call took from its start until the window had served it.
class TimedWindow final : public JobEvents, public FolderRows {
public:
    TimedWindow(JobEvents& events, FolderRows& rows) : m_events(events), m_rows(rows) {}

    void statusText(std::string_view text) override {
        timed("statusText", [&] { m_events.statusText(text); });
    }
    void threadText(std::string_view text) override {
        timed("threadText", [&] { m_events.threadText(text); });
    }
    void resultLine(ResultLine line, ResultText kind, std::string_view text) override {
        timed("resultLine", [&] { m_events.resultLine(line, kind, text); });
    }
    std::vector<FolderRow> rows(ListId list) override {
        std::vector<FolderRow> rows;
        timed("rows", [&] { rows = m_rows.rows(list); });
        return rows;
    }
    void folderScanned(ListId list) override {
        timed("folderScanned", [&] { m_events.folderScanned(list); });
    }
    void passFinished(const PassCounters& counters) override {
        timed("passFinished", [&] { m_events.passFinished(counters); });
    }
    void pairFound() override {
        timed("pairFound", [&] { m_events.pairFound(); });
    }
    void fileMoved(const RecycleRequest& request, const TrashedItem& item) override {
        timed("fileMoved", [&] { m_events.fileMoved(request, item); });
    }
    void fileRefused(const RecycleRequest& request, RefusedBy by,
                     std::string_view reason) override {
        timed("fileRefused", [&] { m_events.fileRefused(request, by, reason); });
    }
    void folderStamped(const FolderStamp& stamp) override {
        timed("folderStamped", [&] { m_events.folderStamped(stamp); });
    }
    void folderDatesChanged(const FolderDatesUpdate& update) override {
        timed("folderDatesChanged", [&] { m_events.folderDatesChanged(update); });
    }
    void tickedFolderDates(ListId list, const std::vector<FolderDatesUpdate>& updates) override {
        timed("tickedFolderDates", [&] { m_events.tickedFolderDates(list, updates); });
    }
    void sortError() override {
        timed("sortError", [&] { m_events.sortError(); });
    }

    // Read once the job has ended.
    const std::map<std::string, CallTimes>& times() const { return m_times; }

private:
    template <typename Call> void timed(const char* name, Call call) {
        const Clock::time_point start = Clock::now();
        call();
        const double milliseconds = millisecondsBetween(start, Clock::now());
        const std::lock_guard lock(m_mutex);
        m_times[name].add(milliseconds);
    }

    JobEvents& m_events;
    FolderRows& m_rows;
    std::mutex m_mutex;
    std::map<std::string, CallTimes> m_times;
};

// The longest single event delivery on the window thread while measuring, and the longest of the
// job's blocking calls as the window thread served them.
struct DeliveryTimes {
    double longestMs { 0 };
    QString longestWhat;
    CallTimes servedCalls;
};

class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    void startMeasuring(const QObject* window) {
        m_window = window;
        m_measuring = true;
    }
    void stopMeasuring() { m_measuring = false; }
    const DeliveryTimes& times() const { return m_times; }

    bool notify(QObject* receiver, QEvent* event) override {
        if (!m_measuring || m_depth > 0)
            return deliver(receiver, event);
        // Taken before the delivery, which may delete the receiver.
        const QEvent::Type type = event->type();
        const char* receiverClass = receiver->metaObject()->className();
        const Clock::time_point start = Clock::now();
        const bool handled = deliver(receiver, event);
        const double milliseconds = millisecondsBetween(start, Clock::now());
        if (type == QEvent::MetaCall && receiver == m_window)
            m_times.servedCalls.add(milliseconds);
        if (milliseconds > m_times.longestMs) {
            m_times.longestMs = milliseconds;
            m_times.longestWhat =
                QStringLiteral("%1 to %2")
                    .arg(QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type)),
                         QString::fromLatin1(receiverClass));
        }
        return handled;
    }

private:
    // Only the outermost delivery is timed: nested ones are part of it.
    bool deliver(QObject* receiver, QEvent* event) {
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        return handled;
    }

    const QObject* m_window { nullptr };
    bool m_measuring { false };
    int m_depth { 0 };
    DeliveryTimes m_times;
};

// Intervals between successive timeouts of a timer that fires every millisecond on the window
// thread: each one is as long as the window thread was kept from its events.
class GapRecorder {
public:
    GapRecorder() : m_bins(GAP_BINS, 0) {}

    void start() { m_last = Clock::now(); }
    void tick() {
        const Clock::time_point now = Clock::now();
        const double milliseconds = millisecondsBetween(m_last, now);
        m_last = now;
        ++m_count;
        m_longestMs = std::max(m_longestMs, milliseconds);
        if (milliseconds > GAP_GOAL_MS)
            ++m_overGoal;
        const auto bin = static_cast<std::size_t>(milliseconds / GAP_BIN_MS);
        ++m_bins[std::min(bin, GAP_BINS - 1)];
    }

    long long count() const { return m_count; }
    long long overGoal() const { return m_overGoal; }
    double longestMs() const { return m_longestMs; }
    // The upper edge of the bin that holds the given share of all gaps.
    double percentileMs(double share) const {
        const auto wanted = static_cast<long long>(share * static_cast<double>(m_count));
        long long seen = 0;
        for (std::size_t bin = 0; bin < m_bins.size(); ++bin) {
            seen += m_bins[bin];
            if (seen >= wanted)
                return static_cast<double>(bin + 1) * GAP_BIN_MS;
        }
        return m_longestMs;
    }

private:
    std::vector<std::uint32_t> m_bins; // allocated before the job, so its size does not count
    Clock::time_point m_last;
    long long m_count { 0 };
    long long m_overGoal { 0 };
    double m_longestMs { 0 };
};

QString labelText(const MainWindow& window, int id) {
    const auto* label = qobject_cast<const QLabel*>(window.control(id));
    return label ? label->text() : QString();
}

bool isChecked(const MainWindow& window, int id) {
    const auto* button = qobject_cast<const QAbstractButton*>(window.control(id));
    return button && button->isChecked();
}

// The number after "ロード=" in a result line; -1 when there is none.
long long loadedCount(const QString& resultLine) {
    static const QRegularExpression LOADED(QStringLiteral("ロード=(\\d+)"));
    const QRegularExpressionMatch match = LOADED.match(resultLine);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

int fail(const char* message) {
    std::fprintf(stderr, "bench_window_load: %s\n", message);
    return EXIT_FAILURE;
}

void printValue(const char* key, const QString& value) {
    std::printf("%s=%s\n", key, value.toUtf8().constData());
}

int run(TimedApplication& application, const std::string& corpus) {
    // The job thread may still be ending after it has cleared the busy flag.
    static JobFlags flags;
    std::unique_ptr<TimedWindow> timedWindow;
    const JobStarter timedStarter = [&timedWindow](std::unique_ptr<JobRequest> request) {
        auto& search = std::get<SearchRequest>(request->work);
        timedWindow = std::make_unique<TimedWindow>(*request->events, *search.rows);
        request->events = timedWindow.get();
        search.rows = timedWindow.get();
        return startJob(std::move(request));
    };
    auto trash = std::make_unique<CountingTrash>();
    const CountingTrash& countingTrash = *trash;
    AppState state;
    state.startFolders = { corpus };
    MainWindow window(state, flags, timedStarter, browseWithFolderDialog, std::move(trash));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return fail("the window was never shown");
    if (window.folderLists().rowCount(ListId::A) != 1 ||
        !window.folderLists().folderRow(ListId::A, 0).ticked)
        return fail("list A did not take the corpus folder as its one ticked row");
    for (const int id : { TOLERANCE_32, PASS_A_DELETE_OLDER, PASS_B_NOTHING, PASS_AB_DELETE_B }) {
        if (!isChecked(window, id))
            return fail("the window did not start with its default settings");
    }

    auto* startButton = qobject_cast<QAbstractButton*>(window.control(START_BUTTON));
    if (!startButton)
        return fail("the window has no Start button");

    GapRecorder gaps;
    QEventLoop jobLoop;
    QTimer eventTimer;
    eventTimer.setTimerType(Qt::PreciseTimer);
    eventTimer.setInterval(EVENT_TIMER_INTERVAL_MS);
    QObject::connect(&eventTimer, &QTimer::timeout, [&] {
        gaps.tick();
        if (!flags.busy)
            jobLoop.quit();
    });

    const long residentBeforeKilobytes = peakResidentKilobytes();
    application.startMeasuring(&window);
    const Clock::time_point start = Clock::now();
    eventTimer.start();
    gaps.start();
    startButton->click();
    if (!flags.busy)
        return fail("Start did not start a job");
    jobLoop.exec();
    const double wallSeconds = millisecondsBetween(start, Clock::now()) / 1000.0;
    eventTimer.stop();
    application.stopMeasuring();
    const long residentPeakKilobytes = peakResidentKilobytes();
    const long residentAfterKilobytes = residentKilobytes();

    const QString lineA = labelText(window, RESULT_LINE_A);
    printValue("corpus", QString::fromStdString(corpus));
    const long long files = loadedCount(lineA);
    std::printf("files_catalogued=%lld\n", files);
    printValue("result_line_a", lineA);
    printValue("result_line_b", labelText(window, RESULT_LINE_B));
    printValue("result_line_ab", labelText(window, RESULT_LINE_AB));
    std::printf("recycled_dry_run=%d\n", countingTrash.count());
    std::printf("wall_seconds=%.2f\n", wallSeconds);
    std::printf("event_gaps=%lld\n", gaps.count());
    std::printf("longest_gap_ms=%.1f\n", gaps.longestMs());
    std::printf("p99_gap_ms=%.2f\n", gaps.percentileMs(0.99));
    std::printf("gaps_over_%.0f_ms=%lld\n", GAP_GOAL_MS, gaps.overGoal());
    const DeliveryTimes& deliveries = application.times();
    std::printf("longest_event_ms=%.1f\n", deliveries.longestMs);
    printValue("longest_event", deliveries.longestWhat);
    std::printf("blocking_calls=%d\n", deliveries.servedCalls.count);
    std::printf("longest_call_served_ms=%.1f\n", deliveries.servedCalls.longestMs);
    std::printf("calls_served_total_ms=%.1f\n", deliveries.servedCalls.totalMs);
    if (timedWindow) {
        for (const auto& [name, times] : timedWindow->times()) {
            std::printf("call_%s=%d calls, longest %.1f ms, total %.1f ms\n", name.c_str(),
                        times.count, times.longestMs, times.totalMs);
        }
    }
    std::printf("resident_before_start_kb=%ld\n", residentBeforeKilobytes);
    std::printf("peak_resident_kb=%ld\n", residentPeakKilobytes);
    std::printf("resident_after_job_kb=%ld\n", residentAfterKilobytes);
    std::printf("catalogue_record_bytes=%zu\n", APPENDED_RECORD_BYTES + SIZED_RECORD_BYTES);
    std::printf("catalogue_bytes=%zu\n",
                catalogueBytes(files > 0 ? static_cast<std::size_t>(files) : 0));
    return EXIT_SUCCESS;
}

} // namespace

} // namespace varnock

int main(int argc, char** argv) {
    if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
        std::fputs("usage: bench_window_load CORPUS_FOLDER\n", stderr);
        return EXIT_FAILURE;
    }
    std::string corpus = std::filesystem::absolute(argv[1]).lexically_normal().string();
    while (corpus.size() > 1 && corpus.back() == '/')
        corpus.pop_back();
    // The real window, on no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    varnock::TimedApplication application(argc, argv);
    return varnock::run(application, corpus);
}
