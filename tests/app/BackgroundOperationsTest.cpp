/*
 * Tests the background services an AppState owns: when a scheduled automatic clean is due, the
 * low-space warning and its latch, the clean that starting begins and its notification, the rule
 * of one clean at a time, the single periodic timer, and launch at login. Each test builds a
 * BackgroundFixture whose AppFixture supplies fake settings, notifier, file tree and login items,
 * often swaps the junk scan for a function the test controls, then constructs AppState from the
 * services and drives start, checkSchedule, checkLowSpace or runAutoClean. A Gate holds a scan on
 * its worker thread so a test can observe autoCleanRunning while a clean is in flight, then opens
 * it and waits for the flag to drop. Outcomes are read from the values written to the fake
 * settings, the notifier's posted list and the state's history.
 */
#include "app/AppState.hpp"
#include "app/BackgroundServices.hpp"
#include "app/RunInBackground.hpp"
#include "app/SettingsKeys.hpp"
#include "support/FileChecks.hpp"
#include "support/TestValues.hpp"
#include "support/app/AppFixture.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/Gate.hpp"
#include "support/qt/QtTests.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dorvale {
namespace {

using namespace std::chrono_literals;
using test::AppFixture;
using test::FakeNotifier;
using test::Gate;

// Fixed timestamp: the due cases place their last clean at offsets from it, and a finished clean
// is expected to record exactly this time.
constexpr Timestamp now = 1'700'000'000;

struct BackgroundFixture {
    // An hour-long interval keeps the periodic timer from firing during any wait in these tests,
    // so only the explicit calls drive the schedule.
    BackgroundFixture() { services.delays.backgroundInterval = 1h; }

    // Starts the services and waits for the clean that starting began, if any.
    void startAndSettle(AppState& state) {
        // If start began no clean, the wait below succeeds at once.
        state.background().start();
        QVERIFY(QTest::qWaitFor([&state] { return !state.background().autoCleanRunning(); }));
    }

