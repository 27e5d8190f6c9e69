/*
 * Follows AppState's uninstall road for applications removed by an installer (Flatpak, Snap) and
 * for an AppImage that goes to the Trash. UninstallFixture lays out a Flatpak installation and one
 * data folder, zeroes every delay, and offers a helper that lists an app, opens its plan, waits
 * for loading to end and performs it. The process fake answers, or holds, the installer command it
 * expects. Tests check the command vector, that data moves only after the installer succeeds, the
 * toast and failure on each kind of error, and that running applications are protected.
 */
#include "app/AppState.hpp"
#include "support/FileChecks.hpp"
#include "support/app/AppFixture.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/Gate.hpp"
#include "support/qt/QtTests.hpp"

#include <QSignalSpy>
#include <QtTest>

#include <optional>
#include <string>
#include <vector>

namespace dorvale {
namespace {

using test::exists;

// These are the arguments after the program path that the fake must see for a system-wide Flatpak
// removal of the Editor.
const std::vector<std::string> uninstallEditor = {"uninstall", "--noninteractive", "--system",
                                                  "org.example.Editor"};

// An application installed beside the system's packages, with one data folder, listed in a
// state with no floors.
struct UninstallFixture {
    UninstallFixture() {
        // Every floor, lifetime and interval is empty, so no wait slows the road under test.
        services.delays = Delays{.smartScanFloor = {},
                                 .smartCleanFloor = {},
                                 .toastLifetime = {},
                                 .backgroundInterval = {}};
        fixture.tree.file("var/lib/flatpak/app/org.example.Editor/active/files/bin/editor", "e");
        // `data` is a file inside the app's config folder. The related item points at that folder,
        // its parent.
        data = fixture.tree.file("Users/a/.var/app/org.example.Editor/config/editor.ini", "x");
    }

    // `installation` becomes the scope flag in the installer's command, for example "--system" or
    // "--user".
    InstalledApp flatpak(std::string installation = "--system") const {
        return InstalledApp{.path =
                                fixture.tree.path("var/lib/flatpak/app/org.example.Editor/active"),
                            .name = "Editor",
                            .bundleID = "org.example.Editor",
                            .appSize = 4096,
                            .related = {RelatedItem{.path = parentOf(data),
                                                    .label = "Settings",
                                                    .size = 8192,
                                                    .folder = LibraryFolder::Preferences}},
                            .packaging = AppPackaging::Flatpak,
                            .installation = std::move(installation)};
    }

    // Uninstalls `app` from a state that lists it, confirms the whole plan and waits for the
    // installer to have been asked.
    void uninstall(AppState& state, const InstalledApp& app) {
        test::AppStateAccess(state).setApps({app});
        state.uninstall(app);
        // Performing a plan that is still loading would act on an incomplete list, so the helper
        // waits for loading to end first.
        QTRY_VERIFY(state.plan().has_value() && !state.plan()->loading);
        state.performDeletion(*state.plan(), true);
    }

    // Cuts at the last '/'. A path without one comes back whole, because `rfind` then returns
    // npos.
    static std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

