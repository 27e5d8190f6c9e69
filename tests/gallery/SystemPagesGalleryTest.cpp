/*
 * Renders the login items and System Data pages of the main window into saved pictures for each
 * size and palette row, once with fixture data and once empty. Each pass builds its own
 * ShellFixture and fills it with files or canned process and administrator answers before the app
 * state is made. It then shows a RootView opened on the chosen section and waits for loading to
 * end. In the filled case it performs one removal or snapshot deletion so the page shows that
 * outcome, then finishes animations and saves the picture. The anonymous-namespace helpers only
 * fill fixtures; show and picture serve both pages.
 */
#include "app/AppState.hpp"
#include "cleanup/SystemDataView.hpp"
#include "cleanup/loginitems/LoginItemsView.hpp"
#include "gallery/Gallery.hpp"
#include "shell/RootView.hpp"
#include "support/AppPackageFixtures.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"

#include <QRegularExpression>
#include <QtTest>

namespace dorvale {

namespace {

// Builds a small XML property list with Label, Program and RunAtLoad, adding KeepAlive only when
// keepAlive is true, so plist("x", "/p", false) carries three keys. Label and program go in
// unescaped, so they must not contain XML markup.
std::string plist(std::string_view label, std::string_view program, bool keepAlive) {
    std::string body = "<key>Label</key><string>" + std::string(label) +
                       "</string><key>Program</key><string>" + std::string(program) +
                       "</string><key>RunAtLoad</key><true/>";
    if (keepAlive) {
        body += "<key>KeepAlive</key><true/>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

// The session's own: user and system autostart entries (one switched off, one with long
// names) and an enabled user unit.
void writeSessionItems(test::FixtureTree& tree, const std::string& program) {
    // Every autostart entry gets the same Desktop Entry header and Type line; keys holds the
    // remaining newline-separated lines.
    const auto entry = [&tree](std::string_view relative, std::string_view keys) {
        tree.file(relative, "[Desktop Entry]\nType=Application\n" + std::string(keys) + "\n");
    };
    // Exec quotes the program because the fixture path passed in contains a space (the Sync Helper
    // app folder).
    entry("Users/a/.config/autostart/notes.desktop", "Name=Notes\nExec=\"" + program + "\" --tray");
    // Hidden=true gives the switched-off entry.
    entry("Users/a/.config/autostart/chat.desktop", "Name=Chat\nExec=chat\nHidden=true");
    entry("etc/xdg/autostart/org.example.a-remarkably-long-session-helper-name.desktop",
          "Name=A Remarkably Long Session Helper That Starts With Every Desktop Session\n"
          "Exec=/usr/libexec/a-remarkably-long-session-helper-name/with/a/deep/path/helper");
    tree.file("Users/a/.config/systemd/user/sync.service",
              "[Unit]\nDescription=File sync\n[Service]\nExecStart=\"" + program +
                  "\"\nRestart=always\n");
    // The link in default.target.wants is what enables the user unit; its target is relative to
    // the folder holding the link.
    tree.symlink("../sync.service",
                 "Users/a/.config/systemd/user/default.target.wants/sync.service");
}

// Launch items of every scope: owned, ownerless, orphaned, protected, and one whose names run
// long.
void writeLaunchItems(test::ShellFixture& shell) {
    test::FixtureTree& tree = shell.fixture.tree;
    // tree.file returns the full path, used as Program so this item's program exists on disk.
    const std::string app = tree.file("Applications/Sync Helper.app/Contents/MacOS/sync");
    const std::string longApp = tree.file(
        "Applications/A Remarkably Long Application Name For Backups And Everything Else.app/"
        "Contents/MacOS/run-the-whole-backup-schedule-every-hour");
    tree.file("Users/a/Library/LaunchAgents/com.example.sync.plist",
              plist("com.example.sync", app, false));
    // Program points at an app the fixture never creates.
    tree.file("Users/a/Library/LaunchAgents/org.gone.updater.plist",
              plist("org.gone.updater", "/Applications/Gone.app/Contents/MacOS/update", false));
    tree.file("Users/a/Library/LaunchAgents/com.apple.helper.plist",
              plist("com.apple.helper", "/usr/libexec/helper", true));
    // Items go into three scopes: the user's LaunchAgents, the system LaunchAgents and
    // LaunchDaemons.
    tree.file("Library/LaunchAgents/com.example.backup.plist",
              plist("com.example.backup.scheduler.with.a.very.long.label.indeed", longApp, true));
    tree.file("Library/LaunchDaemons/org.tool.daemon.plist",
              plist("org.tool.daemon", "/usr/local/bin/tool-daemon", true));
    // The session items reuse app, so the Notes entry and the sync unit run a program that exists.
    writeSessionItems(tree, app);
}

void writeSystemData(test::ShellFixture& shell) {
    test::FixtureTree& tree = shell.fixture.tree;
    test::writeSystemPlaces(tree);
    // Canned output for tmutil listlocalsnapshots /: two names in the dated form and a third that
    // is not.
    shell.fixture.processes.respond("/usr/bin/tmutil", {"listlocalsnapshots", "/"},
                                    "com.apple.TimeMachine.2024-05-01-101500.local\n"
                                    "com.apple.TimeMachine.2024-05-01-111500.local\n"
                                    "com.apple.TimeMachine.undated-snapshot-name\n");
    // Every administrator call is answered Failed with status 1 and this message, so the deletion
    // in pages() ends in an error the page must show.
    shell.fixture.administrator.setResult(
        {AdministratorStatus::Failed, 1, "The snapshot is in use and could not be deleted."});
}

} // namespace

// Draws the login items and System Data pages in the main window, filled and empty, at its
// least and at a large size, with nothing cut.
class SystemPagesGalleryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The negative lookahead fails the test on any warning except those starting with "This
        // plugin does not support".
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    // Four rows: the two sizes, each in the light and the dark palette.
    void pages_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("minimum") << QSize(1040, 680) << false;
        QTest::newRow("large") << QSize(1600, 1000) << false;
        QTest::newRow("minimum-dark") << QSize(1040, 680) << true;
        QTest::newRow("large-dark") << QSize(1600, 1000) << true;
    }

