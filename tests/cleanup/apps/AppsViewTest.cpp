/*
 * Tests the applications page. They cover the static `matches` filter, sorting and the summary
 * line, cell texts and colours, the row menu, the Delete key, how long a selection lasts, the
 * loading and empty states, and how packaged apps show their source and running state. The fixture
 * answers each app load with a prepared list. Tests then read the view's `AppsModel` by column and
 * role, and check the shared state's plan and the fixture workspace's reveals. `app` and `apple`
 * build entries with totals that are easy to check. `column` and `showsLoading` read the model and
 * the stacked page.
 */
#include "cleanup/apps/AppsView.hpp"

#include "cleanup/CleanupPagesFixture.hpp"
#include "cleanup/apps/AppInspector.hpp"
#include "cleanup/apps/AppsModel.hpp"
#include "cleanup/apps/RunningApps.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/Accessibility.hpp"
#include "support/qt/ModelChecks.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/DestructiveButton.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/EmptyState.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/LoadingState.hpp"

#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

namespace dorvale {

namespace {

using test::CleanupPagesFixture;
using test::find;

// A fixed clock and a day in seconds, so last-used ages come out exactly: `app` sets one day ago,
// shown as "yesterday".
constexpr Timestamp now = 1'700'000'000;
constexpr Timestamp day = 86'400;

// Each entry in `related` becomes a "Caches" folder named after the app plus its index, so an
// app's total is `appSize` plus the sum of `related`.
InstalledApp app(const std::string& name, std::int64_t appSize,
                 std::vector<std::int64_t> related = {}) {
    InstalledApp made;
    made.path = "/Applications/" + name + ".app";
    made.name = name;
    made.bundleID = "com.example." + name;
    made.appSize = appSize;
    for (std::size_t i = 0; i < related.size(); ++i) {
        made.related.push_back({.path = "/Users/a/Library/Caches/" + name + std::to_string(i),
                                .label = "Caches",
                                .size = related[i]});
    }
    made.lastUsed = now - day;
    return made;
}

// Same as `app` but with an Apple identifier and the Apple flag, which the default filter hides.
InstalledApp apple(const std::string& name, std::int64_t appSize) {
    InstalledApp made = app(name, appSize);
    made.bundleID = "com.apple." + name;
    made.isApple = true;
    return made;
}

// Reads one column in model row order, using the given role.
QStringList column(const QAbstractItemModel& model, int column, int role = Qt::DisplayRole) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row) {
        values << model.index(row, column).data(role).toString();
    }
    return values;
}

QTableView* table(const AppsView* view) {
    return find<QTableView>(view, "appsTable");
}

// The spinner's parent is the stacked widget. Loading is shown only when the spinner is that
// stack's current page, not merely when it exists.
bool showsLoading(const AppsView* view) {
    auto* content = find<LoadingState>(view, "loadingState")->parentWidget();
    return qobject_cast<QStackedWidget*>(content)->currentWidget()->objectName() ==
           QLatin1String("loadingState");
}

} // namespace

