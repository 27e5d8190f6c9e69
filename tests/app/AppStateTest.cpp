/*
 * Tests for AppState, the Qt object that holds the application's shared state. Each test builds an
 * AppFixture and constructs AppState from fixture.services(). The fixture supplies the settings
 * store, locations, volume and a full-disk-access flag. Private setters are reached through
 * test::AppStateAccess, and SignalRecorder or QSignalSpy capture which change signals fire. The
 * start-up table writes the initialSection and autoScan settings before construction and replaces
 * the scan service with fixture.scans.seam(), so a scan launched at start-up is recorded rather
 * than run. The checks cover initial values, one signal per setter, settings read fresh on each
 * use, the line format of excluded paths and loading the deletion history.
 */
#include "app/AppState.hpp"

#include "app/RunInBackground.hpp"
#include "app/SettingsKeys.hpp"
#include "model/JunkRule.hpp"
#include "support/TreeBuilder.hpp"
#include "support/app/AppFixture.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/SignalRecorder.hpp"
#include "support/qt/QtTests.hpp"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dorvale {
namespace {

using test::AppFixture;
using test::SignalRecorder;

// The target as the start-up table writes it.
QString describe(const ScanTarget& target) {
    // Both WholeDisk and Home return here, so only Folder and any value outside the three kinds
    // reach the folder text below.
    switch (target.kind()) {
    case ScanTarget::Kind::WholeDisk:
        return "disk";
    case ScanTarget::Kind::Home:
        return "home";
    case ScanTarget::Kind::Folder:
        break;
    }
    // For a folder row such as "/srv/media/", the table expects "folder /srv/media", so the
    // trailing slash is gone by the time folderPath() is read.
    return "folder " + QString::fromStdString(target.folderPath());
}

// Each private slot runs as one QtTest case, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class AppStateTest final : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheInitialValueOfEveryMember() {
        AppFixture fixture;
        // Access is withheld so that hasFullDiskAccess() must start false, whatever the fixture
        // would otherwise report.
        fixture.fullDiskAccess = false;
        AppState state(fixture.services());

