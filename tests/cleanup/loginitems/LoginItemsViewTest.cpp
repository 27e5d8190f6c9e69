/*
 * Tests the login items page from end to end. A fixture writes launch property lists into the
 * per-scope launch folders of the fixture tree, shows the page over a fresh app state and attaches
 * model checks to its list. Tests wait for the load to finish before reading rows back as section
 * headings followed by indented titles. They act on rows the way a user or a screen reader would:
 * by clicking the delegate's button rectangles, by pressing Delete or by invoking accessible
 * actions. A removal is awaited through the view's removed signal and then a second load. A test
 * gate handed to setBeforeWork holds the background work, so the page can be inspected mid-load or
 * mid-removal.
 */
#include "cleanup/loginitems/LoginItemsView.hpp"

#include "app/AppState.hpp"
#include "cleanup/loginitems/LoginItemRowDelegate.hpp"
#include "cleanup/loginitems/LoginItemsModel.hpp"
#include "support/app/Gate.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/Accessibility.hpp"
#include "support/qt/ModelChecks.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/SectionedList.hpp"

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

namespace dorvale {

namespace {

using Scope = LaunchItem::Scope;

// Builds a minimal property list with a Label, an optional Program and RunAtLoad set to true. An
// empty program leaves the Program key out, and such an entry is shown by its label, as
// "com.apple.helper" is below.
std::string plist(std::string_view label, std::string_view program) {
    std::string body = "<key>Label</key><string>" + std::string(label) + "</string>";
    if (!program.empty()) {
        body += "<key>Program</key><string>" + std::string(program) + "</string>";
    }
    body += "<key>RunAtLoad</key><true/>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

// Uses lstat rather than stat, so a symbolic link counts as present even when its target is gone.
bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Owns the shell fixture for one test. checks stays empty until show() builds it over the list
// model of the shown view.
struct LoginFixture {
    // One launch property list in the folder of `scope`.
    std::string agent(Scope scope, std::string_view name, std::string_view label,
                      std::string_view program = {}) {
        // The scope's enum value indexes launchFolders, so that list has to follow the order of
        // Scope.
        const std::string folder =
            shell.fixture.locations.launchFolders()[static_cast<std::size_t>(scope)];
        // tree.file takes a path relative to the tree root, so the root and its separating slash
        // are cut off the absolute folder. For example, root "/r" and folder
        // "/r/Library/LaunchAgents" give "Library/LaunchAgents/b.plist".
        return shell.fixture.tree.file(folder.substr(shell.fixture.tree.root().size() + 1) + "/" +
                                           std::string(name),
                                       plist(label, program));
    }
    // A program inside an application bundle of the fixture, which exists.
    std::string program(std::string_view app) {
        // This path is used as a Program that exists on disk. A path under "/nowhere", by
        // contrast, gives the orphan row.
        return shell.fixture.tree.file("Applications/" + std::string(app) +
                                       ".app/Contents/MacOS/run");
    }

    // The hold is handed to setBeforeWork, so a test can pass a gate's pass() and keep loads and
    // removals open. Without one, the work runs straight through.
    LoginItemsView* show(std::function<void()> hold = {}) {
        AppState& state = shell.makeState();
        auto* view = new LoginItemsView(state);
        view->setBeforeWork(std::move(hold));
        shell.show(view, {760, 520});
        // The checks are built after show, over the model the list really uses, and stay attached
        // for every later load.
        checks = std::make_unique<test::ModelChecks>(*view->list()->model());
        return view;
    }

    test::ShellFixture shell;
    std::unique_ptr<test::ModelChecks> checks;
};

// The section headings, and per section the titles of its rows.
QStringList shownRows(const LoginItemsView& view) {
    // Each top-level row is a section, read by its display text. Its children are read by
    // AccessibleTextRole and indented by two spaces, so headings and rows can share one flat list.
    // An empty model gives an empty list.
    QStringList rows;
    const QAbstractItemModel* model = view.list()->model();
    for (int section = 0; section < model->rowCount(); ++section) {
        const QModelIndex header = model->index(section, 0);
        rows << header.data().toString();
        for (int entry = 0; entry < model->rowCount(header); ++entry) {
            rows << "  " + model->index(entry, 0, header).data(Qt::AccessibleTextRole).toString();
        }
    }
    return rows;
}

QModelIndex rowTitled(const LoginItemsView& view, const QString& title) {
    const QAbstractItemModel* model = view.list()->model();
    // The search starts at the first top-level index and recurses into sections for an exact
    // match, keeping at most one hit. So the first row with that title in model order wins.
    const QModelIndexList found = model->match(model->index(0, 0), Qt::AccessibleTextRole, title, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) {
        // qFail records the failure here, so a misspelt title reports its name instead of failing
        // somewhere less clear.
        QTest::qFail(qPrintable("No row titled " + title), __FILE__, __LINE__);
        return {};
    }
    return found.front();
}

enum class Button { Reveal, Remove };

// Clicks a button of the row titled `title`, as the user does.
void click(const LoginItemsView& view, const QString& title, Button button) {
    const QModelIndex row = rowTitled(view, title);
    SectionedList& list = *view.list();
    // The click point comes from the same geometry function the delegate uses, fed the row's
    // visual rect, the list font and the row's item. The click therefore lands on the button's
    // centre whatever the layout.
    const LoginItemRowDelegate::Geometry geometry = LoginItemRowDelegate::geometryOf(
        list.visualRect(row), list.font(), *LoginItemsModel::itemAt(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      (button == Button::Reveal ? geometry.reveal : geometry.remove).center());
}

// The row titled `title` as assistive technology finds it.
QAccessibleInterface* accessibleRow(const LoginItemsView& view, const QString& title) {
    return test::accessibleNamed(*view.list(), title);
}

QString removeTitle(const LoginItemsView& view, const QString& title) {
    return LoginItemRowDelegate::removeTitle(*LoginItemsModel::itemAt(rowTitled(view, title)));
}

void waitForLoad(LoginItemsView& view) {
    // QTRY_VERIFY keeps processing events until loading ends or the timeout fails the test, which
    // lets the background load deliver its rows.
    QTRY_VERIFY(!view.isLoading());
}

} // namespace

class LoginItemsViewTest : public QObject {
    Q_OBJECT

private slots:
    // With no property lists at all, the page shows the empty list rather than the message line,
    // and Refresh is usable once loading ends.
    void noItemsShowAnEmptyListAtOnce() {
        LoginFixture login;
        LoginItemsView* view = login.show();
        waitForLoad(*view);

        QVERIFY(shownRows(*view).isEmpty());
        QVERIFY(view->list()->isVisible());
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("messageLine"))->isVisible());
        QVERIFY(view->findChild<IconButton*>(QStringLiteral("refreshButton"))->isEnabled());
    }

