// Runs a real scan of a folder through the application state with the main window shown on
// the offscreen platform, and reports how the window kept up: the longest time between two
// turns of its event loop, how many turns took longer than a frame (16 ms), and how often the
// progress was shown. The page shown is one with the scan prompt, so the scanning ring turns
// and the toolbar's progress line updates as they do for a user. The folder is scanned twice:
// the second result replaces the first tree, whose release is part of the second scan. Then a
// duplicate search runs over the result, timed the same way. The longest single event names
// what held the loop. A section may be given, so that the page it shows takes the results.
//
// Usage: dorvale_shell_scan_bench <folder> [section]   (section as "initialSection" names it,
// "overview" by default)
// Build a folder with dorvale_scan_tree; run the release build.

#include "LoopWatch.hpp"
#include "app/AppState.hpp"
#include "shell/RootView.hpp"
#include "shell/SystemServices.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/ScanningRing.hpp"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

using namespace dorvale;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Figures {
    double seconds = 0;
    std::int64_t files = 0;
    bench::LoopGaps gaps;
    // How long the call that starts the work held the GUI thread.
    double startMs = 0;
    // The event that held the GUI thread longest, and the one that took the most processor
    // time.
    bench::TimedApplication::Hold longestEvent;
    bench::TimedApplication::Hold busiestEvent;
    int reports = 0;
    int linePaints = 0;
    int ringTextChanges = 0;
};

// Runs the loop until `done` turns true, then one more tenth of a second so that publishing
// the result counts too.
void runUntil(QObject& context, AppState* sender, auto signal, std::function<bool()> done) {
    QEventLoop loop;
    QObject::connect(sender, signal, &context, [&] {
        if (done()) {
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
        }
    });
    loop.exec();
}

bench::TimedApplication& application() {
    return *static_cast<bench::TimedApplication*>(QCoreApplication::instance());
}

// One scan from start to result.
Figures scanOnce(AppState& state, RootView& root, const std::string& folder) {
    Figures figures;
    PaintCounter line(root.findChild<ElidedLabel*>(QStringLiteral("progressLine")));
    QObject context;
    QObject::connect(&state, &AppState::progressChanged, &context, [&] { ++figures.reports; });
    QString lastRingText;
    auto* ring = root.findChild<ScanningRing*>();
    bench::LoopWatch watch([&state] { return state.isScanning(); });
    watch.onTurn = [&] {
        if (ring != nullptr && ring->progressText() != lastRingText) {
            lastRingText = ring->progressText();
            ++figures.ringTextChanges;
        }
    };
    application().reset();
    watch.start();
    state.startScan(ScanTarget::folder(folder));
    runUntil(context, &state, &AppState::isScanningChanged,
             [&state] { return !state.isScanning(); });
    watch.stop();
    figures.gaps = watch.gaps();
    figures.longestEvent = application().longest();
    figures.busiestEvent = application().busiest();
    figures.seconds = watch.seconds();
    figures.files = state.scan() ? state.scan()->totalFiles : 0;
    figures.linePaints = line.paints;
    return figures;
}

// One duplicate search over the current scan, from its start on the GUI thread to its result.
Figures searchOnce(AppState& state) {
    Figures figures;
    QObject context;
    QObject::connect(&state, &AppState::duplicatesProgressChanged, &context,
                     [&] { ++figures.reports; });
    const auto searching = [&state] {
        return state.duplicatesProgress().has_value();
    };
    bench::LoopWatch watch(searching);
    application().reset();
    watch.start();
    QElapsedTimer start;
    start.start();
    state.findDuplicates();
    figures.startMs = static_cast<double>(start.nsecsElapsed()) / 1e6;
    runUntil(context, &state, &AppState::duplicatesProgressChanged, [&] { return !searching(); });
    watch.stop();
    figures.gaps = watch.gaps();
    figures.longestEvent = application().longest();
    figures.busiestEvent = application().busiest();
    figures.seconds = watch.seconds();
    figures.files = state.scan() ? state.scan()->totalFiles : 0;
    return figures;
}

void print(const char* name, const Figures& f) {
    std::printf("%s: %lld files in %.2f s\n", name, static_cast<long long>(f.files), f.seconds);
    std::printf("  event loop: %d turns, longest gap %.1f ms (budget 16 ms: %s; %.1f ms of it on "
                "the GUI thread's processor, ending at %.2f s, %s), %d gaps over 16 ms; most "
                "processor time in one gap %.1f ms\n",
                f.gaps.turns, f.gaps.longestMs, f.gaps.longestMs <= 16 ? "met" : "MISSED",
                f.gaps.longestCpuMs, f.gaps.longestAt,
                f.gaps.longestWhileBusy ? "while working" : "after the result", f.gaps.overFrame,
                f.gaps.mostCpuMs);
    std::printf("  longest event: %.1f ms (%.1f ms of it on the processor; %s); the most "
                "processor time in one event %.1f ms (%.1f ms in all; %s)\n",
                f.longestEvent.ms, f.longestEvent.cpuMs, f.longestEvent.what.c_str(),
                f.busiestEvent.cpuMs, f.busiestEvent.ms, f.busiestEvent.what.c_str());
    std::printf("  progress: %.1f reports/s, toolbar line %.1f repaints/s, ring text %.1f "
                "changes/s\n",
                f.reports / f.seconds, f.linePaints / f.seconds, f.ringTextChanges / f.seconds);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<AppSection> section =
        argc == 3 ? appSectionFromRaw(argv[2]) : AppSection::Overview;
    if (argc < 2 || argc > 3 || !section) {
        std::fprintf(stderr, "Usage: dorvale_shell_scan_bench <folder> [section]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Settings and history of a scratch home, so the user's own stay untouched.
    QTemporaryDir scratch;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path() + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(scratch.path() + "/data").constData(), 1);
    bench::TimedApplication application(argc, argv);

    const std::string folder = argv[1];
    SystemServices system(Locations::fromEnvironment(), argv[0]);
    AppState state(system.services());
    state.setSection(*section);
    RootView root(state);
    root.resize(1040, 680);
    root.show();
    QCoreApplication::processEvents();

    print("first scan", scanOnce(state, root, folder));
    print("second scan (releases the first tree)", scanOnce(state, root, folder));
    const Figures search = searchOnce(state);
    print("duplicate search", search);
    std::printf("  the search's start held the GUI thread %.1f ms\n", search.startMs);
    return state.scan() ? 0 : 1;
}
