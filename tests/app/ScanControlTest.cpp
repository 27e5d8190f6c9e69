/*
 * Drives AppState's scan control against a fixture whose scan seam holds each walk on a latch
 * until the test releases it by root path, with or without a result and progress reports. Each
 * test starts, replaces or cancels scans, then releases walks and checks which results, progress,
 * revisions and signals reach the state. `settleJobs` lets every worker job end and delivers its
 * posts, so that a late result has had every chance to act before the test asserts that nothing
 * changed. Further tests cover access onboarding, when exclusions are captured, folders reached
 * through a symlink, quitting, and a start driven by a real settings file.
 */
#include "app/AppState.hpp"
#include "app/RunInBackground.hpp"
#include "app/SettingsKeys.hpp"
#include "platform/JsonSettings.hpp"
#include "support/TreeBuilder.hpp"
#include "support/app/AppFixture.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/SignalRecorder.hpp"
#include "support/qt/QtTests.hpp"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace dorvale {
namespace {

using test::AppFixture;
using test::LatchedScan;
using test::SignalRecorder;

// A small tree at `rootPath` with one file, as a scan of it would give.
ScanResult treeAt(const std::string& rootPath, std::string_view fileName = "movie.mov") {
    test::TreeBuilder builder(rootPath);
    // Places one 1,048,576-byte file directly under the root.
    builder.file(builder.root(), fileName, 1'048'576);
    return builder.finish();
}

// Runs every job to its end and delivers what they posted to the GUI thread, so a test can
// check that a late result or report changed nothing.
void settleJobs() {
    // The pool is drained first; only then are the posted events delivered. If the order were
    // reversed, a job's post could arrive after the delivery and escape the check.
    QVERIFY(workerPool().waitForDone(30'000));
    QCoreApplication::sendPostedEvents();
}

// Returns true as soon as any recorded outcome carries `rootPath`. If no walk with that root has
// ended yet, it returns false.
bool ended(const LatchedScan& scans, const std::string& rootPath) {
    for (const LatchedScan::Outcome& outcome : scans.outcomes()) {
        if (outcome.rootPath == rootPath) {
            return true;
        }
    }
    return false;
}

// A fixture whose scans wait on the latch, with two real folders to scan.
struct LatchedFixture {
    // The members are initialised before this body runs, so `services` already holds the fixture's
    // defaults when its scan seam is swapped for the latched one. Each test must build AppState
    // after this point.
    LatchedFixture() {
        services.scan = fixture.scans.seam();
        fixture.tree.allocatedFile("Users/a/A/a.bin", 1'048'576);
        fixture.tree.allocatedFile("Users/a/B/b.bin", 1'048'576);
    }

    AppFixture fixture;
    AppServices services = fixture.services();
    // `a` and `b` are real folders in the fixture tree, each holding one 1 MiB file.
    std::string a = fixture.tree.path("Users/a/A");
    std::string b = fixture.tree.path("Users/a/B");
};

class ScanControlTest final : public QObject {
    Q_OBJECT

private slots:
    void aSecondScanCancelsTheFirstAndOnlyTheSecondCounts() {
        LatchedFixture f;
        AppState state(f.services);
        // The second start replaces the first while both walks are held on the latch.
        state.startScan(ScanTarget::folder(f.a));
        state.startScan(ScanTarget::folder(f.b));
        QVERIFY(state.isScanning());
        QCOMPARE(state.scanTarget(), ScanTarget::folder(f.b));

        // The window keeps running while both walks are held.
        QTimer tick;
        // A zero-interval timer that fires shows that the event loop still runs while both walks
        // wait.
        QSignalSpy ticked(&tick, &QTimer::timeout);
        tick.start(0);
        QVERIFY(ticked.wait());

        QSignalSpy published(&state, &AppState::scanChanged);
        // Releasing `b` first means its outcome is recorded first, so index 1 below belongs to
        // `a`.
        f.fixture.scans.releaseToWalk(f.b);
        QVERIFY(published.wait());
        QCOMPARE(std::string(state.scan()->root->name()), f.b);
        QCOMPARE(state.scannedTarget(), std::optional(ScanTarget::folder(f.b)));
        QVERIFY(!state.isScanning());

        // The first walk was cancelled, so it gives nothing, and its end changes nothing.
        const SignalRecorder recorder(state);
        f.fixture.scans.releaseToWalk(f.a);
        settleJobs();
        QCOMPARE(f.fixture.scans.outcomes().size(), std::size_t{2});
        // The walk of `a` was cancelled, so it ends without a result.
        QVERIFY(!f.fixture.scans.outcomes()[1].gaveResult);
        QCOMPARE(recorder.emitted(), QList<QByteArray>{});
    }

    void aReplacedScannerChangesNothingEvenWithAResultAndProgress() {
        LatchedFixture f;
        AppState state(f.services);
        state.startScan(ScanTarget::folder(f.a));
        state.startScan(ScanTarget::folder(f.b));
        const SignalRecorder recorder(state);

        // The replaced scan reports and ends while the new one still walks.
        f.fixture.scans.releaseWithResult(f.a, treeAt(f.a), {{900, 9'000'000, "/Users/a/A/x"}});
        QTRY_VERIFY(ended(f.fixture.scans, f.a));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(recorder.emitted(), QList<QByteArray>{});
        // A files count of zero shows that the stale report was dropped, not merely overwritten
        // later.
        QCOMPARE(state.progress().files, std::int64_t{0});
        QVERIFY(state.isScanning());

        QSignalSpy published(&state, &AppState::scanChanged);
        f.fixture.scans.releaseWithResult(f.b, treeAt(f.b), {{7, 7'000, "/Users/a/B/b.bin"}});
        QVERIFY(published.wait());
        settleJobs();
        QCOMPARE(std::string(state.scan()->root->name()), f.b);
        QCOMPARE(state.progress().files, std::int64_t{7});
        QCOMPARE(state.progress().currentPath, std::string("/Users/a/B/b.bin"));
        // Only `b`'s publish counted, so the revision is 1 rather than 2.
        QCOMPARE(state.revision(), std::int64_t{1});
    }

    void aCancelledScanKeepsThePreviousResult() {
        LatchedFixture f;
        AppState state(f.services);
        auto previous = std::make_shared<ScanResult>(treeAt("/earlier"));
        // Installs an earlier result directly, so that the cancel can be checked for leaving it in
        // place.
        test::AppStateAccess(state).setScan(previous, ScanTarget::home());
        state.startScan(ScanTarget::folder(f.a));
        QSignalSpy scanning(&state, &AppState::isScanningChanged);
        state.cancelScan();
        // Cancelling emits isScanningChanged exactly once.
        QCOMPARE(scanning.count(), 1);
        QVERIFY(!state.isScanning());

        const SignalRecorder recorder(state);
        // The cancelled walk still finishes with a result and a report, and the state must ignore
        // both.
        f.fixture.scans.releaseWithResult(f.a, treeAt(f.a), {{3, 3'000, "/Users/a/A"}});
        settleJobs();
        QCOMPARE(recorder.emitted(), QList<QByteArray>{});
        QCOMPARE(state.scan(), std::shared_ptr<const ScanResult>(previous));
        QCOMPARE(state.scannedTarget(), std::optional(ScanTarget::home()));
        QCOMPARE(state.progress().files, std::int64_t{0});
    }

    void aNewResultReleasesTheOldTreeAndEverythingOnIt() {
        LatchedFixture f;
        AppState state(f.services);
        test::TreeBuilder builder("/earlier");
        FileNode* folder = builder.folder(builder.root(), "Movies");
        FileNode* one = builder.file(folder, "one.mov", 2'097'152);
        FileNode* two = builder.file(folder, "two.mov", 2'097'152);
        auto previous = std::make_shared<ScanResult>(builder.finish());
        // Before the new scan, the old tree is referenced from three places: the scan slot, the
        // explorer stack (through `folder`) and a duplicate group (through `one` and `two`).
        test::AppStateAccess(state).setScan(previous, ScanTarget::home());
        state.openInExplorer(folder);
        test::AppStateAccess(state).setDuplicates(
            {DuplicateGroup{"digest", 2'097'152, {one, two}}});
        // The weak pointer lets the test see whether anything still holds the old tree once the
        // state replaces it.
        const std::weak_ptr<ScanResult> released = previous;
        previous.reset();

        state.startScan(ScanTarget::folder(f.b));
        // The volume is changed before the release, so that publishing has a new value to pick up.
        f.fixture.volume = VolumeInfo{"Fixture", 500'000'000'000, 1, 1};
        const SignalRecorder recorder(state);
        bool wholeStateInSlot = false;
        QThread* publishedOn = nullptr;
        // The slot records the thread it runs on and whether the state is already complete when
        // scanChanged fires: scanning off, duplicates cleared, explorer reset to one entry,
        // revision at 2.
        connect(&state, &AppState::scanChanged, this, [&] {
            publishedOn = QThread::currentThread();
            wholeStateInSlot = !state.isScanning() && state.duplicates().empty() &&
                               state.explorerStack().size() == 1 && state.revision() == 2;
        });
        f.fixture.scans.releaseWithResult(f.b, treeAt(f.b));
        QTRY_VERIFY(publishedOn != nullptr);

        QCOMPARE(publishedOn, QCoreApplication::instance()->thread());
        QVERIFY(wholeStateInSlot);
        // Signals are expected in this exact order, with the volume refresh last.
        QCOMPARE(recorder.emitted(),
                 (QList<QByteArray>{"isScanningChanged", "scanChanged", "explorerStackChanged",
                                    "duplicatesChanged", "revisionChanged", "volumeChanged"}));
        // An expired pointer proves that neither the explorer stack nor the duplicates kept any
        // node of the old tree alive.
        QVERIFY(released.expired());
        QCOMPARE(state.explorerStack(), std::vector<const FileNode*>{state.scan()->root});
        QCOMPARE(state.scannedTarget(), std::optional(ScanTarget::folder(f.b)));
        QCOMPARE(state.volume(), f.fixture.volume);
    }

    // A deletion that ends while a scan walks is applied to the scan's result before it is
    // published: the walk may have met the files before they went.
    void aDeletionEndingDuringAScanIsTakenOutOfItsResult() {
        LatchedFixture f;
        AppState state(f.services);
        const std::string home = f.fixture.locations.home;
        const std::string gone = f.fixture.tree.file("Users/a/Projects/gone.bin", "gone");
        state.startScan(ScanTarget::folder(home));
        // Waiting for the seam to be called ensures that the deletion below ends while the walk is
        // in progress.
        QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{1});
        bool ended = false;
        test::AppStateAccess(state).runDeletion(
            {DeletionRequest{
                .path = gone, .removal = Removal::Permanent, .confirmedRisk = Risk::Review}},
            true, [&ended](const DeletionReport&) { ended = true; });
        QTRY_VERIFY(ended);

        // The released result still lists `gone.bin` (2,000,000 bytes) beside `kept.bin`
        // (1,000,000 bytes), as if the walk had met it before the deletion.
        test::TreeBuilder builder(home);
        FileNode* projects = builder.folder(builder.root(), "Projects");
        builder.file(projects, "gone.bin", 2'000'000);
        builder.file(projects, "kept.bin", 1'000'000);
        f.fixture.scans.releaseWithResult(home, builder.finish());
        QTRY_VERIFY(state.scan() != nullptr);
        const FileNode* folder = state.scan()->root->children()[0];
        // The folder's size becomes 3,000,000 − 2,000,000 = 1,000,000. Its children keep the build
        // order, so index 0 is the deleted file.
        QCOMPARE(folder->size(), std::int64_t{1'000'000});
        QVERIFY(folder->children()[0]->deleted());
        QVERIFY(!folder->children()[1]->deleted());
    }

    void aScanWithoutResultOnlyRefreshesTheVolume() {
        LatchedFixture f;
        AppState state(f.services);
        auto previous = std::make_shared<ScanResult>(treeAt("/earlier"));
        test::AppStateAccess(state).setScan(previous, ScanTarget::home());
        state.startScan(ScanTarget::folder(f.b));
        f.fixture.volume = std::nullopt;
        const SignalRecorder recorder(state);
        // The walk ends with no result, and the volume has become unknown.
        f.fixture.scans.releaseWithResult(f.b, std::nullopt);
        QTRY_VERIFY(!state.isScanning());
        // Only the scanning flag and the volume change; the earlier scan and its revision stay.
        QCOMPARE(recorder.emitted(), (QList<QByteArray>{"isScanningChanged", "volumeChanged"}));
        QCOMPARE(state.scan(), std::shared_ptr<const ScanResult>(previous));
        QCOMPARE(state.revision(), std::int64_t{1});
        QVERIFY(!state.volume().has_value());
    }

    void accessIsAskedForTheDiskAndHomeButNeverForAFolder() {
        LatchedFixture f;
        // Without full disk access, only targets that need it should trigger onboarding.
        f.fixture.fullDiskAccess = false;
        AppState state(f.services);
        state.startScan(ScanTarget::folder(f.a));
        QVERIFY(state.isScanning());
        // A chosen folder starts at once without asking for access.
        QVERIFY(!state.showAccessOnboarding());
        QVERIFY(!state.hasFullDiskAccess());

        for (const ScanTarget& target : {ScanTarget::home(), ScanTarget::wholeDisk()}) {
            // The flag is cleared before each start, so every pass proves that its own start
            // raised it again.
            state.setShowAccessOnboarding(false);
            state.startScan(target);
            // The refused start still records its target, but it launches no walk.
            QCOMPARE(state.scanTarget(), target);
            QVERIFY(state.showAccessOnboarding());
        }
        // The refused starts left the running scan alone: it still counts.
        QSignalSpy published(&state, &AppState::scanChanged);
        f.fixture.scans.releaseToWalk(f.a);
        QVERIFY(published.wait());
        QCOMPARE(std::string(state.scan()->root->name()), f.a);
        QCOMPARE(state.scannedTarget(), std::optional(ScanTarget::folder(f.a)));
        // The walk of `a` is published while the recorded target stays on the later, refused
        // whole-disk start.
        QCOMPARE(state.scanTarget(), ScanTarget::wholeDisk());
        QCOMPARE(f.fixture.scans.calls().size(), std::size_t{1});

        // Once the user skipped the onboarding, the disk is scanned without access; with
        // access granted in the meantime, the new answer is published.
        state.setAccessOnboardingSkipped(true);
        f.fixture.fullDiskAccess = true;
        // With no argument, the start scans the current target, which is the whole disk. Its walk
        // runs on the data volume path, and the access answer is read again.
        state.startScan();
        QVERIFY(state.isScanning());
        QVERIFY(state.hasFullDiskAccess());
        QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{2});
        QCOMPARE(f.fixture.scans.calls()[1].rootPath, f.fixture.locations.dataVolume);
    }

    void theExclusionsAreTakenWhenTheScanStarts() {
        LatchedFixture f;
        AppState state(f.services);
        // Settings hold real paths or matching ones; the scanner wants matching paths.
        QVERIFY(state.setExcludedPaths({f.fixture.tree.path("Users/a/A/cache"), "/Users/a/B/x"}));
        state.startScan(ScanTarget::folder(f.a));
        // Changing the stored exclusions after the start must not reach the walk already started.
        test::AppStateAccess(state).setExcludedRaw("/elsewhere");
        QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{1});
        QCOMPARE(f.fixture.scans.calls()[0].exclusions,
                 (Scanner::Exclusions{"/Users/a/A/cache", "/Users/a/B/x"}));
    }

    // A chosen folder given by a link (~/Videos -> /mnt/data/Videos) is walked where it is,
    // and an exclusion written through the link still counts, so the tree's paths are those
    // the deletion road acts on.
    void aFolderGivenThroughALinkIsScannedWhereItIs() {
        LatchedFixture f;
        test::FixtureTree& tree = f.fixture.tree;
        tree.allocatedFile("mnt/data/Videos/clip.mov", 1'048'576);
        tree.symlink(tree.path("mnt/data/Videos"), "Users/a/Videos");
        AppState state(f.services);
        QVERIFY(state.setExcludedPaths({tree.path("Users/a/Videos/cache")}));
        state.startScan(ScanTarget::folder(tree.path("Users/a/Videos")));
        QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{1});
        // The walk's root is the link's target, and the exclusion written through the link is
        // rewritten under that target.
        QCOMPARE(f.fixture.scans.calls()[0].rootPath, tree.path("mnt/data/Videos"));
        QCOMPARE(f.fixture.scans.calls()[0].exclusions,
                 (Scanner::Exclusions{"/mnt/data/Videos/cache"}));
    }

    void quittingCancelsTheRunningScan() {
        LatchedFixture f;
        AppState state(f.services);
        state.startScan(ScanTarget::folder(f.a));
        // Quitting ends the scan at once, before its walk is released.
        state.prepareToQuit();
        QVERIFY(!state.isScanning());
        f.fixture.scans.releaseToWalk(f.a);
        settleJobs();
        QCOMPARE(f.fixture.scans.outcomes().size(), std::size_t{1});
        // The walk ends without a result, and no scan is ever published.
        QVERIFY(!f.fixture.scans.outcomes()[0].gaveResult);
        QVERIFY(state.scan() == nullptr);
    }

    void startsFromASettingsFileAndScansARealFolderOnAWorker() {
        AppFixture fixture;
        const std::string documents = fixture.tree.path("Users/a/Documents");
        fixture.tree.allocatedFile("Users/a/Documents/movie.mov", 1'048'576);
        fixture.tree.file("Users/a/Documents/notes.txt", "hello");
        fixture.tree.allocatedFile("Users/a/Documents/skip/big.bin", 2'097'152);
        const std::string settingsFile = JsonSettings::defaultPath(fixture.locations);
        std::filesystem::create_directories(std::filesystem::path(settingsFile).parent_path());
        // The settings file sets the opening section and excluded paths, and asks for an automatic
        // scan of Documents given with a trailing slash.
        std::ofstream(settingsFile)
            << "{\"initialSection\": \"explorer\", \"autoScan\": \"" << documents
            << "/\", \"excludedPaths\": \"" << documents << "/skip\"}";
        JsonSettings settings(settingsFile);
        // Access is refused, but a folder scan does not need it.
        fixture.fullDiskAccess = false;

        AppServices services = fixture.services(settings);
        QThread* scannedOn = nullptr;
        // Wraps the real walk so the test can record the thread it runs on.
        services.scan = [walk = services.scan, &scannedOn](Scanner& scanner,
                                                           const std::string& rootPath,
                                                           const Scanner::Exclusions& exclusions,
                                                           const Scanner::Progress& progress) {
            scannedOn = QThread::currentThread();
            return walk(scanner, rootPath, exclusions, progress);
        };
        AppState state(services);
        QThread* publishedOn = nullptr;
        connect(&state, &AppState::scanChanged, this,
                [&publishedOn] { publishedOn = QThread::currentThread(); });
        // Building the state alone applies the settings: it opens the Explorer section and starts
        // the automatic scan.
        QCOMPARE(state.section(), AppSection::Explorer);
        QVERIFY(state.isScanning());

        QTRY_VERIFY(publishedOn != nullptr);
        QThread* const gui = QCoreApplication::instance()->thread();
        QCOMPARE(publishedOn, gui);
        // The walk must run on a worker thread, while the publish happens on the GUI thread.
        QVERIFY(scannedOn != nullptr && scannedOn != gui);
        const auto scan = state.scan();
        // The root path comes back without the trailing slash from the settings file.
        QCOMPARE(scan->rootPath, documents);
        // The excluded `skip` folder's file is not counted, leaving two files. The root holds one
        // child, `movie.mov`.
        QCOMPARE(scan->totalFiles, std::int64_t{2});
        QCOMPARE(scan->root->children().size(), std::size_t{1});
        QCOMPARE(std::string(scan->root->children()[0]->name()), std::string("movie.mov"));
        QCOMPARE(state.scannedTarget(), std::optional(ScanTarget::folder(documents)));
        QCOMPARE(state.explorerStack(), std::vector<const FileNode*>{scan->root});
        QCOMPARE(state.revision(), std::int64_t{1});
        QVERIFY(!state.isScanning());
    }
};

} // namespace

DORVALE_QT_TEST(ScanControlTest)

} // namespace dorvale

#include "ScanControlTest.moc"