        QCOMPARE(state.section(), AppSection::SmartClean);
        QCOMPARE(state.scanTarget(), ScanTarget::wholeDisk());
        QVERIFY(!state.isScanning());
        QCOMPARE(state.progress().files, std::int64_t{0});
        QCOMPARE(state.progress().bytes, std::int64_t{0});
        QCOMPARE(state.progress().currentPath, std::string());
        QVERIFY(state.scan() == nullptr);
        QVERIFY(!state.scannedTarget().has_value());
        QCOMPARE(state.revision(), std::int64_t{0});
        QCOMPARE(state.volume(), fixture.volume);
        QVERIFY(state.explorerStack().empty());
        QCOMPARE(state.largeFilter(), FileFilter{});
        QVERIFY(!state.largeFilter().hideProtected);
        QVERIFY(state.apps().empty() && !state.appsLoading());
        QVERIFY(state.leftovers().empty() && !state.leftoversLoading());
        QVERIFY(state.junk().empty() && !state.junkLoading());
        QCOMPARE(state.smartPhase(), SmartPhase::Idle);
        // The default smart selection is the set of ids of every rule flagged inSmartClean.
        std::set<std::string> smartRules;
        for (const JunkRule& rule : JunkRule::all()) {
            if (rule.inSmartClean) {
                smartRules.insert(rule.id);
            }
        }
        // Guards the next comparison: if no rule were flagged, an empty selection would match an
        // empty set and prove nothing.
        QVERIFY(!smartRules.empty());
        QCOMPARE(state.smartSelection(), smartRules);
        QVERIFY(!state.lastReport().has_value());
        QVERIFY(state.duplicates().empty());
        QVERIFY(!state.duplicatesProgress().has_value());
        QVERIFY(!state.plan().has_value());
        QVERIFY(!state.toast().has_value());
        QVERIFY(!state.hasFullDiskAccess());
        QCOMPARE(state.excludedRaw(), std::string());
        QVERIFY(!state.permanentDelete());
        QVERIFY(state.history().entries().empty());
        QCOMPARE(state.history().fileLocation(),
                 DeletionHistory::defaultLocation(fixture.locations));
        // The background helper is a Qt child of the state, so Qt ownership destroys it with the
        // state.
        QCOMPARE(state.background().parent(), &state);
        QVERIFY(!state.showAccessOnboarding());
        QVERIFY(!state.accessOnboardingSkipped());
        QVERIFY(state.failures().empty());
        // Start-up reads the settings but writes none.
        QCOMPARE(fixture.settings.changeCount(), 0);
    }

    // The first four columns are inputs and the last four are expected results. A section is
    // matched only by its raw value, so "Overview" and "settings" both fall back to smartClean.
    void startUpFollowsInitialSectionAndAutoScan_data() {
        QTest::addColumn<QString>("initialSection");
        QTest::addColumn<QString>("autoScan");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("onboarding");
        // "-" leaves a setting out.
        QTest::newRow("nothing set")
            << "-"
            << "-" << true << false << "smartClean" << false << "disk" << false;
        QTest::newRow("a section")
            << "overview"
            << "-" << true << false << "overview" << false << "disk" << false;
        QTest::newRow("a title is no section")
            << "Overview"
            << "-" << true << false << "smartClean" << false << "disk" << false;
        QTest::newRow("unknown section")
            << "settings"
            << "-" << true << false << "smartClean" << false << "disk" << false;
        // A "home" auto-scan with access starts scanning at start-up, and the stored "history"
        // section is kept.
        QTest::newRow("home with access")
            << "history"
            << "home" << true << false << "history" << true << "home" << false;
        // Auto-scan values are matched exactly, so "Home" is not recognised: no scan starts and
        // the target stays the whole disk.
        QTest::newRow("home in other case")
            << "-"
            << "Home" << true << false << "smartClean" << false << "disk" << false;
        QTest::newRow("disk with access")
            << "-"
            << "disk" << true << false << "smartClean" << true << "disk" << false;
        // Disk without access and without a skip: no scan starts, onboarding is shown instead, and
        // the stored "junk" section is still applied.
        QTest::newRow("disk without access")
            << "junk"
            << "disk" << false << false << "junk" << false << "disk" << true;
        QTest::newRow("home without access")
            << "-"
            << "home" << false << false << "smartClean" << false << "home" << true;
        // Once onboarding has been skipped, a disk scan starts even without access, and onboarding
        // stays hidden.
        QTest::newRow("disk, onboarding skipped")
            << "-"
            << "disk" << false << true << "smartClean" << true << "disk" << false;
        // A folder target scans without full disk access and never asks for onboarding.
        QTest::newRow("folder without access") << "-"
                                               << "/srv/media/" << false << false << "smartClean"
                                               << true << "folder /srv/media" << false;
        // A tilde path is neither a keyword nor taken as a folder, so it starts nothing.
        QTest::newRow("tilde path")
            << "-"
            << "~/Movies" << true << false << "smartClean" << false << "disk" << false;
        QTest::newRow("empty text")
            << "-"
            << "" << true << false << "smartClean" << false << "disk" << false;
    }

    void startUpFollowsInitialSectionAndAutoScan() {
        QFETCH(QString, initialSection);
        QFETCH(QString, autoScan);
        QFETCH(bool, access);
        QFETCH(bool, skipped);
        AppFixture fixture;
        // "-" leaves the key unset, which differs from the "empty text" row, where an empty string
        // is written.
        if (initialSection != "-") {
            fixture.settings.setText(SettingsKeys::initialSection, initialSection.toStdString());
        }
        if (autoScan != "-") {
            fixture.settings.setText(SettingsKeys::autoScan, autoScan.toStdString());
        }
        // The skip flag is always written, even when false, so every row sets it explicitly.
        fixture.settings.setBool(SettingsKeys::accessOnboardingSkipped, skipped);
        fixture.fullDiskAccess = access;
        AppServices services = fixture.services();
        // Replacing the scan service with the recorder's seam records each launched scan instead
        // of reading the disk.
        services.scan = fixture.scans.seam();
        AppState state(services);

        QTEST(QString::fromUtf8(rawValue(state.section())), "section");
        QTEST(state.isScanning(), "scanning");
        QTEST(describe(state.scanTarget()), "target");
        QTEST(state.showAccessOnboarding(), "onboarding");
        if (state.isScanning()) {
            // The scan is launched off the calling thread, so QTRY_COMPARE keeps processing events
            // until the call arrives or the timeout passes. The recorded root must then equal the
            // target resolved against the fixture's locations.
            QTRY_COMPARE(fixture.scans.calls().size(), std::size_t{1});
            QCOMPARE(fixture.scans.calls()[0].rootPath,
                     state.scanTarget().rootPath(fixture.locations));
        } else {
            // No job was started: none holds the pool.
            QVERIFY(workerPool().waitForDone(10'000));
            QVERIFY(fixture.scans.calls().empty());
        }
    }

    // Each setter is called twice with a value equal to the current one. Each call must still emit
    // exactly its own signal, so no setter may skip the signal on an unchanged value.
    void everySetterEmitsItsOwnSignalOnEveryCall() {
        AppFixture fixture;
        AppState state(fixture.services());
        test::TreeBuilder builder("/data");
        builder.file(builder.root(), "movie.mov", 4096);
        auto tree = std::make_shared<ScanResult>(builder.finish());
        const FileNode* root = tree->root;

        // Pairs each expected signal name with a call that sets that member to the value it
        // already holds.
        const std::vector<std::pair<QByteArray, std::function<void()>>> setters = {
            {"sectionChanged",
             [&] {
                 state.setSection(AppSection::SmartClean);
             }},
            {"scanTargetChanged",
             [&] {
                 test::AppStateAccess(state).setScanTarget(ScanTarget::wholeDisk());
             }},
            {"isScanningChanged",
             [&] {
                 test::AppStateAccess(state).setScanning(false);
             }},
            {"progressChanged",
             [&] {
                 test::AppStateAccess(state).setProgress({});
             }},
            {"revisionChanged",
             [&] {
                 test::AppStateAccess(state).setRevision(0);
             }},
            {"volumeChanged",
             [&] {
                 test::AppStateAccess(state).setVolume(fixture.volume);
             }},
            {"explorerStackChanged",
             [&] {
                 test::AppStateAccess(state).setExplorerStack({});
             }},
            {"largeFilterChanged",
             [&] {
                 state.setLargeFilter({});
             }},
            {"appsChanged",
             [&] {
                 test::AppStateAccess(state).setApps({});
             }},
            {"leftoversChanged",
             [&] {
                 test::AppStateAccess(state).setLeftovers({});
             }},
            {"junkChanged",
             [&] {
                 test::AppStateAccess(state).setJunk({});
             }},
            {"smartPhaseChanged",
             [&] {
                 test::AppStateAccess(state).setSmartPhase(SmartPhase::Idle);
             }},
            {"smartSelectionChanged",
             [&] {
                 // Sets the selection to itself: the signal is expected even though nothing
                 // changes.
                 state.setSmartSelection(state.smartSelection());
             }},
            {"lastReportChanged",
             [&] {
                 test::AppStateAccess(state).setLastReport(std::nullopt);
             }},
            {"duplicatesChanged",
             [&] {
                 test::AppStateAccess(state).setDuplicates({});
             }},
            {"duplicatesProgressChanged",
             [&] {
                 test::AppStateAccess(state).setDuplicatesProgress(std::nullopt);
             }},
            {"planChanged",
             [&] {
                 test::AppStateAccess(state).setPlan(std::nullopt);
             }},
            {"toastChanged",
             [&] {
                 state.setToast(std::nullopt);
             }},
            {"hasFullDiskAccessChanged",
             [&] {
                 test::AppStateAccess(state).setHasFullDiskAccess(true);
             }},
            {"showAccessOnboardingChanged",
             [&] {
                 state.setShowAccessOnboarding(false);
             }},
            {"failuresChanged",
             [&] {
                 test::AppStateAccess(state).setFailures({});
             }},
            {"excludedRawChanged",
             [&] {
                 test::AppStateAccess(state).setExcludedRaw("");
             }},
            {"permanentDeleteChanged",
             [&] {
                 state.setPermanentDelete(false);
             }},
            {"accessOnboardingSkippedChanged",
             [&] {
                 state.setAccessOnboardingSkipped(false);
             }},
        };
        // A fresh recorder for each call counts only that call's emissions, and the list must hold
        // exactly one name, so any extra signal fails. The failure message names the signal being
        // tested.
        for (const auto& [signal, set] : setters) {
            for (int time = 0; time < 2; ++time) {
                const SignalRecorder recorder(state);
                set();
                QVERIFY2(recorder.emitted() == QList<QByteArray>{signal}, signal.constData());
            }
        }

        const SignalRecorder recorder(state);
        // Setting a scan emits four signals in this order and resets the explorer stack to the new
        // tree's root alone.
        test::AppStateAccess(state).setScan(tree, ScanTarget::folder("/data"));
        QCOMPARE(recorder.emitted(), (QList<QByteArray>{"scanChanged", "explorerStackChanged",
                                                        "duplicatesChanged", "revisionChanged"}));
        QCOMPARE(state.explorerStack(), std::vector<const FileNode*>{root});
    }

    // Settings-backed members are read from the store on every access, so a write from any path is
    // seen at once.
    void settingsBackedMembersReadTheStoreAtEachUse() {
        AppFixture fixture;
        AppState state(fixture.services());
        QSignalSpy permanent(&state, &AppState::permanentDeleteChanged);
        bool seenInSlot = false;
        // Reading the value inside the slot proves the store is written before the signal is
        // emitted.
        connect(&state, &AppState::permanentDeleteChanged, this,
                [&] { seenInSlot = state.permanentDelete(); });

        state.setPermanentDelete(true);
        QCOMPARE(fixture.settings.boolValue(SettingsKeys::permanentDelete), std::optional(true));
        QVERIFY(seenInSlot);
        // Another writer of the same store is announced as well.
        state.settingsStore().setBool(SettingsKeys::permanentDelete, false);
        // Two emissions: one from setPermanentDelete and one from the direct write to the store.
        QCOMPARE(permanent.count(), 2);
        QVERIFY(!state.permanentDelete());

        // A write that bypasses the store is still read, and a wrong type reads as default.
        fixture.settings.setText(SettingsKeys::excludedPaths, "/a\n/b");
        QCOMPARE(state.excludedRaw(), std::string("/a\n/b"));
        // An integer stored under the text key reads as an empty string rather than as its digits.
        fixture.settings.setInteger(SettingsKeys::excludedPaths, 3);
        QCOMPARE(state.excludedRaw(), std::string());
        // The text "true" under a boolean key is not parsed, so the value still reads false.
        fixture.settings.setText(SettingsKeys::accessOnboardingSkipped, "true");
        QVERIFY(!state.accessOnboardingSkipped());
        fixture.settings.setBool(SettingsKeys::accessOnboardingSkipped, true);
        QVERIFY(state.accessOnboardingSkipped());
    }

    // Expected split: the raw text is cut only at '\n' and empty lines are dropped. Spaces,
    // duplicates, their order and '\r' are all kept.
    void excludedPathsAreTheNonEmptyLines_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one") << "/a" << QStringList{"/a"};
        QTest::newRow("blank lines and a final line feed") << "\n/a\n\n/b\n"
                                                           << QStringList{"/a", "/b"};
        QTest::newRow("spaces kept") << "/a \n /b" << QStringList{"/a ", " /b"};
        QTest::newRow("duplicates kept in order") << "/b\n/a\n/b" << QStringList{"/b", "/a", "/b"};
        QTest::newRow("only line feeds") << "\n\n\n" << QStringList{};
        // "/a\r\n/b" splits at '\n' only, leaving "/a\r" as the first path.
        QTest::newRow("carriage return kept") << "/a\r\n/b" << QStringList{"/a\r", "/b"};
    }

    void excludedPathsAreTheNonEmptyLines() {
        QFETCH(QString, raw);
        QFETCH(QStringList, paths);
        AppFixture fixture;
        AppState state(fixture.services());
        // Writes the raw text directly, bypassing setExcludedPaths and its check, so any text can
        // be parsed.
        test::AppStateAccess(state).setExcludedRaw(raw.toStdString());
        QStringList read;
        for (const std::string& path : state.excludedPaths()) {
            read << QString::fromStdString(path);
        }
        QCOMPARE(read, paths);
    }

    // Paths are joined with '\n' and no trailing line feed, and the bool result reports whether
    // anything was written.
    void excludedPathsAreStoredOnePerLine() {
        AppFixture fixture;
        AppState state(fixture.services());
        QSignalSpy changed(&state, &AppState::excludedRawChanged);
        // The space inside "/a b" is stored as is.
        QVERIFY(state.setExcludedPaths({"/a b", "/c"}));
        QCOMPARE(state.excludedRaw(), std::string("/a b\n/c"));
        QCOMPARE(changed.count(), 1);
        // A path holding a line feed would come back as two paths: nothing is written.
        QVERIFY(!state.setExcludedPaths({"/d", "/e\nf"}));
        QCOMPARE(state.excludedRaw(), std::string("/a b\n/c"));
        // A rejected write emits no signal, so the count stays at one.
        QCOMPARE(changed.count(), 1);
    }

    void theHistoryIsLoadedAtStartAndAnnouncesItsChanges() {
        AppFixture fixture;
        const HistoryEntry earlier{Uuid::random(), 10, "/a", std::nullopt, 5, false};
        // A separate history object writes an entry to the default location before AppState
        // exists, so the state must load it from that file.
        DeletionHistory(DeletionHistory::defaultLocation(fixture.locations)).record({earlier});
        AppState state(fixture.services());
        QCOMPARE(state.history().entries(), std::vector<HistoryEntry>{earlier});

        QSignalSpy changed(&state, &AppState::historyChanged);
        // Clearing emits historyChanged once and leaves no entries.
        state.clearHistory();
        QCOMPARE(changed.count(), 1);
        QVERIFY(state.history().entries().empty());
    }
};

} // namespace

DORVALE_QT_TEST(AppStateTest)

} // namespace dorvale

#include "AppStateTest.moc"