    test::AppFixture fixture;
    AppServices services = fixture.services();
    std::string data;
};

} // namespace

class UninstallRoadTest final : public QObject {
    Q_OBJECT

private slots:
    // The application's row says who removes it; the installer runs with an argument vector
    // of its own, and only then does the data go to the Trash, never the installed files.
    void theInstallerRemovesTheAppAndThenItsDataGoesToTheTrash() {
        UninstallFixture f;
        f.fixture.processes.respondCapturing("/usr/bin/flatpak", uninstallEditor,
                                             {true, 0, "Uninstall complete.\n"});
        AppState state(f.services);
        test::AppStateAccess(state).setApps({f.flatpak()});
        state.uninstall(f.flatpak());
        QTRY_VERIFY(state.plan().has_value() && !state.plan()->loading);
        const PlanItem& row = state.plan()->items.front();
        // The plan's first row names the installer and its full command, program path included.
        QCOMPARE(row.installer, (std::optional<InstallerRemoval>{
                                    {"Flatpak",
                                     {"/usr/bin/flatpak", "uninstall", "--noninteractive",
                                      "--system", "org.example.Editor"}}}));
        // The application row is marked Review. The data row's verdict must be exactly what the
        // safety fake gives for its path.
        QCOMPARE(row.verdict.risk, Risk::Review);
        QCOMPARE(state.plan()->items.back().verdict,
                 f.fixture.safety.verdict(state.plan()->items.back().path));

        QSignalSpy appsChanged(&state, &AppState::appsChanged);
        state.performDeletion(*state.plan(), true);
        QTRY_VERIFY(!exists(f.data));
        QTRY_VERIFY(state.toast()->message.startsWith(QStringLiteral("Editor uninstalled · ")));
        QVERIFY(state.apps().empty());
        QVERIFY(appsChanged.count() >= 1);
        // The installed files stay, since only the installer (here a fake) may remove them.
        QVERIFY(exists(f.fixture.tree.path("var/lib/flatpak/app/org.example.Editor/active")));
        QCOMPARE(f.fixture.processes.calls().size(), std::size_t{1});
        // One uninstall makes one history entry, even though an installer run and a Trash move
        // both took place.
        QCOMPARE(state.history().entries().size(), std::size_t{1});
    }

    void eachInstallerGetsItsOwnCommand_data() {
        QTest::addColumn<InstalledApp>("app");
        QTest::addColumn<std::vector<std::string>>("command");
        UninstallFixture f;
        QTest::newRow("user flatpak")
            << f.flatpak("--user")
            << std::vector<std::string>{"/usr/bin/flatpak", "uninstall", "--noninteractive",
                                        "--user", "org.example.Editor"};
        // A Snap has no installation scope; its command uses the bundle ID alone.
        InstalledApp snap{.path = "/snap/tool/12",
                          .name = "Tool",
                          .bundleID = "tool",
                          .packaging = AppPackaging::Snap};
        QTest::newRow("snap") << snap
                              << std::vector<std::string>{"/usr/bin/snap", "remove", "tool"};
    }

    void eachInstallerGetsItsOwnCommand() {
        QFETCH(const InstalledApp, app);
        QFETCH(const std::vector<std::string>, command);
        UninstallFixture f;
        AppState state(f.services);
        f.uninstall(state, app);
        QTRY_COMPARE(f.fixture.processes.calls(), std::vector<test::CommandLine>{command});
    }

    // An AppImage is a file of its own: the Trash takes it, and no installer is asked.
    void anAppImageGoesToTheTrash() {
        UninstallFixture f;
        const std::string file = f.fixture.tree.file("Users/a/Applications/Tool.AppImage", "AI");
        AppState state(f.services);
        f.uninstall(state, InstalledApp{.path = file,
                                        .name = "Tool",
                                        .appSize = 4096,
                                        .packaging = AppPackaging::AppImage});
        // The AppImage file itself is trashed, and no process is started for it.
        QTRY_VERIFY(!exists(file));
        QTRY_VERIFY(state.apps().empty());
        QVERIFY(f.fixture.processes.calls().empty());
    }

    void aFailedUninstallKeepsTheDataAndSaysWhy_data() {
        QTest::addColumn<std::optional<ProcessOutcome>>("outcome");
        QTest::addColumn<QString>("reason");
        // The reason keeps only the error line, without the preamble and the trailing blank lines.
        QTest::newRow("refused") << std::optional<ProcessOutcome>(
                                        {true, 1,
                                         "Looking for matches…\nerror: Flatpak system operation "
                                         "Uninstall not allowed for user\n\n"})
                                 << QStringLiteral("error: Flatpak system operation Uninstall not "
                                                   "allowed for user");
        // When the output is only whitespace, the exit status is reported instead.
        QTest::newRow("silent") << std::optional<ProcessOutcome>({true, 5, " \n"})
                                << QStringLiteral("Flatpak ended with status 5.");
        // No response is registered for this row, and the expected reason is that Flatpak could
        // not be started.
        QTest::newRow("not installed")
            << std::optional<ProcessOutcome>()
            << QStringLiteral("Flatpak could not be started on this system.");
    }

