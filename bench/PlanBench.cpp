// Times the deletion road on large plans as a user meets it: the main window shown offscreen
// over a generated home-folder tree, "Delete…" on every file of it (what the files table's
// selection bar asks), the confirmation sheet opening and showing the plan, the review items
// acknowledged, and the run started. For each step it reports the longest time the GUI
// thread was held: the longest single event (named), the longest gap between two turns of the
// event loop, and for the sheet's first paint of the plan the paint itself. Half the files
// are downloads (safe), most of the rest personal files (review), and a few lie in the
// keychains folder (protected). The files are not on disk, so the run fails for each item;
// its end is not timed.
//
// Usage: dorvale_plan_bench [items…]   (300000 and 30000 by default)
// Run the release build.

#include "GeneratedTree.hpp"
#include "LoopWatch.hpp"
#include "ScratchHome.hpp"
#include "common/NodePlan.hpp"
#include "app/AppState.hpp"
#include "shell/RootView.hpp"
#include "shell/StateSheet.hpp"
#include "shell/SystemServices.hpp"
#include "shell/sheets/DeletionConfirmationSheet.hpp"
#include "support/app/AppStateAccess.hpp"
#include "widgets/AcknowledgeBox.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace dorvale;

constexpr Timestamp now = 1'700'000'000;
constexpr int filesPerFolder = 1'000;
// How long the loop runs on after a step's end, so that what the step left queued (paints,
// deferred deletions) counts too.
constexpr int settleMs = 300;