    void pages() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Each row draws both pages twice, filled then empty; empty pictures get the "empty-"
        // prefix in their name.
        for (const bool filled : {true, false}) {
            const QString form = filled ? QString() : QStringLiteral("empty-");
            {
                // A fresh fixture per page, destroyed at the closing brace, so the two pages never
                // share files or window.
                test::ShellFixture shell;
                if (filled) {
                    // The fixture must be filled before show, because show calls makeState.
                    writeLaunchItems(shell);
                }
                RootView* root = show(shell, AppSection::LoginItems, size, dark);
                auto* view = root->findChild<LoginItemsView*>();
                // QTRY_VERIFY polls until loading ends or the wait times out.
                QTRY_VERIFY(!view->isLoading());
                if (filled) {
                    // back() needs a non-empty list, which only the filled fixture gives; the
                    // picture then shows the page after a removal.
                    view->remove(view->items().back());
                    QTRY_VERIFY(!view->isRemoving() && !view->isLoading());
                }
                picture(*root, "login-items-" + form + tag);
            }
            {
                test::ShellFixture shell;
                if (filled) {
                    writeSystemData(shell);
                }
                RootView* root = show(shell, AppSection::SystemData, size, dark);
                auto* view = root->findChild<SystemDataView*>();
                QTRY_VERIFY(!view->isLoading());
                if (filled) {
                    // front() needs at least one snapshot; the administrator fixture makes this
                    // deletion fail.
                    view->deleteSnapshot(view->snapshots().front());
                    QTRY_VERIFY(!view->isDeleting());
                }
                picture(*root, "system-data-" + form + tag);
            }
        }
    }

private:
    // Animations are finished first so the saved frame is the final state.
    static void picture(QWidget& widget, const QString& name) {
        test::finishAnimations(widget);
        test::savePictureWithNothingCut(widget, name);
    }

    static RootView* show(test::ShellFixture& shell, AppSection section, const QSize& size,
                          bool dark) {
        // makeState must come after the fixture is filled; the section is set before RootView is
        // built so it opens on that page.
        shell.makeState().setSection(section);
        auto* view = new RootView(*shell.state);
        if (dark) {
            // The dark palette is set before the view is shown, so the first drawn frame already
            // uses it.
            view->setPalette(test::darkPalette());
        }
        RootView* root = shell.show(view, size);
        // The result is ignored; the call only gives the window time to be exposed before the
        // caller waits on the page.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(shell.window.get());
        return root;
    }
};

// Registers the class with the project's Qt test entry point.
DORVALE_QT_TEST(SystemPagesGalleryTest)

} // namespace dorvale

#include "SystemPagesGalleryTest.moc"
