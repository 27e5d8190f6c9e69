/*
 * Tests AppState's background work: loading apps, junk and leftovers, the smart clean and its
 * phases, the duplicate search, the overview composition, the actions of recommendation cards, and
 * explorer moves. Services are replaced with lambdas, many held on a Gate, so a test decides when
 * a worker returns. settleJobs waits for the worker pool and then delivers posted events, so
 * results reach the state before checks. OperationsFixture sets the smart clean floors to zero, so
 * phases move on without delay unless a test sets them. SignalRecorder and QSignalSpy check which
 * signals fire, how often and in what order.
 */
#include "app/AppState.hpp"
#include "app/RunInBackground.hpp"
#include "support/FileChecks.hpp"
#include "support/TreeBuilder.hpp"
#include "support/TreeChecks.hpp"
#include "support/app/AppFixture.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/Gate.hpp"
#include "support/app/SignalRecorder.hpp"
#include "support/qt/QtTests.hpp"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dorvale {
namespace {

using namespace std::chrono_literals;
using test::AppFixture;
using test::Gate;
using test::SignalRecorder;

struct OperationsFixture {
    OperationsFixture() {
        // Both floors are zero so phases change as soon as their work ends.
        // theStagesStayOnScreenForTheirFloors raises them to an hour to hold a phase.
        services.delays.smartScanFloor = 0ms;
        services.delays.smartCleanFloor = 0ms;
    }