class AppsViewTest : public QObject {
    Q_OBJECT

private slots:
    // Each case decides at its own rule: Apple first, then the unused cut-off (strict, a
    // missing date as the distant past), then the query against the name, then the id.
    void matchesDecidesByTheFirstRule() {
        InstalledApp withoutDate = app("Old", 1);
        withoutDate.lastUsed.reset();
        InstalledApp withoutID = app("Plain", 1);
        withoutID.bundleID.reset();
        InstalledApp myFoo = app("MyFoo", 1);
        InstalledApp byID = app("Other", 1);
        byID.bundleID = "org.FOO.tool";
        // `lastUsed` is set to `now - days * day`, so 90 lands exactly on the cut-off, which the
        // cases expect to stay listed.
        const auto usedDaysAgo = [](double days) {
            InstalledApp used = app("Used", 1);
            used.lastUsed = now - days * day;
            return used;
        };
        // A default `Filter` hides Apple apps and has an empty query.
        const AppsView::Filter initial;
        const AppsView::Filter everything{.hideApple = false};
        const AppsView::Filter unused{.hideApple = false, .unusedOnly = true};
        const AppsView::Filter foo{.query = QStringLiteral("foo"), .hideApple = false};
        struct Case {
            const char* what;
            InstalledApp app;
            AppsView::Filter filter;
            bool listed;
        };
        const std::vector<Case> cases = {
            {"Apple hidden at first", apple("Safari", 1), initial, false},
            {"Apple shown on request", apple("Safari", 1), everything, true},
            {"Apple hidden whatever the query", apple("Foo", 1),
             AppsView::Filter{.query = QStringLiteral("foo")}, false},
            {"used 89 days ago", usedDaysAgo(89), unused, false},
            {"used 90 days ago, at the cut-off", usedDaysAgo(90), unused, false},
            {"used 91 days ago", usedDaysAgo(91), unused, true},
            {"never used", withoutDate, unused, true},
            {"used recently, unused filter off", usedDaysAgo(1), everything, true},
            {"name in another case", myFoo, foo, true},
            {"identifier in another case", byID, foo, true},
            {"neither", app("Editor", 1), foo, false},
            {"no identifier", withoutID, AppsView::Filter{.query = QStringLiteral("com")}, false},
            {"empty query", withoutID, initial, true},
        };
        // `QVERIFY2` names the failing case by its `what`.
        for (const Case& c : cases) {
            QVERIFY2(AppsView::matches(c.app, c.filter, now) == c.listed, c.what);
        }
    }

    // Apple apps hidden and the largest total first; a search that finds nothing empties the
    // list and the summary counts zero.
    void firstShowSortsByTotalAndSummarises() {
        CleanupPagesFixture f;
        f.answerApps({app("Small", 1'000'000), apple("Safari", 900'000'000),
                      app("Large", 100'000'000, {300'000'000}), app("Middle", 50'000'000)});
        AppsView* view = f.show<AppsView>();
        // Safari is hidden by default, leaving three of the four apps.
        QTRY_COMPARE(view->model().rowCount(), 3);
        test::ModelChecks tester(*table(view)->model());
        // Totals are Large 100'000'000 + 300'000'000 = 400'000'000, Middle 50'000'000 and Small
        // 1'000'000, hence this order and a summary of 451 MB.
        QCOMPARE(column(view->model(), AppsModel::Name), (QStringList{"Large", "Middle", "Small"}));
        QCOMPARE(find<ElidedLabel>(view, "summary")->text(), QStringLiteral("3 apps · 451 MB"));
        // Ascending by name gives the same order by chance. The next sort, on bundle size alone,
        // puts Small (1 MB) before Middle (50 MB) and Large (100 MB).
        table(view)->horizontalHeader()->setSortIndicator(AppsModel::Name, Qt::AscendingOrder);
        QCOMPARE(column(view->model(), AppsModel::Name), (QStringList{"Large", "Middle", "Small"}));
        table(view)->horizontalHeader()->setSortIndicator(AppsModel::AppSize, Qt::AscendingOrder);
        QCOMPARE(column(view->model(), AppsModel::Name), (QStringList{"Small", "Middle", "Large"}));

        QTest::keyClicks(find<QLineEdit>(view, "searchField"), "nothing like it");
        // Typing filters the loaded list in place: no row matches, the summary drops to zero, and
        // no second load is started.
        QCOMPARE(view->model().rowCount(), 0);
        QCOMPARE(find<ElidedLabel>(view, "summary")->text(), QStringLiteral("0 apps · 0 bytes"));
        QCOMPARE(f.appLoads(), 1);
    }