    void aFailedUninstallKeepsTheDataAndSaysWhy() {
        QFETCH(const std::optional<ProcessOutcome>, outcome);
        QFETCH(const QString, reason);
        UninstallFixture f;
        if (outcome) {
            f.fixture.processes.respondCapturing("/usr/bin/flatpak", uninstallEditor, *outcome);
        }
        AppState state(f.services);
        QSignalSpy failures(&state, &AppState::failuresChanged);
        f.uninstall(state, f.flatpak());

        QVERIFY(failures.wait());
        // The detail joins the reason and a note that the data stayed.
        QCOMPARE(state.toast()->message, QStringLiteral("Flatpak couldn’t uninstall Editor"));
        QCOMPARE(state.toast()->detail, reason + QStringLiteral(" Its data was left where it is."));
        QCOMPARE(state.failures().size(), std::size_t{1});
        QCOMPARE(state.failures().front().reason, reason.toStdString());
        QVERIFY(exists(f.data));
        // On failure the app stays listed and no history entry is written.
        QCOMPARE(state.apps().size(), std::size_t{1});
        QVERIFY(state.history().entries().empty());
    }

    // A system installation may wait for the user's authorisation as long as the user takes:
    // the installer waits on a worker, the window goes on, and nothing of the data moves
    // before it has answered.
    void anAuthorisationThatTakesLongHoldsOnlyItsWorker() {
        UninstallFixture f;
        test::Gate authorised;
        // The fake waits at the gate before answering, standing in for an authorisation prompt.
        f.fixture.processes.holdCapturing(authorised.pass());
        f.fixture.processes.respondCapturing("/usr/bin/flatpak", uninstallEditor, {true, 0, {}});
        AppState state(f.services);
        f.uninstall(state, f.flatpak());

        // While the installer is held, the plan is closed and a progress toast is shown.
        QVERIFY(!state.plan().has_value());
        QCOMPARE(state.toast()->message, QStringLiteral("Uninstalling Editor…"));
        QTRY_COMPARE(authorised.arrivals(), 1);
        // Changing section while the installer is held shows that the GUI thread is not blocked.
        state.setSection(AppSection::History);
        QCOMPARE(state.section(), AppSection::History);
        QVERIFY(exists(f.data));
        QCOMPARE(state.apps().size(), std::size_t{1});

        // Only once the gate opens may the data move and the app leave the list.
        authorised.open();
        QTRY_VERIFY(!exists(f.data));
        QVERIFY(state.apps().empty());
    }

    // A running application is never removed under it, whoever would remove it.
    void aRunningAppsRowIsProtected() {
        UninstallFixture f;
        const std::string file = f.fixture.tree.file("Users/a/Applications/Tool.AppImage", "AI");
        // The Flatpak counts as running through its bundle ID, and the AppImage through its file
        // path.
        f.fixture.workspace.setRunning({"org.example.Editor"});
        f.fixture.workspace.setRunningPrograms({file});
        AppState state(f.services);
        for (const InstalledApp& app :
             {f.flatpak(), InstalledApp{.path = file, .packaging = AppPackaging::AppImage}}) {
            // Dismissing first ensures each pass reads a fresh plan rather than the previous one.
            state.dismissPlan();
            state.uninstall(app);
            QTRY_VERIFY(state.plan().has_value() && !state.plan()->loading);
            QCOMPARE(state.plan()->items.front().verdict.risk, Risk::Protected);
        }
    }
};

DORVALE_QT_TEST(UninstallRoadTest)

} // namespace dorvale

#include "UninstallRoadTest.moc"