// Adds `count` files to folders of the given name under the open folder.
void addFiles(GeneratedTree& tree, const std::string& folder, int count) {
    for (int made = 0; made < count; made += filesPerFolder) {
        tree.open(folder + "-" + std::to_string(made / filesPerFolder));
        for (int f = made; f < std::min(count, made + filesPerFolder); ++f) {
            tree.file("file-" + std::to_string(f) + ".dat", 40'960 + f, now);
        }
        tree.close();
    }
}

std::shared_ptr<ScanResult> planTree(const std::string& home, int items) {
    GeneratedTree tree(home, now);
    const int safe = items / 2;
    const int protectedItems = items / 100;
    tree.open("Downloads");
    addFiles(tree, "batch", safe);
    tree.close();
    tree.open("Projects");
    addFiles(tree, "project", items - safe - protectedItems);
    tree.close();
    tree.open("Library");
    tree.open("Keychains");
    addFiles(tree, "store", protectedItems);
    tree.close();
    tree.close();
    return tree.finish();
}

bench::TimedApplication& application() {
    return *static_cast<bench::TimedApplication*>(QCoreApplication::instance());
}

DeletionConfirmationSheet* sheetOf(RootView& root) {
    return qobject_cast<DeletionConfirmationSheet*>(root.deletionSheet()->dialog());
}

bool showsItems(RootView& root) {
    DeletionConfirmationSheet* sheet = sheetOf(root);
    return sheet != nullptr && sheet->isVisible() && !sheet->plan().items.empty();
}

// Times the steps on one window. The sheet's first paint of a plan's rows, the first event
// in which the sheet painted while it showed them, is told apart from the step that brought
// them.
class Steps : public QObject {
public:
    explicit Steps(RootView& root)
        : m_root(root) {
        application().installEventFilter(this);
        application().observer = [this](const QObject* receiver, QEvent::Type type,
                                        const bench::TimedApplication::Hold& hold) {
            observe(receiver, type, hold);
        };
    }
    ~Steps() { application().observer = nullptr; }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

    struct Hold {
        // The step's own call, made by the benchmark as the click would.
        bench::TimedApplication::Hold call;
        // The event that took longest, and the one that took the most processor time.
        bench::TimedApplication::Hold longestEvent;
        bench::TimedApplication::Hold busiestEvent;
        bench::LoopGaps gaps;
        // From the call until `done` held.
        double seconds = 0;
    };

    // Calls `step`, then runs the loop until `done` holds and, unless `settle` is off, a
    // moment longer, so that what the step left queued (paints, deferred deletions) counts.
    Hold run(const std::function<void()>& step, const std::function<bool()>& done,
             bool settle = true) {
        m_step = {};
        m_counting = true;
        bench::LoopWatch watch;
        m_watch = &watch;
        QEventLoop loop;
        bool ending = false;
        watch.onTurn = [&] {
            if (!ending && done()) {
                ending = true;
                m_step.seconds = watch.seconds();
                QTimer::singleShot(settle ? settleMs : 0, &loop, &QEventLoop::quit);
            }
        };
        watch.start();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = bench::threadMilliseconds();
        step();
        m_step.call = {static_cast<double>(clock.nsecsElapsed()) / 1e6,
                       bench::threadMilliseconds() - cpuStart, "the call"};
        loop.exec();
        watch.stop();
        m_watch = nullptr;
        m_step.gaps = watch.gaps();
        return m_step;
    }

    // Events and gaps from now until the next step are not the step's.
    void stopCounting() {
        m_counting = false;
        if (m_watch != nullptr) {
            m_watch->stop(false);
        }
    }

    // The first paint of the sheet while it shows a plan's rows, once there was one.
    [[nodiscard]] const std::optional<bench::TimedApplication::Hold>& firstPaint() const {
        return m_firstPaint;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == sheetOf(m_root)) {
            m_sheetPainted = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void observe(const QObject* /*receiver*/, QEvent::Type /*type*/,
                 const bench::TimedApplication::Hold& hold) {
        const bool painted = std::exchange(m_sheetPainted, false);
        if (!m_counting) {
            return;
        }
        if (!m_firstPaint && painted && showsItems(m_root)) {
            m_firstPaint = hold;
            return;
        }
        if (hold.ms > m_step.longestEvent.ms) {
            m_step.longestEvent = hold;
        }
        if (hold.cpuMs > m_step.busiestEvent.cpuMs) {
            m_step.busiestEvent = hold;
        }
    }

    RootView& m_root;
    bool m_sheetPainted = false;
    bool m_counting = false;
    bench::LoopWatch* m_watch = nullptr;
    Hold m_step;
    std::optional<bench::TimedApplication::Hold> m_firstPaint;
};

void verdict(const char* step, const bench::TimedApplication::Hold& hold, double budgetMs) {
    std::printf("  %-26s %6.1f ms, %6.1f ms of it on the processor (budget %2.0f ms: %s)\n", step,
                hold.ms, hold.cpuMs, budgetMs, hold.ms <= budgetMs ? "met" : "MISSED");
}

// The longest the step held the GUI thread, the call or an event after it, with what the
// event was and how long the loop went without a turn.
void print(const char* step, const Steps::Hold& hold, double budgetMs) {
    const bench::TimedApplication::Hold& longest =
        hold.call.ms >= hold.longestEvent.ms ? hold.call : hold.longestEvent;
    verdict(step, longest, budgetMs);
    std::printf("    longest: %s; the most processor time in one event %.1f ms (%s); longest gap "
                "%.1f ms (%.1f ms on the processor)\n",
                longest.what.c_str(), hold.busiestEvent.cpuMs, hold.busiestEvent.what.c_str(),
                hold.gaps.longestMs, hold.gaps.longestCpuMs);
}

void measure(AppState& state, RootView& root, int items) {
    const std::shared_ptr<ScanResult> scan = planTree(state.services().locations.home, items);
    test::AppStateAccess(state).setScan(scan, ScanTarget::home());
    QCoreApplication::processEvents();
    std::printf("%d items:\n", items);
    Steps steps(root);

    // Until the sheet has painted the plan's rows; that paint is reported on its own.
    const Steps::Hold request = steps.run([&] { requestNodeDeletion(state, scan->files); },
                                          [&] { return steps.firstPaint().has_value(); }, false);
    print("\"Delete…\"", request, 50);
    verdict("the sheet's first paint", *steps.firstPaint(), 30);
    std::printf("    the plan's rows were shown %.2f s after the click, on the loading row until "
                "then\n",
                request.seconds);

    DeletionConfirmationSheet* sheet = sheetOf(root);
    QCheckBox* acknowledgement =
        sheet->findChild<AcknowledgeBox*>(QStringLiteral("reviewAcknowledgement"))->box();
    print("acknowledgement ticked",
          steps.run([&] { acknowledgement->click(); }, [] { return true; }), 16);

    // Until the sheet is gone and a moment longer, as the run's requests are made and it
    // starts; its end, from the event that publishes it, is not counted.
    const QPointer<DeletionConfirmationSheet> open(sheet);
    auto* remove = sheet->findChild<QAbstractButton*>(QStringLiteral("deleteButton"));
    QObject ended;
    QObject::connect(&state, &AppState::toastChanged, &ended, [&steps] { steps.stopCounting(); });
    print("run started", steps.run([&] { remove->click(); }, [&] { return open == nullptr; }), 16);
    // The run's end is waited for, so that the next plan starts afresh.
    if (!state.toast()) {
        QEventLoop end;
        QObject::connect(&state, &AppState::toastChanged, &end, &QEventLoop::quit);
        end.exec();
    }
    state.setToast(std::nullopt);
    test::AppStateAccess(state).setScan(nullptr, std::nullopt);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[]) {
    std::vector<int> sizes;
    for (int a = 1; a < argc; ++a) {
        sizes.push_back(std::max(1, std::atoi(argv[a])));
    }
    if (sizes.empty()) {
        sizes = {300'000, 30'000};
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bench::ScratchHome scratch;
    bench::TimedApplication application(argc, argv);

    SystemServices system(Locations::fromEnvironment(), argv[0]);
    AppState state(system.services());
    state.setSection(AppSection::History);
    RootView root(state);
    root.resize(1040, 680);
    root.show();
    QCoreApplication::processEvents();
    for (const int items : sizes) {
        measure(state, root, items);
    }
    return 0;
}