    // Three user agents cover three cases: one with no program, one whose program exists and one
    // whose program is missing. A system daemon fills a second scope, and the system agent scope
    // stays empty.
    void rowsFollowTheirScopesOwnersAndBadges() {
        LoginFixture login;
        const std::string tool = login.program("Tool");
        login.agent(Scope::UserAgent, "b.plist", "com.apple.helper");
        login.agent(Scope::UserAgent, "a.plist", "org.example.sync", tool);
        login.agent(Scope::UserAgent, "c.plist", "org.example.gone", "/nowhere/Gone.app/run");
        login.agent(Scope::SystemDaemon, "d.plist", "org.example.daemon");
        // The expected titles show that a program inside an app bundle is titled by the bundle's
        // name ("Tool", "Gone"), and that an entry without a program is titled by its label.
        LoginItemsView* view = login.show();
        waitForLoad(*view);

        // The orphan comes first in its section; a scope without items has no section.
        QCOMPARE(shownRows(*view),
                 (QStringList{"Your login agents", "  Gone", "  com.apple.helper", "  Tool",
                              "System daemons", "  org.example.daemon"}));
        // Assistive technology reads the badges, the label and the program with the title,
        // and finds the row's buttons as its actions.
        const auto description = [view](const char* title) {
            return accessibleRow(*view, QString::fromLatin1(title))->text(QAccessible::Description);
        };
        // The protected entry has no program, so its description ends with the label alone.
        QCOMPARE(description("com.apple.helper"),
                 QStringLiteral("At login · Protected · com.apple.helper"));
        QCOMPARE(
            description("Gone"),
            QStringLiteral("App removed · At login · org.example.gone · /nowhere/Gone.app/run"));
        const auto actions = [view](const char* title) {
            return accessibleRow(*view, QString::fromLatin1(title))
                ->actionInterface()
                ->actionNames();
        };
        // The protected row offers only Show in Finder, while the Tool row also offers Remove.
        QCOMPARE(actions("com.apple.helper"), QStringList{"Show in Finder"});
        QCOMPARE(actions("Tool"), (QStringList{"Show in Finder", "Remove"}));
        QCOMPARE(accessibleRow(*view, "Your login agents")->role(), QAccessible::Heading);
        // The user agent's remove title is plain, while the system daemon's ends in an ellipsis.
        QCOMPARE(removeTitle(*view, "Tool"), QStringLiteral("Remove"));
        QCOMPARE(removeTitle(*view, "org.example.daemon"), QStringLiteral("Remove…"));

        // One reveal comes from a mouse click and one from an accessible action. revealed() keeps
        // one path list per call, in call order, and each is compared with the PathRole bytes of
        // its row.
        click(*view, "com.apple.helper", Button::Reveal);
        accessibleRow(*view, "Tool")->actionInterface()->doAction("Show in Finder");
        QCOMPARE(login.shell.fixture.workspace.revealed(),
                 (std::vector<std::vector<std::string>>{{rowTitled(*view, "com.apple.helper")
                                                             .data(LoginItemsModel::PathRole)
                                                             .toByteArray()
                                                             .toStdString()},
                                                        {rowTitled(*view, "Tool")
                                                             .data(LoginItemsModel::PathRole)
                                                             .toByteArray()
                                                             .toStdString()}}));
    }