    AppFixture fixture;
    // Declared after fixture, so it is built from a fixture that already exists.
    AppServices services = fixture.services();
};

void settleJobs() {
    // First waits for every pooled job to end, then delivers the events those jobs posted, so
    // their results reach the state.
    QVERIFY(workerPool().waitForDone(30'000));
    QCoreApplication::sendPostedEvents();
}

// A tree at `root` holding two files of 2 MiB, and Movies/Old/clip.mov.
std::shared_ptr<ScanResult> treeAt(const std::string& root) {
    // The two movies are 2,097,152 bytes each, above the 1,048,576-byte minimum the duplicate
    // search is given. clip.mov, at 1,000 bytes, is below it, so only the two movies become
    // candidates.
    test::TreeBuilder builder(root);
    builder.file(builder.root(), "movie.mov", 2'097'152);
    builder.file(builder.root(), "movie copy.mov", 2'097'152);
    FileNode* old = builder.folder(builder.folder(builder.root(), "Movies"), "Old");
    builder.file(old, "clip.mov", 1'000);
    return std::make_shared<ScanResult>(builder.finish());
}

// Keeps the emitted names found in `names`, in emission order and with repeats, so tests can check
// the order of a chosen subset of signals.
QList<QByteArray> only(const QList<QByteArray>& emitted, const QList<QByteArray>& names) {
    QList<QByteArray> kept;
    for (const QByteArray& name : emitted) {
        if (names.contains(name)) {
            kept.push_back(name);
        }
    }
    return kept;
}

// A duplicate search that waits at a gate, then reports and ends with `groups`; it keeps its
// progress callback so that a test can report once more after the result.
struct HeldDuplicateSearch {
    // The search waits at the gate, then, under the lock, records its candidates, minimum size and
    // progress callback. It reports 0.5 once and returns groups as they are at that moment, so a
    // test may set groups after seam() and before opening the gate. Shared sits behind a
    // shared_ptr, so the lambda still holds it on the worker.
    FindDuplicatesFunction seam() {
        return [gate = gate.pass(), shared = shared](std::span<const DuplicateCandidate> candidates,
                                                     std::int64_t minimumSize,
                                                     const DuplicateFinder::Progress& progress) {
            gate();
            const std::lock_guard lock(shared->mutex);
            shared->candidates.assign(candidates.begin(), candidates.end());
            shared->minimumSize = minimumSize;
            shared->progress = progress;
            progress(0.5);
            return shared->groups;
        };
    }

    struct Shared {
        std::mutex mutex;
        std::vector<DuplicateCandidate> candidates;
        std::int64_t minimumSize = 0;
        DuplicateFinder::Progress progress;
        std::vector<DuplicateGroup> groups;
    };
    Gate gate;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};

class AppOperationsTest final : public QObject {
    Q_OBJECT

private slots:
    void applicationsLoadOnceUnlessForced() {
        OperationsFixture f;
        auto calls = std::make_shared<std::atomic<int>>(0);
        f.services.collectApps = [calls](const Locations&, const AppInventory::AccessProbe&) {
            ++*calls;
            return std::vector<InstalledApp>{InstalledApp{.path = "/Applications/A.app"}};
        };
        AppState state(f.services);
        QSignalSpy loading(&state, &AppState::appsLoadingChanged);
        // A second non-forced load during the first is ignored. A later one finds the apps held
        // and makes no call, while the forced load calls again. Two real loads each switch the
        // flag on and off, giving the 4 signals.
        state.loadApps(false);
        QVERIFY(state.appsLoading());
        state.loadApps(false);
        QTRY_VERIFY(!state.appsLoading());
        QCOMPARE(state.apps().size(), std::size_t{1});
        state.loadApps(false);
        QCOMPARE(calls->load(), 1);
        state.loadApps(true);
        QTRY_COMPARE(calls->load(), 2);
        QTRY_VERIFY(!state.appsLoading());
        QCOMPARE(loading.count(), 4);
    }

    // Two loads overlap and end in the opposite order: the flag stays on until both have
    // ended, and the data of the one that ended last stays.
    void overlappingLoadsKeepTheirFlagUntilTheLastEnds() {
        OperationsFixture f;
        Gate first;
        Gate second;
        auto calls = std::make_shared<std::atomic<int>>(0);
        f.services.collectApps = [calls, first = first.pass(), second = second.pass()](
                                     const Locations&, const AppInventory::AccessProbe&) {
            // One counter serves both services: apps take calls 0 and 1, and junk takes 2 and 3.
            // So each "first" load, of apps or junk, waits on the first gate.
            const bool isFirst = (*calls)++ == 0;
            (isFirst ? first : second)();
            return std::vector<InstalledApp>{
                InstalledApp{.path = isFirst ? "/Applications/First.app" : "/Second.app"}};
        };
        f.services.scanJunk = [calls, first = first.pass(), second = second.pass()](
                                  std::span<const JunkRule> rules, const Locations&, const Clock&) {
            const bool isFirst = (*calls)++ == 2;
            (isFirst ? first : second)();
            // The first junk load returns one finding and the second two, so the final size shows
            // whose data was kept.
            return std::vector<JunkFinding>(isFirst ? 1 : 2, JunkFinding{rules.front(), {}});
        };
        AppState state(f.services);
        state.loadApps(true);
        QTRY_COMPARE(first.arrivals(), 1);
        state.loadApps(true);
        QTRY_COMPARE(second.arrivals(), 1);
        state.loadJunk();
        QTRY_COMPARE(first.arrivals(), 2);
        state.loadJunk();
        QTRY_COMPARE(second.arrivals(), 2);

        QSignalSpy apps(&state, &AppState::appsChanged);
        QSignalSpy junk(&state, &AppState::junkChanged);
        // The second loads end first; their data arrives, yet both flags stay on while the first
        // loads run.
        second.open();
        QTRY_COMPARE(apps.count(), 1);
        QTRY_COMPARE(junk.count(), 1);
        QVERIFY(state.appsLoading());
        QVERIFY(state.junkLoading());
        first.open();
        QTRY_VERIFY(!state.appsLoading());
        QTRY_VERIFY(!state.junkLoading());
        // The first loads end last, so their app and their single finding are what stay.
        QCOMPARE(state.apps().front().path, std::string("/Applications/First.app"));
        QCOMPARE(state.junk().size(), std::size_t{1});
    }

    void leftoversLoadTheApplicationsFirst() {
        OperationsFixture f;
        f.services.collectApps = [](const Locations&, const AppInventory::AccessProbe&) {
            return std::vector<InstalledApp>{InstalledApp{.path = "/Applications/A.app"}};
        };
        f.services.findLeftovers = [](std::span<const InstalledApp> apps, const Locations&,
                                      const Workspace&, const AppInventory::AccessProbe&) {
            std::vector<Leftover> found;
            for (const InstalledApp& app : apps) {
                found.push_back(Leftover{.path = app.path + ".left"});
            }
            return found;
        };
        AppState state(f.services);
        QSignalSpy appsLoading(&state, &AppState::appsLoadingChanged);
        QSignalSpy loaded(&state, &AppState::leftoversLoadingChanged);
        // Leftovers load the apps themselves without switching the apps flag, which is why
        // appsLoading never fires. The second call during the load is ignored, so the leftovers
        // flag fires only on and off.
        state.loadLeftovers();
        QVERIFY(state.leftoversLoading());
        state.loadLeftovers();
        QTRY_VERIFY(!state.leftoversLoading());
        QCOMPARE(state.apps().size(), std::size_t{1});
        QCOMPARE(state.leftovers().size(), std::size_t{1});
        QCOMPARE(state.leftovers().front().path, std::string("/Applications/A.app.left"));
        QCOMPARE(appsLoading.count(), 0);
        QCOMPARE(loaded.count(), 2);
    }

    // A page's load starts only when nothing is held and no load runs; findings a deletion
    // emptied count as nothing held.
    void pagesLoadOnlyWhatIsNeitherHeldNorLoading() {
        OperationsFixture f;
        Gate gate;
        auto junkScans = std::make_shared<std::atomic<int>>(0);
        auto searches = std::make_shared<std::atomic<int>>(0);
        f.services.scanJunk = [junkScans, pass = gate.pass()](std::span<const JunkRule> rules,
                                                              const Locations&, const Clock&) {
            ++*junkScans;
            pass();
            return std::vector<JunkFinding>{{rules.front(), {JunkItem{.id = "/junk/a"}}}};
        };
        f.services.collectApps = [](const Locations&, const AppInventory::AccessProbe&) {
            return std::vector<InstalledApp>{InstalledApp{.path = "/Applications/A.app"}};
        };
        f.services.findLeftovers =
            [searches, pass = gate.pass()](std::span<const InstalledApp>, const Locations&,
                                           const Workspace&, const AppInventory::AccessProbe&) {
                ++*searches;
                pass();
                return std::vector<Leftover>{Leftover{.path = "/left/a"}};
            };
        AppState state(f.services);
        state.ensureJunk();
        state.ensureLeftovers();
        state.ensureJunk();
        state.ensureLeftovers();
        // Both services pass the same gate; two arrivals after four ensure calls means one load of
        // each.
        QTRY_COMPARE(gate.arrivals(), 2);
        gate.open();
        QTRY_VERIFY(!state.junkLoading() && !state.leftoversLoading());
        // With findings held and nothing loading, these calls start nothing, and the counts stay
        // 1.
        state.ensureJunk();
        state.ensureLeftovers();
        settleJobs();
        QCOMPARE(junkScans->load(), 1);
        QCOMPARE(searches->load(), 1);

        // The deletion empties both lists, so ensure loads again; the gate is already open and the
        // counts reach 2.
        test::AppStateAccess(state).removeDeleted({"/junk/a", "/left/a"});
        state.ensureJunk();
        state.ensureLeftovers();
        QTRY_VERIFY(!state.junkLoading() && !state.leftoversLoading());
        QCOMPARE(junkScans->load(), 2);
        QCOMPARE(searches->load(), 2);
    }

    void theSmartCleanCleansWithItsToastBeforeItsReport() {
        OperationsFixture f;
        const std::string cache = f.fixture.tree.allocatedFile("Users/a/.cache/blob.cache", 40'960);
        const std::string log =
            f.fixture.tree.allocatedFile("Users/a/.local/state/app/log/old.log.1", 4'096);
        AppState state(f.services);
        state.setSmartSelection({"user-caches"});
        QSignalSpy review(&state, &AppState::smartPhaseChanged);
        state.startSmartClean();
        QCOMPARE(state.section(), AppSection::SmartClean);
        QCOMPARE(state.smartPhase(), SmartPhase::Scanning);
        QTRY_COMPARE(state.smartPhase(), SmartPhase::Review);
        QCOMPARE(state.junk().size(), std::size_t{2});
        // Only user-caches is selected, so the size is the cache's 40,960 bytes and not the log's
        // 4,096.
        QCOMPARE(state.smartSelectionSize(), std::int64_t{40'960});

        const SignalRecorder recorder(state);
        std::optional<DeletionReport> report;
        state.cleanJunk(false, [&report](const DeletionReport& done) { report = done; });
        QCOMPARE(state.smartPhase(), SmartPhase::Cleaning);
        QTRY_VERIFY(report.has_value());
        // The phase turns to Cleaning, then the toast and the report arrive, then the phase turns
        // to Done, and the junk reload switches its flag on and off.
        QCOMPARE(
            only(recorder.emitted(),
                 {"toastChanged", "lastReportChanged", "smartPhaseChanged", "junkLoadingChanged"}),
            (QList<QByteArray>{"smartPhaseChanged", "toastChanged", "lastReportChanged",
                               "smartPhaseChanged", "junkLoadingChanged", "junkLoadingChanged"}));
        QCOMPARE(state.smartPhase(), SmartPhase::Done);
        QCOMPARE(state.lastReport(), report);
        QCOMPARE(report->freed, std::int64_t{40'960});
        // 40,960 bytes are shown as "41 KB", in decimal kilobytes rounded.
        QCOMPARE(state.toast()->message, QString("41 KB freed"));
        QVERIFY(!test::exists(cache));
        QVERIFY(test::exists(log));
        // The junk was loaded again and shows what is left.
        QCOMPARE(state.junk().size(), std::size_t{1});
        QCOMPARE(state.junk().front().id(), std::string("user-logs"));
    }

    void theStagesStayOnScreenForTheirFloors() {
        OperationsFixture f;
        f.fixture.tree.allocatedFile("Users/a/.cache/blob.cache", 4'096);
        // With an hour's scan floor the junk finishes loading but the phase stays Scanning. The
        // inner scope ends this first state before the second is made.
        f.services.delays.smartScanFloor = 1h;
        {
            AppState state(f.services);
            state.startSmartClean();
            // The spy is made after the start, so it misses the load's first flag change, and
            // wait() returns at the second, when loading ends.
            QSignalSpy loaded(&state, &AppState::junkLoadingChanged);
            QVERIFY(loaded.wait());
            QCoreApplication::sendPostedEvents();
            QCOMPARE(state.junk().size(), std::size_t{1});
            QCOMPARE(state.smartPhase(), SmartPhase::Scanning);
        }
        f.services.delays.smartScanFloor = 0ms;
        // With an hour's clean floor the toast arrives but the phase stays Cleaning and no report
        // is kept.
        f.services.delays.smartCleanFloor = 1h;
        AppState state(f.services);
        state.loadJunk();
        QTRY_VERIFY(!state.junkLoading());
        state.cleanJunk(false);
        QSignalSpy toast(&state, &AppState::toastChanged);
        QVERIFY(toast.wait());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(state.smartPhase(), SmartPhase::Cleaning);
        QVERIFY(!state.lastReport().has_value());
    }

    void aSecondStartWhileScanningOrCleaningOnlyShowsTheSection() {
        OperationsFixture f;
        f.fixture.tree.allocatedFile("Users/a/.cache/blob.cache", 4'096);
        Gate scan;
        // The real rule scan runs behind a gate, so the test can hold the smart clean in Scanning.
        f.services.scanJunk = [pass = scan.pass()](std::span<const JunkRule> rules,
                                                   const Locations& locations, const Clock& clock) {
            pass();
            return JunkScan::scanRules(rules, locations, clock);
        };
        AppState state(f.services);
        test::AppStateAccess(state).setJunk(
            JunkScan::scanRules(JunkRule::all(), f.fixture.locations, f.fixture.clock));
        QCOMPARE(state.junk().size(), std::size_t{1});

        // While scanning: another start only shows the section, and nothing is cleaned.
        state.startSmartClean();
        state.setSection(AppSection::Overview);
        state.startSmartClean();
        // A clean asked for while scanning does nothing; the empty history below shows it.
        state.cleanJunk(false);
        QCOMPARE(state.section(), AppSection::SmartClean);
        QCOMPARE(state.smartPhase(), SmartPhase::Scanning);
        QTRY_COMPARE(scan.arrivals(), 1);
        scan.open();
        QTRY_COMPARE(state.smartPhase(), SmartPhase::Review);
        QCOMPARE(scan.arrivals(), 1);
        QVERIFY(state.history().entries().empty());

        // While cleaning: neither a second clean nor a start cleans the same items again.
        QSignalSpy toast(&state, &AppState::toastChanged);
        // Two cleans and a start while cleaning still give one toast and one history entry.
        state.cleanJunk(false);
        state.cleanJunk(false);
        state.startSmartClean();
        QCOMPARE(state.smartPhase(), SmartPhase::Cleaning);
        QVERIFY(toast.wait());
        QTRY_COMPARE(state.smartPhase(), SmartPhase::Done);
        settleJobs();
        QCOMPARE(toast.count(), 1);
        QCOMPARE(state.history().entries().size(), std::size_t{1});
        QCOMPARE(state.toast()->message, QString("4 KB freed"));
    }

    void aCleanWithNothingSelectedChangesNothing() {
        OperationsFixture f;
        f.fixture.tree.allocatedFile("Users/a/.cache/blob.cache", 4'096);
        AppState state(f.services);
        state.loadJunk();
        QTRY_VERIFY(!state.junkLoading());
        // Only user-logs is selected, but the tree holds only a cache, so the selection is empty
        // and cleaning emits no signal at all.
        state.setSmartSelection({"user-logs"});
        test::AppStateAccess(state).setSmartPhase(SmartPhase::Review);
        QCOMPARE(state.smartSelectionSize(), std::int64_t{0});
        const SignalRecorder recorder(state);
        state.cleanJunk(false);
        settleJobs();
        QCOMPARE(recorder.emitted(), QList<QByteArray>{});
    }

    void aDuplicateResultOfAReplacedScanIsDropped() {
        OperationsFixture f;
        HeldDuplicateSearch search;
        f.services.findDuplicates = search.seam();
        AppState state(f.services);
        // With no scan there is nothing to search, and no progress is set.
        state.findDuplicates();
        QVERIFY(!state.duplicatesProgress().has_value());

        auto first = treeAt("/first");
        test::AppStateAccess(state).setScan(first, std::nullopt);
        const FileNode* file = first->files.front();
        // Both files of the group are nodes of the first tree, which the state drops when the
        // second scan is published.
        search.shared->groups = {DuplicateGroup{.id = "x", .size = 1, .files = {file, file}}};
        state.findDuplicates();
        QCOMPARE(state.duplicatesProgress(), std::optional(0.0));
        test::AppStateAccess(state).setScan(treeAt("/second"), std::nullopt);
        first.reset();

        const SignalRecorder recorder(state);
        search.gate.open();
        settleJobs();
        // The result of the replaced scan is dropped: the only signal clears the progress, and no
        // duplicates are kept.
        QCOMPARE(recorder.emitted(), QList<QByteArray>{"duplicatesProgressChanged"});
        QVERIFY(state.duplicates().empty());
        QVERIFY(!state.duplicatesProgress().has_value());
        // The candidates were the two movies of the first tree, in tree order, searched with a 1
        // MiB minimum.
        QCOMPARE(search.shared->candidates.size(), std::size_t{2});
        QCOMPARE(search.shared->candidates[1].path, std::string("/first/movie copy.mov"));
        QCOMPARE(search.shared->minimumSize, std::int64_t{1'048'576});
    }

    void progressAfterTheResultLeavesNoFraction() {
        OperationsFixture f;
        HeldDuplicateSearch search;
        // Opened before the search starts, so the worker runs straight through.
        search.gate.open();
        f.services.findDuplicates = search.seam();
        AppState state(f.services);
        test::AppStateAccess(state).setScan(treeAt("/scan"), std::nullopt);
        const FileNode* file = state.scan()->files.front();
        search.shared->groups = {DuplicateGroup{.id = "x", .size = 1, .files = {file, file}}};
        QSignalSpy progress(&state, &AppState::duplicatesProgressChanged);
        state.findDuplicates();
        settleJobs();
        QCOMPARE(state.duplicates().size(), std::size_t{1});
        QVERIFY(!state.duplicatesProgress().has_value());
        // 0, the worker's 0.5, then none.
        QCOMPARE(progress.count(), 3);

        const SignalRecorder recorder(state);
        // A report after the result, through the kept callback, is ignored: no signal fires and no
        // fraction reappears.
        search.shared->progress(0.75);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(recorder.emitted(), QList<QByteArray>{});
        QVERIFY(!state.duplicatesProgress().has_value());
    }

    void copiesDeletedDuringTheSearchNoLongerCount() {
        OperationsFixture f;
        HeldDuplicateSearch search;
        f.services.findDuplicates = search.seam();
        AppState state(f.services);
        test::TreeBuilder builder("/scan");
        const FileNode* a = builder.file(builder.root(), "a.mov", 2'097'152);
        const FileNode* b = builder.file(builder.root(), "b.mov", 2'097'152);
        const FileNode* c = builder.file(builder.root(), "c.mov", 2'097'152);
        test::AppStateAccess(state).setScan(std::make_shared<ScanResult>(builder.finish()),
                                            std::nullopt);
        search.shared->groups = {DuplicateGroup{.id = "ab", .size = 1, .files = {a, b}},
                                 DuplicateGroup{.id = "abc", .size = 1, .files = {a, b, c}}};
        state.findDuplicates();
        // b is deleted while the search waits. Group ab is left with one file and is dropped; abc
        // keeps a and c.
        test::AppStateAccess(state).removeDeleted({"/scan/b.mov"});
        search.gate.open();
        settleJobs();
        QCOMPARE(state.duplicates().size(), std::size_t{1});
        QCOMPARE(state.duplicates().front().id, std::string("abc"));
        QCOMPARE(state.duplicates().front().files, (std::vector<const FileNode*>{a, c}));
    }

    void theCompositionListsBucketsLargestFirst() {
        OperationsFixture f;
        AppState state(f.services);
        // With no scan the composition is empty.
        QVERIFY(state.overviewComposition().empty());
        auto scan = std::make_shared<ScanResult>();
        scan->bucketTotals = {{StorageBucket::Other, 500},
                              {StorageBucket::Video, 500},
                              {StorageBucket::Audio, 0},
                              {StorageBucket::Documents, 900},
                              {StorageBucket::Applications, 500}};
        test::AppStateAccess(state).setScan(scan, std::nullopt);
        using Pair = std::pair<StorageBucket, std::int64_t>;
        // Audio, at zero, is left out. Documents, at 900, comes first, and the three buckets tied
        // at 500 come out as Applications, Video, Other, unlike the order given.
        QCOMPARE(state.overviewComposition(), (std::vector<Pair>{{StorageBucket::Documents, 900},
                                                                 {StorageBucket::Applications, 500},
                                                                 {StorageBucket::Video, 500},
                                                                 {StorageBucket::Other, 500}}));
    }

    void aCardAsksForDeletionWithTheVerdictsOfNow() {
        OperationsFixture f;
        // A Trash file of 50,003,968 bytes yields a single "trash" card.
        const std::string trashed =
            f.fixture.tree.allocatedFile("Users/a/.local/share/Trash/files/big.iso", 50'003'968);
        AppState state(f.services);
        state.loadJunk();
        QTRY_VERIFY(!state.junkLoading());
        const std::vector<Recommendation> cards = state.buildRecommendations({});
        QCOMPARE(cards.size(), std::size_t{1});
        QCOMPARE(cards.front().id, std::string("trash"));

        state.perform(cards.front().action);
        QVERIFY(state.plan().has_value());
        QCOMPARE(state.plan()->title, QString("Empty the Trash"));
        QCOMPARE(state.plan()->items.size(), std::size_t{1});
        QCOMPARE(state.plan()->items.front().path, trashed);
        // The plan item carries the verdict the safety service gives now for that path.
        QCOMPARE(state.plan()->items.front().verdict, f.fixture.safety.verdict(trashed));
        QCOMPARE(state.plan()->items.front().verdict.risk, Risk::Safe);
    }

    void cardsOpenSectionsAndAnExplorerChainOnlyOfTheCurrentScan() {
        OperationsFixture f;
        AppState state(f.services);
        namespace Actions = RecommendationActions;
        state.perform(Actions::OpenSection{RecommendedSection::Developer});
        QCOMPARE(state.section(), AppSection::Developer);

        FileFilter filter;
        filter.minSize = 500'000'000;
        state.perform(Actions::OpenLargeFiles{filter});
        QCOMPARE(state.largeFilter(), filter);
        QCOMPARE(state.section(), AppSection::Large);

        auto old = treeAt("/old");
        test::AppStateAccess(state).setScan(old, std::nullopt);
        // An explorer action over the replaced old tree.
        const Actions::OpenExplorer stale{old, {old->root}};
        auto current = treeAt("/current");
        test::AppStateAccess(state).setScan(current, std::nullopt);
        const SignalRecorder recorder(state);
        state.perform(stale);
        // A stale action emits nothing and leaves the stack at the current root.
        QCOMPARE(recorder.emitted(), QList<QByteArray>{});
        QCOMPARE(state.explorerStack(), std::vector<const FileNode*>{current->root});

        const FileNode* movies = test::child(current->root, "Movies");
        // A chain from the current scan opens as given.
        state.perform(Actions::OpenExplorer{current, folderChain(*movies)});
        QCOMPARE(state.explorerStack(), (std::vector<const FileNode*>{current->root, movies}));
        QCOMPARE(state.section(), AppSection::Explorer);

        state.perform(Actions::StartSmartClean{});
        QCOMPARE(state.section(), AppSection::SmartClean);
        QCOMPARE(state.smartPhase(), SmartPhase::Scanning);
    }

    // The explorer opens only live nodes of the scan shown; a folder or file of a replaced
    // scan, or one a deletion took away, changes nothing.
    void theExplorerOpensOnlyLiveNodesOfTheCurrentScan() {
        OperationsFixture f;
        AppState state(f.services);
        // Both trees sit at /r, so the later refusals show that a node is matched against the
        // current scan itself, not by path.
        auto old = treeAt("/r");
        test::AppStateAccess(state).setScan(old, std::nullopt);
        auto current = treeAt("/r");
        test::AppStateAccess(state).setScan(current, std::nullopt);
        const FileNode* movies = test::child(current->root, "Movies");
        const FileNode* folder = test::child(movies, "Old");
        const FileNode* clip = test::child(folder, "clip.mov");

        // Opening a file shows its folder: the stack runs from the root to Old.
        state.openInExplorer(clip);
        QCOMPARE(state.explorerStack(),
                 (std::vector<const FileNode*>{current->root, movies, folder}));
        QCOMPARE(state.section(), AppSection::Explorer);
        state.explorerTo(2);
        // explorerTo(2) is already the last entry, and 5 is out of range, so neither changes the
        // stack.
        state.explorerTo(5);
        QCOMPARE(state.explorerStack().size(), std::size_t{3});
        state.explorerUp();
        QCOMPARE(state.explorerStack(), (std::vector<const FileNode*>{current->root, movies}));
        state.explorerTo(0);
        // At the root, explorerUp leaves the single root entry in place.
        state.explorerUp();
        QCOMPARE(state.explorerStack(), std::vector<const FileNode*>{current->root});

        test::AppStateAccess(state).removeDeleted({"/r/Movies/Old"});
        const FileNode* oldMovies = test::child(old->root, "Movies");
        const SignalRecorder recorder(state);
        // Refused: a folder of the replaced tree, its root, the deleted folder, a file inside it,
        // and null. None of them emits a signal.
        for (const FileNode* refused :
             {oldMovies, old->root, folder, clip, static_cast<const FileNode*>(nullptr)}) {
            state.openInExplorer(refused);
        }
        QCOMPARE(recorder.emitted(), QList<QByteArray>{});
        QCOMPARE(state.explorerStack(), std::vector<const FileNode*>{current->root});
        state.openInExplorer(movies);
        QCOMPARE(state.explorerStack(), (std::vector<const FileNode*>{current->root, movies}));
    }

    // The tools' marks are read on a worker; the answer comes back to the GUI thread.
    void developerArtefactsComeFromTheScanAndTheJunk() {
        OperationsFixture f;
        // The npm cache file gives a junk finding, and package.json sits beside the node_modules
        // folder of the scan.
        f.fixture.tree.allocatedFile("Users/a/.npm/_cacache/content-v2/x", 4'096);
        f.fixture.tree.file("Users/a/code/package.json", "{}");
        AppState state(f.services);
        test::TreeBuilder builder(f.fixture.tree.path("Users/a/code"));
        FileNode* modules = builder.folder(builder.root(), "node_modules");
        builder.file(modules, "blob", 30'000'000);
        test::AppStateAccess(state).setScan(std::make_shared<ScanResult>(builder.finish()),
                                            std::nullopt);
        state.loadJunk();
        QTRY_VERIFY(!state.junkLoading());

        std::vector<DevItem> items;
        QObject context;
        state.findDeveloperArtefacts(&context, [&items](std::vector<DevItem> found) {
            QCOMPARE(QThread::currentThread(), qApp->thread());
            items = std::move(found);
        });
        // The answer is delivered later on the GUI thread, so nothing has arrived right after the
        // call.
        QVERIFY(items.empty());
        QTRY_COMPARE(items.size(), std::size_t{2});
        // The scan's node_modules comes first and the npm cache from the junk second.
        QCOMPARE(items[0].path, f.fixture.tree.path("Users/a/code/node_modules"));
        QCOMPARE(items[1].title, std::string("npm cache · content-v2"));
    }
};

} // namespace

DORVALE_QT_TEST(AppOperationsTest)

} // namespace dorvale

#include "AppOperationsTest.moc"