    // "—" without data, orange where the data outweigh the bundle, and bars that stay within
    // the cell when every total is zero.
    void cellsShowDataAndLastUse() {
        CleanupPagesFixture f;
        // No date shows "Never / unknown". The version and the App Store flag make up the name
        // cell's detail line.
        InstalledApp never = app("Never", 0);
        never.lastUsed.reset();
        never.version = "2.1";
        never.isAppStore = true;
        // Every total here is zero. `largestTotal` still reports 1, which keeps the bars inside
        // the cell as the header comment says.
        f.answerApps({never, app("Heavy", 0, {0})});
        AppsView* view = f.show<AppsView>();
        QTRY_COMPARE(view->model().rowCount(), 2);
        const AppsModel& model = view->model();
        const int heavy = model.rowOf("/Applications/Heavy.app");
        const int plain = model.rowOf("/Applications/Never.app");
        QCOMPARE(model.index(plain, AppsModel::Data).data().toString(), QStringLiteral("—"));
        QCOMPARE(model.index(plain, AppsModel::LastUsed).data().toString(),
                 QStringLiteral("Never / unknown"));
        QCOMPARE(model.index(plain, AppsModel::Name).data(DetailRole).toString(),
                 QStringLiteral("v2.1 · App Store"));
        QCOMPARE(model.index(heavy, AppsModel::LastUsed).data().toString(),
                 QStringLiteral("yesterday"));
        QCOMPARE(model.largestTotal(), 1);
        QVERIFY(!model.index(heavy, AppsModel::Data).data(Qt::ForegroundRole).isValid());

        // Heavy's data (5'000'000) outweighs its bundle (1'000'000) and turn the caution colour.
        // Light's (1'000'000 against 5'000'000) get no colour. Both total 6'000'000.
        f.answerApps({app("Heavy", 1'000'000, {5'000'000}), app("Light", 5'000'000, {1'000'000})});
        f.state().loadApps(true);
        QTRY_COMPARE(model.largestTotal(), 6'000'000);
        QCOMPARE(model.index(model.rowOf("/Applications/Heavy.app"), AppsModel::Data)
                     .data(Qt::ForegroundRole)
                     .value<QColor>(),
                 Theme::caution());
        QVERIFY(!model.index(model.rowOf("/Applications/Light.app"), AppsModel::Data)
                     .data(Qt::ForegroundRole)
                     .isValid());
    }