    AppFixture fixture;
    // Declared after fixture so that fixture is fully built before its services are taken from it.
    AppServices services = fixture.services();
};

// A junk scan that hands back the findings a test sets, whatever the rules.
JunkScanFunction fixedFindings(std::vector<JunkFinding> findings) {
    // The findings are captured by value and the rules, locations and clock are ignored, so a
    // clean deletes exactly these items.
    return [findings](std::span<const JunkRule>, const Locations&, const Clock&) {
        return findings;
    };
}

// One item under the "user-caches" rule, identified by its path, with the size the caller claims
// rather than what the file occupies.
JunkFinding cacheFinding(std::string path, std::int64_t size) {
    return JunkFinding{.rule = test::catalogueRule("user-caches"),
                       .items = {JunkItem{.id = std::move(path),
                                          .ruleID = "user-caches",
                                          .size = size,
                                          .fileCount = 1,
                                          .modified = {}}}};
}

// A missing schedule leaves the setting unwritten; a missing lastClean means no clean was ever
// recorded; due is whether start should begin a clean.
struct DueCase {
    const char* name;
    std::optional<std::string> schedule;
    std::optional<Timestamp> lastClean;
    bool due;
};

// warnings is the total posted so far, not the count for this step.
struct LatchStep {
    std::int64_t available;
    std::size_t warnings;
    bool latched;
};

// The notifications expected after a clean that frees `freed` bytes; empty means none.
struct NotificationCase {
    std::int64_t freed;
    std::vector<FakeNotifier::Notification> posted;
};

class BackgroundOperationsTest final : public QObject {
    Q_OBJECT

private slots:
    void theCleanIsDueOnceItsPeriodHasPassed() {
        // The boundaries: one second short of a day is not due, exactly 604,800 s is due for
        // weekly so the period counts as passed when elapsed time reaches it, 2,592,000 s (30
        // days) is due for monthly, and an unknown schedule text acts like off.
        const DueCase cases[] = {
            {"no schedule", std::nullopt, std::nullopt, false},
            {"off", "off", std::nullopt, false},
            {"unknown text", "hourly", std::nullopt, false},
            {"daily, never cleaned", "daily", std::nullopt, true},
            {"daily, a day less a second ago", "daily", now - 86'399, false},
            {"weekly at 604,799 s", "weekly", now - 604'799, false},
            {"weekly at 604,800 s", "weekly", now - 604'800, true},
            {"monthly at 30 days", "monthly", now - 2'592'000, true},
        };
        for (const DueCase& due : cases) {
            BackgroundFixture f;
            Gate held;
            // The scan waits at the gate, so a clean begun by start is still running when the flag
            // is checked.
            f.services.scanJunk = [pass = held.pass()](std::span<const JunkRule>, const Locations&,
                                                       const Clock&) {
                pass();
                return std::vector<JunkFinding>();
            };
            if (due.schedule) {
                f.fixture.settings.setText(SettingsKeys::cleanSchedule, *due.schedule);
            }
            if (due.lastClean) {
                f.fixture.settings.setDate(SettingsKeys::lastAutoClean, *due.lastClean);
            }
            AppState state(f.services);
            state.background().start();
            // Checked right after start, before any event is processed, so this sees only whether
            // start itself began a clean.
            QVERIFY2(state.background().autoCleanRunning() == due.due, due.name);
            // Opening the gate and waiting lets a held clean finish before this iteration's state
            // and fixture go away.
            held.open();
            QVERIFY(QTest::qWaitFor([&state] { return !state.background().autoCleanRunning(); }));
        }
    }

    void theLowSpaceWarningIsGivenOncePerCrossing() {
        BackgroundFixture f;
        // A threshold of 10 GB, counted in units of 1,000,000,000 bytes as the steps show.
        f.fixture.settings.setInteger(SettingsKeys::lowSpaceGB, 10);
        AppState state(f.services);
        BackgroundServices& background = state.background();
        // Traced: 9,999,999,999 is below 10,000,000,000 and warns and latches; 5 GB and even
        // 12,000,000,000 keep the latch with no new warning; only 12,000,000,001 releases it;
        // exactly 10,000,000,000 is not below the threshold; the final drop warns a second time.
        const LatchStep steps[] = {
            {9'999'999'999, 1, true},   {5'000'000'000, 1, true},   {12'000'000'000, 1, true},
            {12'000'000'001, 1, false}, {10'000'000'000, 1, false}, {20'000'000'000, 1, false},
            {9'999'999'999, 2, true},
        };
        for (const LatchStep& step : steps) {
            // Counted per step so each step's settings writes can be checked on their own.
            const int writes = f.fixture.settings.changeCount();
            const bool wasLatched = background.lowSpaceNotified();
            test::AppStateAccess(state).setVolume(
                VolumeInfo{"Disk", 500'000'000'000, step.available, step.available});
            background.checkLowSpace();
            QCOMPARE(f.fixture.notifier.posted().size(), step.warnings);
            QCOMPARE(background.lowSpaceNotified(), step.latched);
            // The latch is written only when it changes.
            QCOMPARE(f.fixture.settings.changeCount() - writes, wasLatched == step.latched ? 0 : 1);
        }
        // The text expected of the last warning posted.
        const FakeNotifier::Notification warning{
            "Your Mac is running out of space",
            "Only 10 GB free. Open Dorvale to see what's taking up space."};
        QCOMPARE(f.fixture.notifier.posted().back(), warning);
    }

    void aThresholdOfZeroOrLessIsOffAndAHugeOneSaturates() {
        // Zero and negative thresholds turn the check off: even an empty volume posts nothing and
        // writes no setting.
        for (const std::int64_t gigabytes : {std::int64_t{0}, std::int64_t{-5}}) {
            BackgroundFixture f;
            f.fixture.settings.setInteger(SettingsKeys::lowSpaceGB, gigabytes);
            AppState state(f.services);
            const int writes = f.fixture.settings.changeCount();
            test::AppStateAccess(state).setVolume(VolumeInfo{"Disk", 10, 0, 0});
            state.background().checkLowSpace();
            QVERIFY(f.fixture.notifier.posted().empty());
            QCOMPARE(f.fixture.settings.changeCount(), writes);
        }
        BackgroundFixture f;
        // A threshold this large overflows if turned into bytes; the check is expected to saturate
        // at the largest int64 instead.
        f.fixture.settings.setInteger(SettingsKeys::lowSpaceGB,
                                      std::numeric_limits<std::int64_t>::max());
        AppState state(f.services);
        const std::int64_t most = std::numeric_limits<std::int64_t>::max();
        // most - 1 is below the saturated threshold, so this warns once.
        test::AppStateAccess(state).setVolume(VolumeInfo{"Disk", most, most - 1, most - 1});
        state.background().checkLowSpace();
        QCOMPARE(f.fixture.notifier.posted().size(), std::size_t{1});
        // At the maximum the volume is no longer below the threshold, but the release level also
        // saturates, so the latch stays set.
        test::AppStateAccess(state).setVolume(VolumeInfo{"Disk", most, most, most});
        state.background().checkLowSpace();
        QVERIFY(state.background().lowSpaceNotified());
    }

    void startingCleansTheSafeJunkSilentlyAndSaysSo() {
        BackgroundFixture f;
        // Shared pointers keep the record and its mutex alive in every copy of the scan function,
        // which runs on the worker pool.
        auto scanned = std::make_shared<std::vector<std::string>>();
        auto mutex = std::make_shared<std::mutex>();
        f.services.scanJunk = [scanned, mutex](std::span<const JunkRule> rules,
                                               const Locations& locations, const Clock& clock) {
            {
                const std::lock_guard lock(*mutex);
                for (const JunkRule& rule : rules) {
                    scanned->push_back(rule.id);
                }
            }
            // The real scan runs, so the clean finds the files actually made in the tree below.
            return JunkScan::scanRules(rules, locations, clock);
        };
        auto& tree = f.fixture.tree;
        // The cache file and the log are expected to go; the Trash file, the pip cache and the
        // gradle cache must stay.
        const std::string cache = tree.allocatedFile("Users/a/.cache/big.cache", 60'000'256);
        const std::string log = tree.allocatedFile("Users/a/.local/state/app/log/app.log.1", 4'096);
        const std::string trashed = tree.allocatedFile("Users/a/.local/share/Trash/files/x", 4'096);
        const std::string cached = tree.allocatedFile("Users/a/.cache/pip/wheel", 4'096);
        const std::string gradle = tree.allocatedFile("Users/a/.gradle/caches/a", 4'096);
        f.fixture.settings.setText(SettingsKeys::cleanSchedule, "daily");
        AppState state(f.services);
        // A failure list from an earlier run, which the silent clean must leave as it is.
        const std::vector<DeletionFailure> failures{DeletionFailure{.path = "/earlier"}};
        test::AppStateAccess(state).setFailures(failures);
        QSignalSpy toast(&state, &AppState::toastChanged);
        f.startAndSettle(state);

        QVERIFY(!test::exists(cache) && !test::exists(log));
        for (const std::string& kept : {trashed, cached, gradle}) {
            QVERIFY2(test::exists(kept), kept.c_str());
        }
        for (const std::string& id : *scanned) {
            const JunkRule& rule = test::catalogueRule(id);
            // Every rule the clean scanned must be Safe, part of the smart clean, removed
            // permanently, and not the Trash rule.
            QVERIFY(id != "trash" && rule.risk == Risk::Safe && rule.inSmartClean &&
                    rule.removal == Removal::Permanent);
        }
        // One history entry per removed file, with no Trash path since the removal is permanent.
        QCOMPARE(state.history().entries().size(), std::size_t{2});
        QVERIFY(!state.history().entries().front().trashPath.has_value());
        QCOMPARE(toast.count(), 0);
        QCOMPARE(state.failures(), failures);

        const BackgroundServices& background = state.background();
        const std::int64_t freed = background.lastAutoCleanBytes();
        // At least the sum of the two requested sizes, because each file occupies whole blocks.
        QVERIFY(freed >= 60'000'256 + 4'096);
        QCOMPARE(background.lastAutoClean(), std::optional(now));
        QCOMPARE(f.fixture.settings.dateValue(SettingsKeys::lastAutoClean), std::optional(now));
        QCOMPARE(f.fixture.settings.integerValue(SettingsKeys::lastAutoCleanBytes),
                 std::optional(freed));
        QCOMPARE(f.fixture.notifier.posted(),
                 (std::vector<FakeNotifier::Notification>{
                     {"Dorvale cleaned 60 MB",
                      "Caches, logs and other regenerable files. Everything else was left "
                      "untouched."}}));

        // The next clean waits a whole period from the end of this one.
        state.background().checkSchedule();
        // The clean just recorded lastAutoClean as now, so a daily schedule is not due yet.
        QVERIFY(!state.background().autoCleanRunning());
    }

    void onlyACleanOfMoreThan50MBIsNotified() {
        // A clean frees what its items occupy, whole blocks of 4,096 bytes: the last block
        // below the limit and the first above it.
        const NotificationCase cases[] = {
            {0, {}},
            {12'207 * 4'096, {}},
            {12'208 * 4'096,
             {{"Dorvale cleaned 50 MB", "Caches, logs and other regenerable files. Everything else "
                                        "was left untouched."}}},
        };
        for (const NotificationCase& notification : cases) {
            BackgroundFixture f;
            // With freed 0 the empty file is made but no finding is handed to the clean.
            const std::string blob =
                f.fixture.tree.allocatedFile("Users/a/.cache/blob", notification.freed);
            std::vector<JunkFinding> findings;
            if (notification.freed > 0) {
                findings.push_back(cacheFinding(blob, notification.freed));
            }
            f.services.scanJunk = fixedFindings(findings);
            AppState state(f.services);
            // No schedule is set, so start begins no clean and runAutoClean below is free to start
            // one.
            state.background().start();
            std::optional<DeletionReport> report;
            QVERIFY(state.background().runAutoClean(
                [&report](const DeletionReport& done) { report = done; }));
            QVERIFY(QTest::qWaitFor([&report] { return report.has_value(); }));
            // The sizes are whole blocks, so the report credits exactly the size asked for.
            QCOMPARE(report->freed, notification.freed);
            QCOMPARE(f.fixture.notifier.posted(), notification.posted);
            // The byte count and the date are recorded even when the clean frees nothing.
            QCOMPARE(f.fixture.settings.integerValue(SettingsKeys::lastAutoCleanBytes),
                     std::optional(notification.freed));
            QCOMPARE(f.fixture.settings.dateValue(SettingsKeys::lastAutoClean), std::optional(now));
        }
    }

    void oneAutomaticCleanRunsAtATime() {
        BackgroundFixture f;
        const std::string blob = f.fixture.tree.allocatedFile("Users/a/.cache/blob", 70'000'000);
        // The finding claims 70,000,000 bytes, but the clean is expected to credit what the file
        // actually occupied.
        const std::int64_t blobSize = test::allocated(blob);
        Gate held;
        f.services.scanJunk = [pass = held.pass(), found = cacheFinding(blob, 70'000'000)](
                                  std::span<const JunkRule>, const Locations&, const Clock&) {
            pass();
            return std::vector<JunkFinding>{found};
        };
        f.fixture.settings.setText(SettingsKeys::cleanSchedule, "daily");
        AppState state(f.services);
        BackgroundServices& background = state.background();
        QSignalSpy running(&background, &BackgroundServices::autoCleanRunningChanged);
        background.start();
        // A daily schedule with no recorded clean is due, so start begins a clean, which then
        // waits at the gate.
        QVERIFY(background.autoCleanRunning());

        // Run Now, a tick and a second start during the run start nothing.
        QVERIFY(!background.runAutoClean());
        background.checkSchedule();
        background.start();
        // The scan has reached the gate exactly once.
        QTRY_COMPARE(held.arrivals(), 1);
        held.open();
        QTRY_VERIFY(!background.autoCleanRunning());
        // Draining the pool and the posted events gives any second clean the chance to show up
        // before the counts are checked.
        QVERIFY(workerPool().waitForDone(30'000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(held.arrivals(), 1);
        // One change when the clean began and one when it ended.
        QCOMPARE(running.count(), 2);
        QCOMPARE(background.lastAutoCleanBytes(), blobSize);
        QCOMPARE(state.history().entries().size(), std::size_t{1});
        // More than 50 MB was freed, so one notification.
        QCOMPARE(f.fixture.notifier.posted().size(), std::size_t{1});
    }

    void startingTwiceKeepsOneTimer() {
        BackgroundFixture f;
        f.services.delays.backgroundInterval = 2h;
        // 1,000 bytes free is below the default threshold of 10 GB, so starting posts a warning.
        f.fixture.volume = VolumeInfo{"Disk", 500'000'000'000, 1'000, 1'000};
        AppState state(f.services);
        BackgroundServices& background = state.background();
        // The volume is cleared so the check below shows that start reads it afresh.
        test::AppStateAccess(state).setVolume(std::nullopt);
        background.start();
        QCOMPARE(state.volume(), f.fixture.volume);
        background.start();
        // The second start posts no second warning because the latch is still set.
        QCOMPARE(f.fixture.notifier.posted().size(), std::size_t{1});
        const QList<QTimer*> timers = background.findChildren<QTimer*>();
        QCOMPARE(timers.size(), 1);
        QVERIFY(timers.front()->isActive());
        // The timer's interval is the configured background interval, here two hours.
        QCOMPARE(timers.front()->intervalAsDuration(), std::chrono::milliseconds(2h));
    }

    void aHomeFolderThatIsNotAbsoluteFindsNoJunk() {
        BackgroundFixture f;
        const std::string blob = f.fixture.tree.allocatedFile("Users/a/.cache/blob", 4'096);
        // A relative home folder, while the working directory is set so that it would resolve to
        // the tree holding the blob; the clean is still expected to find nothing.
        f.services.locations.home = "Users/a";
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(f.fixture.tree.root())));
        AppState state(f.services);
        state.background().start();
        std::optional<DeletionReport> report;
        QVERIFY(state.background().runAutoClean(
            [&report](const DeletionReport& done) { report = done; }));
        const bool ended = QTest::qWaitFor([&report] { return report.has_value(); });
        // The working directory is put back before the check, since a failed QVERIFY returns from
        // the test at once.
        QDir::setCurrent(previous);
        QVERIFY(ended);
        QVERIFY(report->deletedPaths.empty() && report->failures.empty() &&
                report->skippedProtected.empty());
        QVERIFY(test::exists(blob));
    }

    void withoutTheStateNoCleanStarts() {
        BackgroundFixture f;
        // BackgroundServices built directly on a store, with no AppState; a daily schedule that
        // was never run still starts nothing.
        SettingsStore store(f.fixture.settings);
        f.fixture.settings.setText(SettingsKeys::cleanSchedule, "daily");
        BackgroundServices background(f.services, store);
        background.checkSchedule();
        QVERIFY(!background.runAutoClean());
        QVERIFY(!background.autoCleanRunning());
    }

    void launchAtLoginGoesThroughTheLoginItemService() {
        BackgroundFixture f;
        AppState state(f.services);
        BackgroundServices& background = state.background();
        QSignalSpy changed(&background, &BackgroundServices::changed);
        background.setLaunchAtLogin(true);
        QVERIFY(background.launchAtLogin());
        QCOMPARE(changed.count(), 1);

        // From here the fake login item service fails every call with EACCES.
        f.fixture.loginItems.failWith(FileError{
            .code = EACCES, .operation = FileOperation::Write, .path = "/autostart", .detail = {}});
        // The failure is logged as a warning carrying the system text for the error code.
        QTest::ignoreMessage(QtWarningMsg, "Launch at login: Permission denied");
        background.setLaunchAtLogin(false);
        // changed is emitted even though the setting could not be applied.
        QCOMPARE(changed.count(), 2);
        QVERIFY(!background.launchAtLogin());
        f.fixture.loginItems.succeed();
        QVERIFY(background.launchAtLogin());
        // launchAtLogin asks the service each time it is read, and the failing unregister was
        // still attempted.
        QCOMPARE(f.fixture.loginItems.calls(),
                 (std::vector<std::string>{"register", "isEnabled", "unregister", "isEnabled",
                                           "isEnabled"}));
    }
};

} // namespace

DORVALE_QT_TEST(BackgroundOperationsTest)

} // namespace dorvale

#include "BackgroundOperationsTest.moc"