    // A single user agent is removed by clicking its button. The test waits for the removed signal
    // and then for the reload that follows it.
    void aRemovalSaysSoAndReadsTheListAgain() {
        LoginFixture login;
        const std::string path =
            login.agent(Scope::UserAgent, "a.plist", "org.example.sync", login.program("Tool"));
        LoginItemsView* view = login.show();
        waitForLoad(*view);

        QSignalSpy removed(view, &LoginItemsView::removed);
        click(*view, "Tool", Button::Remove);
        QVERIFY(removed.wait());
        waitForLoad(*view);

        QCOMPARE(*view->message(),
                 QStringLiteral("“Tool” won't start automatically any more. Its file is in the "
                                "Trash."));
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("messageLine"))->isVisible());
        QVERIFY(shownRows(*view).isEmpty());
        // The property list leaves its folder and turns up under its own name in the fixture's
        // trash folder.
        QVERIFY(!exists(path));
        QVERIFY(exists(login.shell.fixture.locations.trashFolder() + "/a.plist"));
    }

    // A desktop entry under etc/xdg/autostart appears under "Agents for all users". Removing it
    // needs no administrator: afterwards a "Switched off" row appears under the user's own agents,
    // and the administrator fake records no call.
    void aSystemAutostartEntryIsSwitchedOffForThisUserWithoutAPrompt() {
        LoginFixture login;
        login.shell.fixture.tree.file("etc/xdg/autostart/keys.desktop",
                                      "[Desktop Entry]\nType=Application\nName=Keys\nExec=keys\n");
        LoginItemsView* view = login.show();
        waitForLoad(*view);
        QCOMPARE(shownRows(*view), (QStringList{"Agents for all users", "  Keys"}));
        QCOMPARE(removeTitle(*view, "Keys"), QStringLiteral("Remove"));

        QSignalSpy removed(view, &LoginItemsView::removed);
        click(*view, "Keys", Button::Remove);
        QVERIFY(removed.wait());
        waitForLoad(*view);

        QCOMPARE(*view->message(), QStringLiteral("“Keys” won't start automatically any more."));
        QCOMPARE(shownRows(*view), (QStringList{"Your login agents", "  Keys"}));
        QVERIFY(accessibleRow(*view, "Keys")
                    ->text(QAccessible::Description)
                    .startsWith("Switched off"));
        QVERIFY(login.shell.fixture.administrator.calls().empty());

        // The login settings button opens the autostart folder through the fixture workspace.
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("loginSettingsButton")),
                          Qt::LeftButton);
        QCOMPARE(login.shell.fixture.workspace.opened(),
                 std::vector<std::string>{login.shell.fixture.locations.autostartFolder()});

        // Removing the entry that switched it off switches it on again, and says so. Delete
        // on the selected row removes it as its button does.
        view->list()->setCurrentIndex(rowTitled(*view, "Keys"));
        view->list()->setFocus();
        // Delete is sent to the list, which needs focus, and focus needs the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        QTest::keyClick(view->list(), Qt::Key_Delete);
        QVERIFY(removed.wait());
        waitForLoad(*view);
        QCOMPARE(*view->message(),
                 QStringLiteral("“Keys” will start again at login, as the system’s own entry "
                                "says. Your entry is in the Trash."));
        // Once the user's entry is trashed, only the system's row is left, under its own section
        // again.
        QCOMPARE(shownRows(*view), (QStringList{"Agents for all users", "  Keys"}));
    }

    void aCancelledPromptKeepsTheRow() {
        LoginFixture login;
        // The administrator fake is set to answer Cancelled, so the system agent's removal fails
        // at the prompt.
        login.shell.fixture.administrator.setResult({AdministratorStatus::Cancelled, 126, {}});
        const std::string path = login.agent(Scope::SystemAgent, "s.plist", "org.example.shared");
        LoginItemsView* view = login.show();
        waitForLoad(*view);

        QSignalSpy removed(view, &LoginItemsView::removed);
        // A screen reader removes it through the row's action.
        accessibleRow(*view, "org.example.shared")->actionInterface()->doAction("Remove");
        // removed fires even though the removal was cancelled, so the test can wait on it in the
        // same way.
        QVERIFY(removed.wait());
        waitForLoad(*view);

        QCOMPARE(*view->message(), QStringLiteral("Cancelled."));
        QCOMPARE(shownRows(*view), (QStringList{"Agents for all users", "  org.example.shared"}));
        QVERIFY(exists(path));
        // Exactly one administrator call is made, the file stays in place, and the row is shown
        // again after the reload.
        QCOMPARE(login.shell.fixture.administrator.calls().size(), std::size_t{1});
    }

    void refreshAndRemovalWaitForTheirWork() {
        LoginFixture login;
        login.agent(Scope::UserAgent, "a.plist", "org.example.sync");
        // arrivals() counts how often work has reached the gate, and open() lets the held work
        // continue.
        auto first = std::make_unique<test::Gate>();
        LoginItemsView* view = login.show(first->pass());

        // The first load shows the indicator, with Refresh greyed out.
        QTRY_COMPARE(first->arrivals(), 1);
        auto* refresh = view->findChild<IconButton*>(QStringLiteral("refreshButton"));
        QVERIFY(!refresh->isEnabled());
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("loadingIndicator"))->isVisible());
        first->open();
        waitForLoad(*view);
        QVERIFY(refresh->isEnabled());

        // A refresh of a filled list keeps the old rows until the new ones arrive.
        test::Gate second;
        view->setBeforeWork(second.pass());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(!refresh->isEnabled());
        QVERIFY(view->list()->isVisible());
        // Two rows: the section heading and its single agent, kept while the second load is held.
        QCOMPARE(shownRows(*view).size(), 2);
        second.open();
        waitForLoad(*view);

        // While a removal runs, no other can start.
        test::Gate third;
        view->setBeforeWork(third.pass());
        click(*view, "org.example.sync", Button::Remove);
        QVERIFY(view->isRemoving());
        // While the removal is held, the row's actions drop Remove and keep only Show in Finder.
        QCOMPARE(view->rowActions(rowTitled(*view, "org.example.sync")),
                 QStringList{"Show in Finder"});

        // The page goes before its removal ends: the late outcome is dropped.
        delete view;
        third.open();
        // The arrival is awaited after the delete, so the held removal runs on while the view no
        // longer exists.
        QTRY_COMPARE(third.arrivals(), 1);
    }
};

DORVALE_QT_TEST(LoginItemsViewTest)

} // namespace dorvale

#include "LoginItemsViewTest.moc"