    // The menu takes the first shown application among the clicked rows: reveal, and
    // uninstall unless it is an Apple application; a running one may be uninstalled here.
    void rowMenuRevealsAndUninstalls() {
        CleanupPagesFixture f;
        // Busy is marked running by its bundle identifier.
        f.workspace().setRunning({"com.example.Busy"});
        f.answerApps({apple("Safari", 900'000'000), app("Busy", 5'000'000, {1'000})});
        AppsView* view = f.show<AppsView>();
        QTRY_COMPARE(view->model().rowCount(), 1);
        // Unticking the box shows Apple apps, so Safari joins the list.
        find<QCheckBox>(view, "hideAppleBox")->click();
        QCOMPARE(view->model().rowCount(), 2);
        // The running mark arrives after the list, so the mark colour is polled.
        QTRY_VERIFY(view->model()
                        .index(view->model().rowOf("/Applications/Busy.app"), AppsModel::Name)
                        .data(MarkColorRole)
                        .isValid());

        QMenu onApple;
        // Safari's 900 MB total lists it above Busy, so Safari is the first shown row. The menu
        // offers reveal for it, with uninstall disabled.
        view->populateRowMenu(onApple, {"/Applications/Busy.app", "/Applications/Safari.app"});
        QCOMPARE(onApple.actions().size(), 2);
        QVERIFY(!onApple.findChild<QAction*>("uninstallAction")->isEnabled());
        onApple.findChild<QAction*>("revealAction")->trigger();
        QCOMPARE(f.workspace().revealed(),
                 (std::vector<std::vector<std::string>>{{"/Applications/Safari.app"}}));

        QMenu onRunning;
        // Unlike the inspector, the menu allows uninstalling a running app.
        view->populateRowMenu(onRunning, {"/Applications/Busy.app"});
        QAction* uninstall = onRunning.findChild<QAction*>("uninstallAction");
        QVERIFY(uninstall->isEnabled());
        uninstall->trigger();
        QTRY_VERIFY(f.state().plan() && !f.state().plan()->loading);
        QCOMPARE(f.state().plan()->title, QStringLiteral("Uninstall Busy"));
        // Two items: the bundle and its one related folder.
        QCOMPARE(f.state().plan()->items.size(), std::size_t{2});

        QMenu onHidden;
        // Hiding Apple apps again leaves Safari unlisted, so its menu stays empty.
        find<QCheckBox>(view, "hideAppleBox")->click();
        view->populateRowMenu(onHidden, {"/Applications/Safari.app"});
        QVERIFY(onHidden.isEmpty());
    }

    // Delete in the list asks to uninstall the selected application, as its inspector's
    // button does; an Apple application is not offered.
    void deleteInTheListUninstallsTheSelected() {
        CleanupPagesFixture f;
        f.answerApps({apple("Safari", 900'000'000), app("Busy", 5'000'000)});
        AppsView* view = f.show<AppsView>();
        find<QCheckBox>(view, "hideAppleBox")->click();
        QTRY_COMPARE(view->model().rowCount(), 2);
        // Key clicks only reach the table once its window is active.
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        QTableView* rows = table(view);
        rows->setFocus();
        rows->selectRow(view->model().rowOf("/Applications/Safari.app"));
        QTest::keyClick(rows, Qt::Key_Delete);
        // Delete on an Apple app makes no plan.
        QVERIFY(!f.state().plan().has_value());
        rows->selectRow(view->model().rowOf("/Applications/Busy.app"));
        QTest::keyClick(rows, Qt::Key_Delete);
        QTRY_VERIFY(f.state().plan() && !f.state().plan()->loading);
        QCOMPARE(f.state().plan()->title, QStringLiteral("Uninstall Busy"));
    }

    // The selection is the page's: a filter that hides the selected row keeps its inspector,
    // and an application that leaves the list leaves "Select an app".
    void selectionOutlivesTheFilter() {
        CleanupPagesFixture f;
        f.answerApps({app("Editor", 5'000'000), app("Viewer", 1'000'000)});
        AppsView* view = f.show<AppsView>();
        QTRY_COMPARE(view->model().rowCount(), 2);
        auto* pane = find<QScrollArea>(view, "inspectorPane");
        QVERIFY(!pane->isVisible());
        QTableView* rows = table(view);
        // Rows are ordered by total, Editor first, so row 1 is Viewer.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->visualRect(rows->model()->index(1, AppsModel::Total)).center());
        QCOMPARE(view->selection(), std::optional<std::string>("/Applications/Viewer.app"));
        QVERIFY(pane->isVisible());
        QCOMPARE(view->inspector()->app().name, std::string("Viewer"));

        // "edit" matches Editor only. Viewer's row goes, and with it the table's selection, but
        // the page keeps Viewer in its inspector.
        QTest::keyClicks(find<QLineEdit>(view, "searchField"), "edit");
        QCOMPARE(view->model().rowCount(), 1);
        QVERIFY(rows->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(view->inspector()->app().name, std::string("Viewer"));
        find<QLineEdit>(view, "searchField")->clear();
        // With the search cleared and the default filter back, Viewer is listed again and its row
        // is reselected.
        view->setFilter({});
        QCOMPARE(rows->selectionModel()->selectedRows().size(), 1);

        // Replaces the state's list directly. Viewer is gone, so the inspector is removed and the
        // pane shows the prompt instead.
        test::AppStateAccess(f.state()).setApps({app("Editor", 5'000'000)});
        QVERIFY(pane->isVisible());
        QVERIFY(view->inspector() == nullptr);
        QCOMPARE(find<ElidedLabel>(view, "selectPrompt")->text(), QStringLiteral("Select an app"));
    }

    // The first load shows only the spinner; a refresh keeps the list and disables its button.
    void spinnerOnlyBeforeTheFirstList() {
        CleanupPagesFixture f;
        f.answerApps({app("Editor", 5'000'000)});
        // `hold` keeps the load pending until `release`, so the spinner can be seen.
        f.hold();
        AppsView* view = f.show<AppsView>();
        auto* refresh = find<IconButton>(view, "refreshButton");
        QVERIFY(showsLoading(view));
        QVERIFY(!refresh->isEnabled());
        f.release();
        QTRY_VERIFY(refresh->isEnabled());
        QVERIFY(!showsLoading(view));
        QCOMPARE(view->model().rowCount(), 1);

        // The second load is held too; the first list stays and the spinner does not come back.
        f.hold();
        refresh->click();
        QVERIFY(!refresh->isEnabled());
        QVERIFY(!showsLoading(view));
        QCOMPARE(view->model().rowCount(), 1);
        f.release();
        QTRY_VERIFY(refresh->isEnabled());
        QCOMPARE(f.appLoads(), 2);
    }

    // A load that finds nothing says where the listed applications come from; the first list
    // replaces that.
    void anEmptyInventorySaysWhereAppsComeFrom() {
        CleanupPagesFixture f;
        // No answer is prepared, so the load finds nothing.
        AppsView* view = f.show<AppsView>();
        auto* empty = find<EmptyState>(view, "emptyState");
        QTRY_VERIFY(empty->isVisible());
        QVERIFY(!showsLoading(view));
        QVERIFY(empty->message().contains(QStringLiteral("Flatpak apps, snaps and AppImages")));
        QVERIFY(empty->message().contains(QStringLiteral("package manager")));

        f.answerApps({app("Editor", 5'000'000)});
        find<IconButton>(view, "refreshButton")->click();
        QTRY_COMPARE(view->model().rowCount(), 1);
        QVERIFY(!empty->isVisible());
        QVERIFY(table(view)->isVisible());
    }

    // A package says how it came, as "App Store" does; an AppImage runs when its file is a
    // running program, a Flatpak application when an instance of its id runs.
    void packagesShowTheirSourceAndRunning() {
        CleanupPagesFixture f;
        // The Flatpak entry is matched as running by its identifier through `setRunning`. The
        // AppImage is matched by its file path through `setRunningPrograms`.
        const InstalledApp flatpak{.path = "/var/lib/flatpak/app/org.example.Editor/active",
                                   .name = "Editor",
                                   .bundleID = "org.example.Editor",
                                   .version = "2.4",
                                   .appSize = 2'000,
                                   .packaging = AppPackaging::Flatpak,
                                   .installation = "--system"};
        const InstalledApp image{.path = "/Users/a/Applications/Tool.AppImage",
                                 .name = "Tool",
                                 .appSize = 1'000,
                                 .packaging = AppPackaging::AppImage};
        f.workspace().setRunning({"org.example.Editor"});
        f.workspace().setRunningPrograms({image.path});
        f.answerApps({flatpak, image});
        AppsView* view = f.show<AppsView>();
        QTRY_COMPARE(view->model().rowCount(), 2);
        const AppsModel& model = view->model();
        QCOMPARE(column(model, AppsModel::Name, DetailRole),
                 (QStringList{"v2.4 · Flatpak", "AppImage"}));
        QTRY_COMPARE(column(model, AppsModel::Name, Qt::ToolTipRole),
                     (QStringList{"Running", "Running"}));
        f.workspace().setRunningPrograms({});
        // Running state is polled again only on request.
        view->running().refresh();
        QTRY_COMPARE(column(model, AppsModel::Name, Qt::ToolTipRole),
                     (QStringList{"Running", QString()}));
        // Assistive technology reads the caption and the running mark with the name.
        const auto description = [view](const char* name) {
            return test::accessibleNamed(*table(view), QString::fromLatin1(name))
                ->text(QAccessible::Description);
        };
        QCOMPARE(description("Editor"), QStringLiteral("v2.4 · Flatpak · Running"));
        QCOMPARE(description("Tool"), QStringLiteral("AppImage"));
    }
};

// Registers the test class with the project's Qt test runner.
DORVALE_QT_TEST(AppsViewTest)

} // namespace dorvale

#include "AppsViewTest.moc"
