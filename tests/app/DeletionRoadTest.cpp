/*
 * Tests the way from a deletion plan to removed files, the toast, the history and the scan views
 * in AppState. RoadFixture zeroes every delay, builds PlanItems carrying the fixture's current
 * safety verdict, and its run helper drives AppStateAccess::runDeletion and waits for the report.
 * The tests cover how a plan drops items nested in another and is carried out only once, how the
 * toast and the failures reflect what was actually removed, how verdicts are checked again at
 * deletion, how removeDeleted updates sizes, lists and the explorer stack, how an undo restores or
 * refuses, how a run records its history item by item and stops when quitting, and how long plans
 * are made and run on the worker pool. A Gate holds a run inside its third item so a test can
 * inspect the history file mid-run.
 */
#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/RunInBackground.hpp"
#include "platform/FileVersion.hpp"
#include "platform/Paths.hpp"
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
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dorvale {
namespace {

using test::AppFixture;
using test::child;
using test::contentsOf;
using test::exists;
using test::SignalRecorder;

// The state of a fixture with no floors, so runs publish as soon as they end.
struct RoadFixture {
    RoadFixture() {
        services.delays = Delays{.smartScanFloor = {},
                                 .smartCleanFloor = {},
                                 .toastLifetime = {},
                                 .backgroundInterval = {}};
    }

    // The verdict is computed now, from the path alone, so it is what the plan shows; the name is
    // the path's last component and removal defaults to Trash.
    PlanItem item(const std::string& path, std::int64_t size, Removal removal = Removal::Trash) {
        return PlanItem{PlanCandidate{.path = path,
                                      .name = std::string(lastComponent(path)),
                                      .size = size,
                                      .removal = removal},
                        fixture.safety.verdict(path)};
    }

    // Runs the requests and waits for the run's end.
    DeletionReport run(AppState& state, std::vector<DeletionRequest> requests,
                       bool silently = false) {
        // If the run does not end within qWaitFor's timeout, a default report is returned and the
        // caller's checks fail on it.
        std::optional<DeletionReport> report;
        test::AppStateAccess(state).runDeletion(
            std::move(requests), silently,
            [&report](const DeletionReport& done) { report = done; });
        [[maybe_unused]] const bool ended =
            QTest::qWaitFor([&report] { return report.has_value(); });
        return report.value_or(DeletionReport{});
    }

    AppFixture fixture;
    AppServices services = fixture.services();
};

// Each request gets a fresh id and is confirmed up to Review risk, so a Review verdict alone does
// not hold it back.
DeletionRequest request(std::string path, Removal removal) {
    return DeletionRequest{.id = Uuid::random(),
                           .path = std::move(path),
                           .removal = removal,
                           .confirmedRisk = Risk::Review};
}

std::vector<std::string> paths(const std::vector<PlanItem>& items) {
    std::vector<std::string> result;
    for (const PlanItem& item : items) {
        result.push_back(item.path);
    }
    return result;
}

std::vector<Uuid> idsOf(const std::vector<HistoryEntry>& entries) {
    std::vector<Uuid> ids;
    for (const HistoryEntry& entry : entries) {
        ids.push_back(entry.id);
    }
    return ids;
}

// A bucket with no entry reads as 0, so an emptied bucket compares as 0 whether its entry is gone
// or zero.
std::int64_t bucketTotal(const ScanResult& scan, StorageBucket bucket) {
    const auto found = scan.bucketTotals.find(bucket);
    return found == scan.bucketTotals.end() ? 0 : found->second;
}

// Under `root`: A/B/f.pdf (1,000 bytes), A/g.pdf (2,000) and h.mov (4,000).
std::shared_ptr<ScanResult> smallTree(const std::string& root) {
    test::TreeBuilder builder(root);
    FileNode* a = builder.folder(builder.root(), "A");
    FileNode* b = builder.folder(a, "B");
    builder.file(b, "f.pdf", 1'000, {.bucket = StorageBucket::Documents});
    builder.file(a, "g.pdf", 2'000, {.bucket = StorageBucket::Documents});
    builder.file(builder.root(), "h.mov", 4'000, {.bucket = StorageBucket::Video});
    return std::make_shared<ScanResult>(builder.finish());
}

// Files to move to the Trash, the third an application whose verdict asks which
// applications run, where a test can hold the run.
std::vector<DeletionRequest> heldRun(RoadFixture& f, int count) {
    // Items 0, 1, 3 and onward are plain files; item 2 is an application bundle, so the run stops
    // at it while the workspace's hold is closed, with items 0 and 1 already done.
    std::vector<DeletionRequest> requests;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Users/a/Projects/item" + std::to_string(i);
        if (i == 2) {
            f.fixture.tree.file(name + ".app/Contents/Info.plist",
                                "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                "<key>CFBundleIdentifier</key><string>com.example.Held</string>"
                                "</dict></plist>");
            requests.push_back(request(f.fixture.tree.path(name + ".app"), Removal::Trash));
        } else {
            requests.push_back(request(f.fixture.tree.file(name, "x"), Removal::Trash));
        }
    }
    return requests;
}

template <typename Items>
std::vector<std::string> originalPaths(const Items& items) {
    std::vector<std::string> result;
    for (const auto& item : items) {
        if constexpr (requires { item.originalPath; }) {
            result.push_back(item.originalPath);
        } else {
            result.push_back(item.path);
        }
    }
    return result;
}

struct NestingCase {
    const char* name;
    std::vector<std::string> given;
    std::vector<std::string> kept;
};

// undoable is how many entries the toast offers to undo; detail empty means the toast has no
// second line.
struct MessageCase {
    const char* name;
    std::vector<DeletionRequest> requests;
    QString message;
    std::optional<QString> detail;
    std::size_t undoable;
};

class DeletionRoadTest final : public QObject {
    Q_OBJECT

private slots:
    void thePlanLeavesOutItemsInsideAnotherItem() {
        // Nesting is by whole path component, so "/a/bc" is not inside "/a/b"; a container listed
        // last still drops the earlier inner item and keeps the order of the rest; the same path
        // twice is kept twice.
        const NestingCase cases[] = {
            {"inner item", {"/a/b", "/a/b/c"}, {"/a/b"}},
            {"container listed last", {"/a/b/c/d", "/x", "/a"}, {"/x", "/a"}},
            {"name sharing a prefix", {"/a/b", "/a/bc"}, {"/a/b", "/a/bc"}},
            {"same path twice", {"/a/b", "/a/b"}, {"/a/b", "/a/b"}},
        };
        RoadFixture f;
        AppState state(f.services);
        for (const NestingCase& nesting : cases) {
            std::vector<PlanItem> items;
            for (const std::string& path : nesting.given) {
                items.push_back(f.item(path, 1));
            }
            // Each request replaces the plan shown.
            test::AppStateAccess(state).requestDeletion("Delete", items);
            QVERIFY2(state.plan().has_value(), nesting.name);
            QVERIFY2(paths(state.plan()->items) == nesting.kept, nesting.name);
            QCOMPARE(state.plan()->title, QString("Delete"));
        }
        QSignalSpy planChanged(&state, &AppState::planChanged);
        const Uuid shown = state.plan()->id;
        // An empty request leaves the plan, its id and the planChanged count untouched.
        test::AppStateAccess(state).requestDeletion("Nothing", {});
        QCOMPARE(planChanged.count(), 0);
        QCOMPARE(state.plan()->id, shown);
    }

    void theToastSaysWhatTheRunWon() {
        RoadFixture f;
        AppState state(f.services);
        // What is credited is what the file occupies: whole blocks of 4,096 bytes.
        const auto file = [&f](const std::string& name, std::int64_t bytes) {
            return f.fixture.tree.allocatedFile("Users/a/Downloads/" + name, bytes);
        };
        const std::string missing = f.fixture.tree.path("Users/a/Downloads/missing");
        const std::string documents = f.fixture.tree.folder("Users/a/Documents");
        // Traced: 1,500,000 bytes occupy 367 blocks (1,503,232 bytes) and read "1.5 MB"; 2,000,000
        // bytes occupy 489 blocks and read "2 MB"; the missing path fails, and the Documents
        // folder is skipped as protected, so the last case deletes nothing and reports two items.
        const MessageCase cases[] = {
            {"freed",
             {request(file("a", 1'500'000), Removal::Permanent)},
             "1.5 MB freed",
             std::nullopt,
             0},
            {"moved",
             {request(file("b", 2'000'000), Removal::Trash)},
             "2 MB moved to the Trash",
             std::nullopt,
             1},
            {"both",
             {request(file("c", 1'500'000), Removal::Permanent),
              request(file("d", 2'000'000), Removal::Trash)},
             "1.5 MB freed · 2 MB in the Trash",
             std::nullopt,
             1},
            {"nothing won",
             {request(file("e", 0), Removal::Permanent)},
             "0 bytes freed",
             std::nullopt,
             0},
            {"one failure",
             {request(file("g", 1'000'000), Removal::Permanent),
              request(missing, Removal::Permanent)},
             "1 MB freed",
             "1 item couldn't be deleted. Details in History.",
             0},
            {"nothing deleted",
             {request(missing, Removal::Trash), request(documents, Removal::Trash)},
             "Nothing was deleted",
             "2 items couldn't be deleted. Details in History.",
             0},
        };
        for (const MessageCase& message : cases) {
            const DeletionReport report = f.run(state, message.requests);
            QVERIFY2(state.toast().has_value(), message.name);
            QVERIFY2(state.toast()->message == message.message,
                     qPrintable(message.name + (": " + state.toast()->message)));
            QVERIFY2(state.toast()->detail == message.detail, message.name);
            QVERIFY2(state.toast()->undoable.size() == message.undoable, message.name);
            // The failures are this run's alone, protected skips last.
            std::vector<DeletionFailure> failures = report.failures;
            failures.insert(failures.end(), report.skippedProtected.begin(),
                            report.skippedProtected.end());
            QVERIFY2(state.failures() == failures, message.name);
        }
        // After the last case only its two failures remain: the failing path first, then the
        // protected skip.
        QCOMPARE(state.failures().size(), std::size_t{2});
        QCOMPARE(state.failures()[0].path, missing);
        QCOMPARE(state.failures()[1].path, documents);
        QVERIFY(exists(documents));
    }

    // The plan measured a big file; by the time it goes it has been replaced by a small one,
    // and the toast and the history credit only that.
    void theToastAndTheHistoryCreditWhatWasRemoved() {
        RoadFixture f;
        AppState state(f.services);
        const std::string file =
            f.fixture.tree.allocatedFile("Users/a/Downloads/big.bin", 1'000'000);
        test::AppStateAccess(state).requestDeletion("Delete", {f.item(file, 1'000'000)});
        QCOMPARE(state.plan()->items.front().verdict.risk, Risk::Safe);
        std::filesystem::remove(file);
        f.fixture.tree.file("Users/a/Downloads/big.bin", "small");
        const std::int64_t small = test::allocated(file);
        QVERIFY(small < 1'000'000);

        QSignalSpy toast(&state, &AppState::toastChanged);
        // A view that follows the announcement finds the run in the history already.
        std::size_t recordedAtToast = 0;
        // The history is read at the moment the toast is announced, to show it is recorded first.
        connect(&state, &AppState::toastChanged, this,
                [&] { recordedAtToast = state.history().entries().size(); });
        // false: no review acknowledgement, which this Safe item does not need.
        state.performDeletion(*state.plan(), false);
        QVERIFY(toast.wait());
        QCOMPARE(recordedAtToast, std::size_t{1});
        QVERIFY(state.failures().empty());
        QCOMPARE(state.toast()->message, byteText(small) + " moved to the Trash");
        QCOMPARE(state.history().entries().front().size, small);
    }

    void aSilentRunShowsNothingButRecordsItsHistory() {
        RoadFixture f;
        AppState state(f.services);
        const std::string file = f.fixture.tree.allocatedFile("Users/a/Downloads/a", 4'096);
        // A toast set before the run, which a silent run must not replace.
        state.setToast(
            Toast{.id = Uuid::random(), .message = "Shown", .detail = {}, .undoable = {}});
        const Toast shown = *state.toast();
        QSignalSpy history(&state, &AppState::historyChanged);

        const DeletionReport report = f.run(state, {request(file, Removal::Trash)}, true);
        // 4,096 bytes: the single block the file occupies.
        QCOMPARE(report.movedToTrash, std::int64_t{4'096});
        QCOMPARE(state.toast(), std::optional(shown));
        QVERIFY(state.failures().empty());
        // The history is still announced, once.
        QCOMPARE(history.count(), 1);
        QCOMPARE(state.history().entries().size(), std::size_t{1});
    }

    void protectedItemsNeverReachTheEngineAndReviewItemsNeedTheAcknowledgement() {
        RoadFixture f;
        AppState state(f.services);
        const std::string documents = f.fixture.tree.folder("Users/a/Documents");
        const std::string download = f.fixture.tree.allocatedFile("Users/a/Downloads/a.zip", 4'096);
        const std::string personal = f.fixture.tree.allocatedFile("Users/a/Projects/b.txt", 4'096);

        test::AppStateAccess(state).requestDeletion("Protected", {f.item(documents, 100)});
        QCOMPARE(state.plan()->items.front().verdict.risk, Risk::Protected);
        QSignalSpy toast(&state, &AppState::toastChanged);
        // Even with the acknowledgement given, the protected item is not deleted; the plan closes
        // at once.
        state.performDeletion(*state.plan(), true);
        QVERIFY(!state.plan().has_value());
        QVERIFY(toast.wait());
        QCOMPARE(state.toast()->message, QString("Nothing was deleted"));
        // A protected item left out of the plan counts as no failure and adds no detail.
        QVERIFY(!state.toast()->detail.has_value());
        QVERIFY(state.failures().empty());
        QVERIFY(exists(documents));

        test::AppStateAccess(state).requestDeletion("Mixed",
                                                    {f.item(download, 100), f.item(personal, 100)});
        // The file in Projects is a Review item, and the run below is not acknowledged.
        QCOMPARE(state.plan()->items.back().verdict.risk, Risk::Review);
        state.performDeletion(*state.plan(), false);
        QVERIFY(toast.wait());
        QVERIFY(!exists(download));
        QVERIFY(exists(personal));
        // Only the download went; the unacknowledged Review item stays without a failure or a
        // detail.
        QCOMPARE(state.toast()->message, QString("4 KB moved to the Trash"));
        QVERIFY(!state.toast()->detail.has_value());
        QVERIFY(state.failures().empty());
    }

    // The plan showed the item as safe, so the user did not need to include review items;
    // by the time it is deleted its verdict asks for review, so it stays.
    void anItemShownSafeThatNowNeedsReviewStays() {
        RoadFixture f;
        AppState state(f.services);
        const std::string personal = f.fixture.tree.file("Users/a/Projects/b.txt", "b");
        PlanItem shown = f.item(personal, 1);
        QCOMPARE(shown.verdict.risk, Risk::Review);
        // The verdict is forged as Safe to stand for a plan made before the item's verdict
        // changed.
        shown.verdict = SafetyVerdict{.risk = Risk::Safe, .reason = "Shown as safe."};
        test::AppStateAccess(state).requestDeletion("Delete", {shown});
        QSignalSpy toast(&state, &AppState::toastChanged);
        state.performDeletion(*state.plan(), false);
        QVERIFY(toast.wait());
        QVERIFY(exists(personal));
        QCOMPARE(state.toast()->message, QString("Nothing was deleted"));
        QCOMPARE(state.failures().size(), std::size_t{1});
        // The failure gives the verdict computed at deletion time, not the forged one.
        QCOMPARE(state.failures().front().reason, f.fixture.safety.verdict(personal).reason);
    }

    void permanentDeleteRemovesATrashItemOutright() {
        RoadFixture f;
        AppState state(f.services);
        const std::string file = f.fixture.tree.allocatedFile("Users/a/Downloads/a.zip", 2'000'000);
        // With permanent delete on, an item planned for the Trash is removed outright: freed,
        // nothing to undo, no Trash path and no copy in the Trash folder.
        state.setPermanentDelete(true);
        test::AppStateAccess(state).requestDeletion("Delete",
                                                    {f.item(file, 2'000'000, Removal::Trash)});
        QSignalSpy toast(&state, &AppState::toastChanged);
        state.performDeletion(*state.plan(), false);
        QVERIFY(toast.wait());
        QVERIFY(!exists(file));
        QCOMPARE(state.toast()->message, QString("2 MB freed"));
        QVERIFY(state.toast()->undoable.empty());
        QVERIFY(!state.history().entries().front().trashPath.has_value());
        QVERIFY(!exists(f.fixture.locations.trashFolder() + "/a.zip"));
    }

    void aPlanIsCarriedOutOnlyOnce() {
        RoadFixture f;
        AppState state(f.services);
        const std::string file = f.fixture.tree.allocatedFile("Users/a/Downloads/a.zip", 1'000'000);
        test::AppStateAccess(state).requestDeletion("Delete", {f.item(file, 1'000'000)});
        const DeletionPlan plan = *state.plan();

        // A plan that is not the one shown is ignored.
        DeletionPlan other = plan;
        other.id = Uuid::random();
        // A plan whose id differs from the one shown is ignored and the shown plan stays open.
        state.performDeletion(other, true);
        QVERIFY(state.plan().has_value());
        QCOMPARE(state.plan()->id, plan.id);

        QSignalSpy toast(&state, &AppState::toastChanged);
        state.performDeletion(plan, true);
        // The second call finds the plan already taken, so only one run happens.
        state.performDeletion(plan, true);
        QVERIFY(toast.wait());
        // Draining the pool and the posted events makes sure no second run could still announce
        // itself.
        QVERIFY(workerPool().waitForDone(30'000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(toast.count(), 1);
        QCOMPARE(state.toast()->message, QString("1 MB moved to the Trash"));
        QCOMPARE(state.toast()->undoable.size(), std::size_t{1});
        QCOMPARE(state.history().entries().size(), std::size_t{1});
    }

    void removeDeletedTakesAnItemOffItsAncestorsOnce() {
        // Run with the root "/" too, so paths joined onto a bare root work the same way.
        for (const std::string root : {"/r", "/"}) {
            RoadFixture f;
            AppState state(f.services);
            test::AppStateAccess(state).setScan(smallTree(root), std::nullopt);
            const ScanResult& scan = *state.scan();
            const FileNode* a = child(scan.root, "A");
            const FileNode* f1 = child(child(a, "B"), "f.pdf");
            const std::string aPath = joinPath(root, "A");
            QSignalSpy scanChanged(&state, &AppState::scanChanged);

            // Traced: A goes from 3,000 to 2,000, the root from 7,000 to 6,000 and from three
            // files to two, and Documents from 3,000 to 2,000; the revision is 2 and the scan is
            // announced once.
            test::AppStateAccess(state).removeDeleted({joinPath(root, "A/B/f.pdf")});
            QVERIFY(f1->deleted());
            QCOMPARE(a->size(), std::int64_t{2'000});
            QCOMPARE(scan.root->size(), std::int64_t{6'000});
            QCOMPARE(scan.root->fileCount(), std::int64_t{2});
            QCOMPARE(bucketTotal(scan, StorageBucket::Documents), std::int64_t{2'000});
            QCOMPARE(state.revision(), std::int64_t{2});
            QCOMPARE(scanChanged.count(), 1);

            // A now loses g.pdf's 2,000 bytes as well, leaving the root with h.mov's 4,000 and
            // Documents at 0.
            test::AppStateAccess(state).removeDeleted({aPath});
            QCOMPARE(scan.root->size(), std::int64_t{4'000});
            QCOMPARE(bucketTotal(scan, StorageBucket::Documents), std::int64_t{0});

            // Named again (restored and deleted a second time before a new scan), or named
            // inside a deleted folder: no figure moves, but the revision still rises.
            const SignalRecorder recorder(state);
            test::AppStateAccess(state).removeDeleted(
                {aPath, joinPath(root, "A/g.pdf"), joinPath(root, "A/B/f.pdf")});
            QCOMPARE(scan.root->size(), std::int64_t{4'000});
            QCOMPARE(scan.root->fileCount(), std::int64_t{1});
            QCOMPARE(bucketTotal(scan, StorageBucket::Video), std::int64_t{4'000});
            QCOMPARE(recorder.emitted(), QList<QByteArray>{"revisionChanged"});
            // Only the revision moves, from 3 to 4.
            QCOMPARE(state.revision(), std::int64_t{4});

            // An empty list changes nothing, not even the revision.
            test::AppStateAccess(state).removeDeleted({});
            QCOMPARE(state.revision(), std::int64_t{4});
        }
    }

    // The explorer goes back to its deepest folder still there, never below the root, and
    // stays where it is when nothing it shows went.
    void theExplorerStackIsCutToItsDeepestLiveFolder() {
        struct Case {
            const char* deleted;
            std::size_t kept;
        };
        // Deleting B keeps root and A; deleting h.mov, which the stack does not show, keeps all
        // three with no signal; deleting the root keeps the root alone.
        for (const Case& cut : {Case{"/r/A/B", 2}, Case{"/r/h.mov", 3}, Case{"/r", 1}}) {
            RoadFixture f;
            AppState state(f.services);
            test::AppStateAccess(state).setScan(smallTree("/r"), std::nullopt);
            const FileNode* root = state.scan()->root;
            const FileNode* a = child(root, "A");
            const std::vector<const FileNode*> stack{root, a, child(a, "B")};
            state.openInExplorer(stack.back());
            QSignalSpy changed(&state, &AppState::explorerStackChanged);
            test::AppStateAccess(state).removeDeleted({cut.deleted});
            QVERIFY2(state.explorerStack() ==
                         std::vector<const FileNode*>(stack.begin(), stack.begin() + cut.kept),
                     cut.deleted);
            QCOMPARE(changed.count(), cut.kept == stack.size() ? 0 : 1);
        }
    }

    void everythingInsideADeletedFolderLeavesEveryList() {
        RoadFixture f;
        AppState state(f.services);
        test::AppStateAccess(state).setScan(smallTree("/r"), std::nullopt);
        const FileNode* root = state.scan()->root;
        const FileNode* a = child(root, "A");
        test::AppStateAccess(state).setApps(
            {InstalledApp{.path = "/r/A/X.app"}, InstalledApp{.path = "/r/Y.app"}});
        test::AppStateAccess(state).setLeftovers(
            {Leftover{.path = "/r/A"}, Leftover{.path = "/r/AB"}});
        JunkFinding finding{.rule = JunkRule::all().front(), .items = {}};
        finding.items = {JunkItem{.id = "/r/A/B/cache"}, JunkItem{.id = "/r/h.mov"}};
        // A finding whose only item is inside A: it stays listed with no items.
        JunkFinding emptied{.rule = JunkRule::all().back(), .items = {JunkItem{.id = "/r/A/old"}}};
        test::AppStateAccess(state).setJunk({finding, emptied});
        const FileNode* h = child(root, "h.mov");
        const FileNode* g = child(a, "g.pdf");
        const FileNode* f1 = child(child(a, "B"), "f.pdf");
        // Group x keeps only h.mov and group y keeps nothing; a group with fewer than two copies
        // left is dropped.
        test::AppStateAccess(state).setDuplicates(
            {DuplicateGroup{.id = "x", .size = 1, .files = {f1, g, h}},
             DuplicateGroup{.id = "y", .size = 1, .files = {g, f1}}});
        state.openInExplorer(child(a, "B"));
        const SignalRecorder recorder(state);

        test::AppStateAccess(state).removeDeleted({"/r/A"});
        // Every list touched is announced once, in this order, with the revision last.
        QCOMPARE(recorder.emitted(),
                 (QList<QByteArray>{"scanChanged", "explorerStackChanged", "appsChanged",
                                    "leftoversChanged", "junkChanged", "duplicatesChanged",
                                    "revisionChanged"}));
        QCOMPARE(state.explorerStack(), std::vector<const FileNode*>{root});
        QVERIFY(g->deleted() && f1->deleted() && !h->deleted());
        QCOMPARE(state.apps().size(), std::size_t{1});
        QCOMPARE(state.apps().front().path, std::string("/r/Y.app"));
        QCOMPARE(state.leftovers().size(), std::size_t{1});
        QCOMPARE(state.leftovers().front().path, std::string("/r/AB"));
        QCOMPARE(state.junk().size(), std::size_t{2});
        QCOMPARE(state.junk().front().items.size(), std::size_t{1});
        QCOMPARE(state.junk().front().items.front().id, std::string("/r/h.mov"));
        QVERIFY(state.junk().back().items.empty());
        QVERIFY(state.duplicates().empty());
    }

    void aDuplicateGroupLosesTheCopiesThatWereDeleted() {
        RoadFixture f;
        for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
            // Three files of the same size, 2,097,152 bytes, which the duplicate search puts in
            // one group.
            f.fixture.tree.allocatedFile(std::string("Users/a/Copies/") + name, 2'097'152);
        }
        AppState state(f.services);
        QSignalSpy scanned(&state, &AppState::scanChanged);
        state.startScan(ScanTarget::folder(f.fixture.tree.path("Users/a/Copies")));
        QVERIFY(scanned.wait());
        QSignalSpy duplicates(&state, &AppState::duplicatesChanged);
        state.findDuplicates();
        QVERIFY(duplicates.wait());
        QCOMPARE(state.duplicates().size(), std::size_t{1});
        const std::vector<const FileNode*> files = state.duplicates().front().files;
        QCOMPARE(files.size(), std::size_t{3});

        const auto deleteFile = [&](const FileNode* file) {
            test::AppStateAccess(state).requestDeletion("Delete",
                                                        {f.item(file->path(), file->size())});
            QSignalSpy toast(&state, &AppState::toastChanged);
            state.performDeletion(*state.plan(), true);
            return toast.wait();
        };
        QVERIFY(deleteFile(files[1]));
        QCOMPARE(state.duplicates().size(), std::size_t{1});
        // The group keeps its remaining copies in their order.
        QCOMPARE(state.duplicates().front().files,
                 (std::vector<const FileNode*>{files[0], files[2]}));
        QVERIFY(deleteFile(files[2]));
        // With one copy left the group no longer counts as duplicates.
        QVERIFY(state.duplicates().empty());
    }

    void anUndoBringsTheItemBackByteForByte() {
        RoadFixture f;
        AppState state(f.services);
        // 26 bytes built with an explicit length, so the embedded NUL and the high bytes are kept.
        const std::string bytes("first line\n\0\xff\xfe binary tail", 26);
        // The file name holds a non-ASCII byte, so the round trip covers such names too.
        const std::string file = f.fixture.tree.file("Users/a/Projects/notes \xe9.txt", bytes);
        f.run(state, {request(file, Removal::Trash)});
        QVERIFY(!exists(file));
        const std::vector<Uuid> undo = state.toast()->undoIds();
        QCOMPARE(undo.size(), std::size_t{1});

        state.restore(undo);
        QCOMPARE(contentsOf(file), bytes);
        QCOMPARE(state.toast()->message, QString("1 item restored"));
        QCOMPARE(state.toast()->detail, std::optional<QString>("Scan again to see updated sizes."));
        QVERIFY(state.toast()->undoable.empty());
        // The undo empties the toast's undo list and marks the history entry restored.
        QVERIFY(state.history().entries().front().restored);

        // A second Undo of the same toast finds it restored already.
        QCOMPARE(state.restore(undo).restored, 0);
        QCOMPARE(state.toast()->message, QString("0 items restored"));
        QCOMPARE(state.toast()->detail, std::optional<QString>("The item was restored already."));
        QCOMPARE(contentsOf(file), bytes);
    }

    // A restore names entries by id: those of the history, or of the Undo of the toast shown,
    // which still brings its items back after the history was cleared.
    void aRestoreTakesOnlyIdsOfKnownEntries() {
        RoadFixture f;
        AppState state(f.services);
        const std::string file = f.fixture.tree.file("Users/a/Projects/kept", "kept");
        f.run(state, {request(file, Removal::Trash)});
        // An id the history does not know restores nothing and says why.
        const AppState::RestoreOutcome unknown =
            state.restore({Uuid::random()}, AppState::RestoreFeedback::Silent);
        QCOMPARE(unknown.restored, 0);
        QCOMPARE(unknown.firstReason,
                 std::optional<QString>("The item is no longer in the history."));

        state.clearHistory();
        // The history is cleared, yet the ids from the toast's undo still restore the item.
        QCOMPARE(state.restore(state.toast()->undoIds()).restored, 1);
        QCOMPARE(contentsOf(file), std::string("kept"));
    }

    // A run records what it did as it goes: while it is held at its third item, the history
    // file already lists the first two; at its end the run is one block in request order.
    void aRunRecordsItsEntriesAsItGoes() {
        RoadFixture f;
        test::Gate gate;
        // The workspace hold passes the gate when the run checks the running applications for item
        // 2.
        f.fixture.workspace.holdRunning(gate.pass());
        AppState state(f.services);
        const std::vector<DeletionRequest> requests = heldRun(f, 4);
        bool ended = false;
        test::AppStateAccess(state).runDeletion(requests, true,
                                                [&ended](const DeletionReport&) { ended = true; });
        QTRY_COMPARE(gate.arrivals(), 1);
        // A fresh DeletionHistory reads the file from disk, so this sees what is saved, not what
        // is held in memory.
        QTRY_COMPARE(DeletionHistory(state.history().fileLocation()).entries().size(),
                     std::size_t{2});
        gate.open();
        QTRY_VERIFY(ended);
        // The file lists all four in request order.
        QCOMPARE(originalPaths(DeletionHistory(state.history().fileLocation()).entries()),
                 originalPaths(requests));
    }

    // Quitting stops a run between two items: the item in hand is finished and everything
    // the run did is recorded before the process may end; nothing after it is touched.
    void quittingStopsARunBetweenItemsWithItsRecordComplete() {
        RoadFixture f;
        test::Gate gate;
        f.fixture.workspace.holdRunning(gate.pass());
        AppState state(f.services);
        const std::vector<DeletionRequest> requests = heldRun(f, 5);
        test::AppStateAccess(state).runDeletion(requests, false);
        QTRY_COMPARE(gate.arrivals(), 1);
        // The gate is opened by a timer on the event loop, so prepareToQuit must process events
        // while it waits for the held item to finish.
        QTimer::singleShot(0, &state, [&gate] { gate.open(); });
        state.prepareToQuit();

        const std::vector<HistoryEntry> recorded =
            DeletionHistory(state.history().fileLocation()).entries();
        // Items 0 to 2 are recorded, item 2 being the one in hand when quitting began.
        QCOMPARE(originalPaths(recorded), originalPaths(std::vector<DeletionRequest>(
                                              requests.begin(), requests.begin() + 3)));
        for (const HistoryEntry& entry : recorded) {
            // Each recorded item really is in the Trash.
            QVERIFY(exists(*entry.trashPath));
        }
        // The items after the one in hand are never touched.
        QVERIFY(exists(requests[3].path) && exists(requests[4].path));
    }

    // Restoring many items rewrites the history once, not once per item.
    void anUndoOfManyItemsSavesTheHistoryOnce() {
        RoadFixture f;
        int writes = 0;
        f.services.writeHistory = [&writes](std::string_view path, std::string_view contents) {
            ++writes;
            return writeFileAtomically(path, contents);
        };
        AppState state(f.services);
        std::vector<DeletionRequest> requests;
        for (int i = 0; i < 50; ++i) {
            requests.push_back(
                request(f.fixture.tree.file("Users/a/Projects/many/" + std::to_string(i), "x"),
                        Removal::Trash));
        }
        f.run(state, requests);
        const std::vector<Uuid> undo = state.toast()->undoIds();
        QCOMPARE(undo.size(), std::size_t{50});
        // Writes made by the run itself are not counted.
        writes = 0;
        QCOMPARE(state.restore(undo).restored, 50);
        QCOMPARE(writes, 1);
    }

    // A restore from the history's own page says nothing in a toast, but the history and the
    // volume follow as after an Undo.
    void aSilentRestoreLeavesTheToastAlone() {
        RoadFixture f;
        AppState state(f.services);
        const std::string file = f.fixture.tree.file("Users/a/Projects/a.txt", "a");
        f.run(state, {request(file, Removal::Trash)});
        const std::optional<Toast> shown = state.toast();
        QSignalSpy history(&state, &AppState::historyChanged);
        // Both the history and the volume are announced once, as after an Undo.
        QSignalSpy volume(&state, &AppState::volumeChanged);

        QCOMPARE(state.restore(idsOf(state.history().entries()), AppState::RestoreFeedback::Silent)
                     .restored,
                 1);
        QVERIFY(exists(file));
        QCOMPARE(state.toast(), shown);
        QVERIFY(state.history().entries().front().restored);
        QCOMPARE(history.count(), 1);
        QCOMPARE(volume.count(), 1);
    }

    void anUndoNeverReplacesWhatStandsAtTheOriginalPath() {
        RoadFixture f;
        AppState state(f.services);
        const auto make = [&f](const char* name) {
            return f.fixture.tree.file(std::string("Users/a/Projects/") + name, name);
        };
        const std::string replaced = make("replaced");
        const std::string linked = make("linked");
        const std::string emptied = make("emptied");
        const std::string restored = make("restored");
        f.run(state, {request(replaced, Removal::Trash), request(linked, Removal::Trash),
                      request(emptied, Removal::Trash), request(restored, Removal::Trash)});
        const std::vector<HistoryEntry> undo = state.toast()->undoable;
        QCOMPARE(undo.size(), std::size_t{4});

        f.fixture.tree.file("Users/a/Projects/replaced", "new");
        // A link to a target that does not exist, which a check that follows links would not see.
        f.fixture.tree.symlink("/nowhere/at/all", "Users/a/Projects/linked");
        // The Trash copy of the third item is removed, so it has nothing to restore.
        std::filesystem::remove(*undo[2].trashPath);

        state.restore(idsOf(undo));
        QCOMPARE(state.toast()->message, QString("1 item restored"));
        // The first entry skipped gives its reason.
        QCOMPARE(state.toast()->detail,
                 std::optional<QString>("Something now stands at the item’s original place, so "
                                        "it stays in the Trash. Scan again to see updated sizes."));
        QCOMPARE(contentsOf(replaced), std::string("new"));
        QVERIFY(test::isLink(linked));
        // The two items skipped for what stands at their place stay in the Trash.
        QVERIFY(exists(*undo[0].trashPath) && exists(*undo[1].trashPath));
        QCOMPARE(contentsOf(restored), std::string("restored"));
        std::vector<bool> marked;
        for (const HistoryEntry& entry : undo) {
            for (const HistoryEntry& listed : state.history().entries()) {
                if (listed.id == entry.id) {
                    marked.push_back(listed.restored);
                }
            }
        }
        // Only the item actually brought back is marked restored.
        QCOMPARE(marked, (std::vector<bool>{false, false, false, true}));
    }

    void anUndoThatRestoresNothingSaysWhy() {
        RoadFixture f;
        AppState state(f.services);
        const std::string file = f.fixture.tree.file("Users/a/Projects/gone", "gone");
        f.run(state, {request(file, Removal::Trash)});
        const std::vector<HistoryEntry> undo = state.toast()->undoable;
        QCOMPARE(undo.size(), std::size_t{1});
        std::filesystem::remove(*undo[0].trashPath);

        state.restore(idsOf(undo));
        QCOMPARE(state.toast()->message, QString("0 items restored"));
        QCOMPARE(state.toast()->detail,
                 std::optional<QString>("The item is no longer in the Trash."));
    }

    void quittingWaitsForARunToRecordItsHistory() {
        RoadFixture f;
        AppState state(f.services);
        const std::string file = f.fixture.tree.allocatedFile("Users/a/Downloads/a.zip", 4'096);
        test::AppStateAccess(state).requestDeletion("Delete", {f.item(file, 4'096)});
        // false: the download is Safe, so no acknowledgement is needed.
        state.performDeletion(*state.plan(), false);
        // Nothing has gone back to the event loop: the run cannot have ended yet.
        QVERIFY(state.history().entries().empty());

        state.prepareToQuit();
        // The run stops at an item boundary: the item either went and is recorded, or was
        // never started.
        const bool gone = !exists(file);
        // One entry if the item went, none if it was never started.
        QCOMPARE(state.history().entries().size(), std::size_t{gone ? 1u : 0u});
        QVERIFY(!gone || state.history().entries().front().trashPath.has_value());
        // A second call with no run in progress must also return.
        state.prepareToQuit();
    }

    void uninstallAsksForTheBundleAndItsDataInTheLibrary() {
        RoadFixture f;
        AppState state(f.services);
        const std::string bundle = f.fixture.tree.path("Users/a/Applications/Foo.app");
        const std::string caches = f.fixture.tree.path("Users/a/Library/Caches/com.foo");
        InstalledApp app{.path = bundle, .name = "Foo", .appSize = 1'000};
        app.related = {RelatedItem{.path = caches, .label = "Caches", .size = 20},
                       RelatedItem{.path = bundle + "/Contents/Helper", .label = "Odd", .size = 1}};
        QSignalSpy planned(&state, &AppState::planChanged);
        state.uninstall(app);

        // The bundle's verdict reads its Info.plist and the running processes, so it is
        // computed on the pool; the sheet opens at once on the loading plan, and the finished
        // plan, with every verdict in place, takes its place under the same id.
        QVERIFY(state.plan().has_value() && state.plan()->loading);
        const Uuid id = state.plan()->id;
        QTRY_VERIFY(!state.plan()->loading);
        // Once for the loading plan and once for the finished one.
        QCOMPARE(planned.count(), 2);
        QCOMPARE(state.plan()->id, id);
        QCOMPARE(state.plan()->title, QString("Uninstall Foo"));
        const std::vector<PlanItem>& items = state.plan()->items;
        QCOMPARE(paths(items), (std::vector<std::string>{bundle, caches}));
        QCOMPARE(items[0].name, std::string("Foo"));
        QCOMPARE(items[0].size, std::int64_t{1'000});
        // A related item's name is its label, a middle dot and the last path component.
        QCOMPARE(items[1].name, std::string("Caches · com.foo"));
        QCOMPARE(items[1].size, std::int64_t{20});
        for (const PlanItem& item : items) {
            QCOMPARE(item.removal, Removal::Trash);
            QCOMPARE(item.verdict, f.fixture.safety.verdict(item.path));
        }
    }

    // A long plan opens at once, loading: nothing can be confirmed until its verdicts, made
    // on the pool with the items inside another item left out, fill it in.
    void aLongPlanOpensAtOnceAndFillsInFromThePool() {
        RoadFixture f;
        AppState state(f.services);
        const std::string downloads = f.fixture.locations.home + "/Downloads";
        std::vector<PlanCandidate> candidates;
        std::vector<std::string> kept;
        // largePlan items, enough to make the plan load on the pool.
        for (std::size_t i = 0; i < AppState::largePlan; ++i) {
            kept.push_back(downloads + "/file-" + std::to_string(i));
            candidates.push_back({.path = kept.back(), .name = "file", .size = 1});
        }
        // Lies inside file-7, so the finished plan leaves it out.
        candidates.push_back({.path = downloads + "/file-7/inside", .name = "inside", .size = 1});
        SignalRecorder recorder(state);
        state.planDeletion("Delete Items", std::move(candidates));
        QVERIFY(state.plan().has_value());
        QVERIFY(state.plan()->loading);
        QVERIFY(state.plan()->items.empty());
        QCOMPARE(state.plan()->title, QString("Delete Items"));
        const Uuid id = state.plan()->id;
        // Confirming a plan that is still loading does nothing; the plan stays open.
        state.performDeletion(*state.plan(), true);
        QVERIFY(state.plan().has_value());

        QTRY_VERIFY(!state.plan()->loading);
        QCOMPARE(state.plan()->id, id);
        QCOMPARE(paths(state.plan()->items), kept);
        QCOMPARE(state.plan()->items[7].verdict, f.fixture.safety.verdict(kept[7]));
        QVERIFY(workerPool().waitForDone(5'000));
        QCoreApplication::sendPostedEvents();
        // The early confirmation started no run: two plan announcements and no toast.
        QCOMPARE(recorder.emitted().count("planChanged"), 2);
        QCOMPARE(recorder.emitted().count("toastChanged"), 0);
    }

    void aPlanClosedOrReplacedWhileLoadingStaysSo_data() {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("closed") << false;
        QTest::newRow("replaced") << true;
    }

    void aPlanClosedOrReplacedWhileLoadingStaysSo() {
        QFETCH(bool, replaced);
        RoadFixture f;
        AppState state(f.services);
        state.uninstall(InstalledApp{.path = f.fixture.tree.path("Users/a/Applications/Foo.app"),
                                     .name = "Foo"});
        if (replaced) {
            test::AppStateAccess(state).requestDeletion(
                "Later", {PlanItem{{.path = f.fixture.tree.path("Users/a/x")}}});
        } else {
            state.dismissPlan();
        }

        // After the pool's work and its posted results, the late uninstall plan neither reopens a
        // closed sheet nor replaces the newer plan.
        QVERIFY(workerPool().waitForDone(5'000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(state.plan().has_value(), replaced);
        if (replaced) {
            QCOMPARE(state.plan()->title, QString("Later"));
        }
    }

    void aLoadingPlanThatEndsWithNoItemsCloses() {
        RoadFixture f;
        AppState state(f.services);
        // The candidates are made by a function, here one that yields none.
        state.planDeletion("Delete Items", [] { return std::vector<PlanCandidate>{}; });
        QVERIFY(state.plan().has_value() && state.plan()->loading);
        QTRY_VERIFY(!state.plan().has_value());
    }

    // A long plan's requests are made on the pool; the run then goes as for any plan.
    void aLongPlanIsCarriedOutFromThePool() {
        RoadFixture f;
        AppState state(f.services);
        std::vector<PlanItem> items;
        // largePlan + 1 items, so the run's requests are made on the pool.
        for (std::size_t i = 0; i <= AppState::largePlan; ++i) {
            items.push_back(f.item(
                f.fixture.tree.allocatedFile("Users/a/Downloads/f-" + std::to_string(i), 0), 0));
        }
        test::AppStateAccess(state).requestDeletion("Delete Items", items);
        QSignalSpy toast(&state, &AppState::toastChanged);
        state.performDeletion(*state.plan(), false);
        // The plan closes at once, before the run ends.
        QVERIFY(!state.plan().has_value());
        QVERIFY(toast.wait(30'000));
        // One history entry per item, even though every file is empty.
        QCOMPARE(state.history().entries().size(), items.size());
        QVERIFY(!exists(items.front().path));
        QVERIFY(!exists(items.back().path));
    }

    // A long plan of duplicate copies is made and carried out on the pool: each copy keeps the
    // copy that stays and its own way of removal, and a kept copy changed after the plan was
    // made still holds back every copy of its content.
    void aLongPlanOfCopiesKeepsTheirCheckOnThePool() {
        RoadFixture f;
        AppState state(f.services);
        const std::string kept = f.fixture.tree.file("Users/a/Documents/report.bin", "copies");
        // The kept copy's version is taken now, so a later change to it can be detected.
        const KeptCopy stays{.path = kept, .version = *FileVersion::at(kept)};
        std::vector<PlanCandidate> candidates;
        for (std::size_t i = 0; i <= AppState::largePlan; ++i) {
            const std::string copy =
                f.fixture.tree.file("Users/a/Downloads/copy-" + std::to_string(i), "copies");
            candidates.push_back({.path = copy,
                                  .name = "copy",
                                  .size = 6,
                                  .removal = Removal::Trash,
                                  .keptCopies = {stays}});
        }
        const std::string other = f.fixture.tree.file("Users/a/Downloads/other", "other");
        // This last candidate keeps no copy and leaves removal at its default.
        candidates.push_back({.path = other, .name = "other", .size = 5});
        state.planDeletion("Delete Duplicate Copies", candidates);
        QVERIFY(state.plan().has_value() && state.plan()->loading);
        QTRY_VERIFY(state.plan() && !state.plan()->loading);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            QCOMPARE(state.plan()->items[i].keptCopies, candidates[i].keptCopies);
            QCOMPARE(state.plan()->items[i].removal, candidates[i].removal);
        }

        // Changing the kept copy after the plan was made must hold back every copy of its content.
        f.fixture.tree.file("Users/a/Documents/report.bin", "edited!");
        QSignalSpy toast(&state, &AppState::toastChanged);
        state.performDeletion(*state.plan(), false);
        QVERIFY(toast.wait(30'000));
        for (const PlanCandidate& copy : std::span(candidates).first(candidates.size() - 1)) {
            QVERIFY(exists(copy.path));
        }
        // One failure per held-back copy, all giving the same reason.
        QCOMPARE(state.failures().size(), candidates.size() - 1);
        QCOMPARE(state.failures().front().reason,
                 std::string("“report.bin” changed since the search; search again."));
        // The one item that keeps nothing goes, and in its own way: for good.
        QVERIFY(!exists(other));
        QCOMPARE(state.history().entries().size(), std::size_t{1});
        // Its history entry has no Trash path: it was removed for good.
        QVERIFY(!state.history().entries().front().trashPath.has_value());
    }
};

} // namespace

DORVALE_QT_TEST(DeletionRoadTest)

} // namespace dorvale

#include "DeletionRoadTest.moc"
