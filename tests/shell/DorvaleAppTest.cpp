/*
 * Tests the application object on the fixture's fakes: each test builds an AppRun, which sets the
 * fixture's services before start() creates DorvaleApp, then drives the real main window, tray
 * extra, settings window and later launches through shortcuts, menus and buttons. The tray
 * callback given to DorvaleApp reads AppRun's own fields, so a test can change the tray's answer
 * between calls and count how often it was asked. Helpers read a menu's shown text and underlined
 * letter, snapshot a folder tree, and run the event loop until the program quits or a limit
 * passes. Several tests change quitOnLastWindowClosed, so cleanup() restores it after each one.
 */
#include "shell/DorvaleApp.hpp"

#include "app/AppState.hpp"
#include "app/SettingsKeys.hpp"
#include "platform/desktop/SingleInstance.hpp"
#include "shell/MainWindow.hpp"
#include "shell/RootView.hpp"
#include "shell/StateSheet.hpp"
#include "shell/settings/SettingsWindow.hpp"
#include "shell/tray/MenuBarPanel.hpp"
#include "support/app/AppFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace dorvale {

namespace {

using namespace std::chrono_literals;

// The background services' period in these tests: long enough never to fire, and unlike any
// other timer's.
constexpr auto backgroundInterval = 3'600'000ms;

// The real application object on the fixture's fakes, with scans held on the latch and a
// tray whose presence the test decides.
struct AppRun {
    // These changes must come before start(), which hands services to the new DorvaleApp.
    AppRun() {
        services.scan = fixture.scans.seam();
        // backgroundTimers() picks out the background services' timers by this period, so timers
        // with any other interval are not counted.
        services.delays.backgroundInterval = backgroundInterval;
    }

    DorvaleApp& start() {
        // The callback reads trayAvailable when it is called, not when start() runs, so a test
        // that flips the field changes the next answer; each call also bumps trayQuestions.
        app = std::make_unique<DorvaleApp>(services, [this] {
            ++trayQuestions;
            return trayAvailable;
        });
        return *app;
    }

    // Dereferences mainWindow() directly, so tests call it only while a main window exists.
    [[nodiscard]] MainWindow& window() const { return *app->mainWindow(); }

    // Looks the action up by object name among the window's children; null when no child has that
    // name.
    [[nodiscard]] QAction* action(const char* name) const {
        return window().findChild<QAction*>(QString::fromLatin1(name));
    }

    // Sends a shortcut to the main window as the user types it there.
    void press(QKeyCombination keys) const {
        // Activating and waiting first makes the key click land on the active window, where its
        // window-wide shortcuts fire.
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QTest::keyClick(&window(), keys.key(), keys.keyboardModifiers());
    }

    [[nodiscard]] int backgroundTimers() const {
        int count = 0;
        // Counts only timers that are running and have the test's period, adding the bool as 0 or
        // 1: one active 3,600,000 ms timer plus a stopped one gives 1.
        for (const QTimer* timer : app->state().background().findChildren<QTimer*>()) {
            count += timer->isActive() && timer->intervalAsDuration() == backgroundInterval;
        }
        return count;
    }

    test::AppFixture fixture;
    // Built from fixture, which is declared above it and so is constructed first.
    AppServices services{fixture.services()};
    bool trayAvailable = true;
    int trayQuestions = 0;
    // Declared last so it is destroyed first, before the fixture and services it was given.
    std::unique_ptr<DorvaleApp> app;
};

// Every file and folder under `root` with its size and change time.
QStringList diskSnapshot(const std::string& root) {
    QStringList entries;
    // Hidden and system entries are included and "." and ".." skipped, so any added, removed,
    // resized or touched entry changes the result.
    QDirIterator it(QString::fromStdString(root),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        entries << QStringLiteral("%1 %2 %3")
                       .arg(info.filePath())
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorting removes the iterator's order, so two snapshots of the same tree compare equal.
    entries.sort();
    return entries;
}

// The text of a menu or command as shown, without the marks of its underlined letter.
QString shownText(const QAction& action) {
    // Works on a copy, since remove() changes the string in place: "&Scan" gives "Scan".
    return QString(action.text()).remove(QLatin1Char('&'));
}

// The underlined letter of a menu or command, or nothing.
QChar mnemonic(const QAction& action) {
    const qsizetype mark = action.text().indexOf(QLatin1Char('&'));
    // The bound check rejects a trailing '&' with no letter after it; lowering makes "&Help" and
    // "&help" both give 'h'.
    return mark >= 0 && mark + 1 < action.text().size() ? action.text().at(mark + 1).toLower()
                                                        : QChar();
}

// Runs the application's event loop until the program quits or `limit` passes; answers
// whether it quit.
bool quitsWithin(std::chrono::milliseconds limit, const std::function<void()>& act) {
    // A stray exit after the loop ended would end the next loop of a later test at once.
    QTimer guard;
    guard.setSingleShot(true);
    // If the limit passes first, the loop ends with 1 and the function answers false.
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(limit);
    // Queued with a zero delay so the action runs only once exec() has started the loop it may
    // end.
    QTimer::singleShot(0, qApp, act);
    // A normal quit ends exec() with 0.
    return QApplication::exec() == 0;
}

} // namespace

class DorvaleAppTest final : public QObject {
    Q_OBJECT

private slots:
    // Offscreen, windows cannot be raised or limited in size, and a tray icon shown on the
    // faked tray finds none of the platform's own; anything else fails.
    void init() {
        // The negative lookahead matches every warning except those starting with "This plugin
        // does not support" or containing "systemTrayWindowChanged", so only those two pass.
        QTest::failOnWarning(QRegularExpression(
            QStringLiteral("^(?!This plugin does not support|.*systemTrayWindowChanged).*")));
    }
    // Showing a tray turns quitting on the last window off, and this flag outlives the test's
    // application object.
    void cleanup() { QApplication::setQuitOnLastWindowClosed(true); }

    void opensTheMainWindowWithTheApplicationsMenus() {
        AppRun run;
        run.start();
        MainWindow& window = run.window();
        QVERIFY(window.isVisible());
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        // The offscreen screen is 800 × 800: the least window's 1040 points of width do not
        // fit it, so the least width shrinks to what the window's frame leaves; its 680 points
        // of height, menus included, do, and are kept.
        const QRect room = window.screen()->availableGeometry();
        // Asserted first so the width and height sums below rest on known numbers.
        QCOMPARE(room.size(), QSize(800, 800));
        const QSize frame = window.frameGeometry().size() - window.geometry().size();
        // The frame's size is the outer geometry minus the inner; with a 30 point menu bar the
        // expected height would be 680 − 30 = 650.
        QCOMPARE(window.rootView()->minimumSize(),
                 QSize(room.width() - frame.width(), 680 - window.menuBar()->sizeHint().height()));
        QVERIFY(window.minimumSizeHint().width() + frame.width() <= room.width());
        // The desktop's layout: the scan commands and Quit under the first menu, Settings
        // under Edit, About under Help.
        QStringList menus;
        for (const QAction* menu : window.menuBar()->actions()) {
            menus << shownText(*menu);
        }
        QCOMPARE(menus, QStringList({"Scan", "Edit", "Help"}));

        struct Command {
            const char* name;
            const char* text;
            QKeySequence shortcut;
        };
        // Lists object names, with "-" for a separator, so one comparison checks both the order
        // and the separators; the named menu must exist.
        const auto commandsOf = [&run](const char* menu) {
            QStringList names;
            for (const QAction* action : run.window().findChild<QMenu*>(menu)->actions()) {
                names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
            }
            return names;
        };
        QCOMPARE(commandsOf("scanMenu"),
                 QStringList({"scanEntireDiskAction", "scanHomeFolderAction", "scanFolderAction",
                              "-", "quickCleanAction", "-", "quitAction"}));
        QCOMPARE(commandsOf("editMenu"), QStringList({"settingsAction"}));
        QCOMPARE(commandsOf("helpMenu"),
                 QStringList({"checkForUpdatesAction", "-", "aboutAction"}));
        // An empty QKeySequence means the command must have no shortcut.
        const Command commands[] = {
            {"scanEntireDiskAction", "Scan Entire Disk", QKeySequence(QStringLiteral("Ctrl+R"))},
            {"scanHomeFolderAction", "Scan Home Folder",
             QKeySequence(QStringLiteral("Ctrl+Shift+R"))},
            {"scanFolderAction", "Scan Folder…", QKeySequence(QStringLiteral("Ctrl+O"))},
            {"quickCleanAction", "Quick Clean", QKeySequence(QStringLiteral("Ctrl+1"))},
            {"quitAction", "Quit Dorvale", QKeySequence(QStringLiteral("Ctrl+Q"))},
            {"settingsAction", "Settings…", QKeySequence(QStringLiteral("Ctrl+,"))},
            {"checkForUpdatesAction", "Check for Updates…", {}},
            {"aboutAction", "About Dorvale", {}},
        };
        for (const Command& command : commands) {
            const QAction* action = run.action(command.name);
            // Stops the test before a missing action would be dereferenced below.
            QVERIFY2(action != nullptr, command.name);
            QCOMPARE(shownText(*action), QString::fromUtf8(command.text));
            QCOMPARE(action->shortcut(), command.shortcut);
        }
    }

    // The menus are reached from the keyboard: every menu and command has its own letter,
    // F10 opens the first menu and Alt with a menu's letter opens that menu.
    void theMenusOpenFromTheKeyboard() {
        AppRun run;
        run.start();
        QMenuBar* bar = run.window().menuBar();
        QList<QChar> menuLetters;
        for (const QAction* menu : bar->actions()) {
            QVERIFY2(!mnemonic(*menu).isNull(), qPrintable(menu->text()));
            // Menu letters must be unique across the whole bar.
            QVERIFY2(!menuLetters.contains(mnemonic(*menu)), qPrintable(menu->text()));
            menuLetters << mnemonic(*menu);
            // Reset for each menu: a command's letter only has to be unique within its own menu.
            QList<QChar> letters;
            for (const QAction* command : menu->menu()->actions()) {
                if (command->isSeparator()) {
                    continue;
                }
                QVERIFY2(!mnemonic(*command).isNull(), qPrintable(command->text()));
                QVERIFY2(!letters.contains(mnemonic(*command)), qPrintable(command->text()));
                letters << mnemonic(*command);
            }
        }

        run.press(QKeyCombination(Qt::Key_F10));
        // QTRY waits because the popup opens through the event loop, not within the key click.
        QTRY_COMPARE(QApplication::activePopupWidget(), run.window().findChild<QMenu*>("scanMenu"));
        // Closed so the next key press reaches the main window instead of the open menu.
        QApplication::activePopupWidget()->close();

        // Alt+H opens Help, and About's letter opens About.
        run.press(Qt::ALT | Qt::Key_H);
        auto* help = run.window().findChild<QMenu*>("helpMenu");
        QTRY_COMPARE(QApplication::activePopupWidget(), help);
        QTest::keyClick(help, Qt::Key_A);
        QTRY_VERIFY(run.window().findChild<QDialog*>("aboutDialog") != nullptr);
        run.window().findChild<QDialog*>("aboutDialog")->close();
    }

    void theTrayIsNotAskedForWithTheMenuBarOff() {
        AppRun run;
        // Set before start() so the application reads it at startup.
        run.fixture.settings.setBool(SettingsKeys::menuBar, false);
        DorvaleApp& app = run.start();
        QVERIFY(!app.menuBarExtra().isShown());
        QCOMPARE(app.menuBarExtra().icon(), nullptr);
        // Zero questions shows the tray was never consulted, not merely that it answered no.
        QCOMPARE(run.trayQuestions, 0);
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QVERIFY(run.window().isVisible());
    }

    void theTrayIconFollowsTheSettingAndTheTray() {
        AppRun run;
        DorvaleApp& app = run.start();
        MenuBarExtra& extra = app.menuBarExtra();
        QVERIFY(extra.isShown());
        QVERIFY(extra.icon()->isVisible());
        QCOMPARE(extra.icon()->property("symbol").toString(), QStringLiteral("internaldrive"));
        QCOMPARE(extra.icon()->toolTip(), QStringLiteral("120 GB free"));
        // A shown tray icon keeps the program running when the last window closes.
        QVERIFY(!QApplication::quitOnLastWindowClosed());

        BackgroundServices& background = app.state().background();
        background.setMenuBar(false);
        QVERIFY(!extra.isShown());
        QVERIFY(!extra.icon()->isVisible());
        QVERIFY(QApplication::quitOnLastWindowClosed());
        background.setMenuBar(true);
        QVERIFY(extra.isShown());
        QVERIFY(!QApplication::quitOnLastWindowClosed());

        // The tray is asked again at every refresh of the volume, each tick.
        run.trayAvailable = false;
        // The refresh asks the tray again and gets the new false answer.
        app.state().refreshVolume();
        QVERIFY(!extra.isShown());
        QVERIFY(QApplication::quitOnLastWindowClosed());
        run.trayAvailable = true;
        // The tooltip shows 120 GB free; a 200 GB threshold puts free space below it, the icon
        // turns to the warning symbol, and the tray, asked again, is there.
        background.setLowSpaceGB(200);
        QVERIFY(extra.isShown());
        QCOMPARE(extra.icon()->property("symbol").toString(),
                 QStringLiteral("exclamationmark.triangle.fill"));
    }

    void withoutATrayClosingTheMainWindowQuits() {
        AppRun run;
        run.trayAvailable = false;
        DorvaleApp& app = run.start();
        QVERIFY(!app.menuBarExtra().isShown());
        // With no tray, quitting on the last window is on, so closing the window ends the loop
        // with 0.
        QVERIFY(quitsWithin(10s, [&app] { app.mainWindow()->close(); }));
    }

    void aTrayThatGoesWhileNoWindowIsOpenEndsTheProgram() {
        AppRun run;
        DorvaleApp& app = run.start();
        app.mainWindow()->close();
        // The window deletes itself on close through the event loop, so QTRY waits for
        // mainWindow() to become null.
        QTRY_COMPARE(app.mainWindow(), nullptr);
        run.trayAvailable = false;
        // With no window open, a refresh that finds the tray gone must end the program.
        QVERIFY(quitsWithin(10s, [&app] { app.state().refreshVolume(); }));
    }

    void quitDorvaleAndThePanelsQuitEndTheProgram() {
        AppRun run;
        DorvaleApp& app = run.start();
        // The first quit goes through the Ctrl+Q shortcut, the second through the panel's button
        // after the window is reopened.
        QVERIFY(quitsWithin(10s, [&run] { run.press(Qt::CTRL | Qt::Key_Q); }));
        QTRY_COMPARE(app.mainWindow(), nullptr);
        app.openMainWindow();
        QVERIFY(quitsWithin(10s, [&app] {
            // Opening the panel first makes its quit button exist and be clickable.
            app.menuBarExtra().togglePanel();
            app.menuBarExtra().panel()->findChild<QPushButton*>("quitButton")->click();
        }));
    }

    void quickCleanChangesOnlyTheSection() {
        AppRun run;
        AppState& state = run.start().state();
        state.setSection(AppSection::History);
        run.press(Qt::CTRL | Qt::Key_1);
        QCOMPARE(state.section(), AppSection::SmartClean);
        QCOMPARE(state.smartPhase(), SmartPhase::Idle);
        QVERIFY(!state.isScanning());
        QVERIFY(!state.junkLoading());
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Exactly one visible top-level widget means no dialog or other window opened.
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](const QWidget* window) { return window->isVisible(); }),
                 1);
    }

    void theScanShortcutsGoThroughTheAccessRule() {
        AppRun run;
        // With no full-disk access, the whole-disk and home shortcuts must show onboarding instead
        // of scanning.
        run.fixture.fullDiskAccess = false;
        DorvaleApp& app = run.start();
        AppState& state = app.state();
        run.press(Qt::CTRL | Qt::Key_R);
        QVERIFY(state.showAccessOnboarding());
        QVERIFY(!state.isScanning());
        QVERIFY(app.mainWindow()->rootView()->onboardingSheet()->dialog() != nullptr);
        QVERIFY(app.mainWindow()->rootView()->onboardingSheet()->dialog()->isVisible());
        app.mainWindow()->rootView()->onboardingSheet()->dialog()->close();
        // Closing the onboarding dialog clears the state's flag.
        QVERIFY(!state.showAccessOnboarding());

        run.fixture.fullDiskAccess = true;
        run.press(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
        QVERIFY(state.isScanning());
        QCOMPARE(state.scanTarget(), ScanTarget::home());
        // Ctrl+R while the home scan runs switches the target to the whole disk.
        run.press(Qt::CTRL | Qt::Key_R);
        QVERIFY(state.isScanning());
        QCOMPARE(state.scanTarget(), ScanTarget::wholeDisk());
        // Cancelled so the folder scan below starts from idle.
        state.cancelScan();

        // A folder needs no access; the picker is the toolbar's.
        const std::string photos = run.fixture.tree.folder("Users/a/Photos");
        // The fake file dialog returns this folder when the toolbar's picker asks.
        run.fixture.fileDialogs.queueFolder(photos);
        run.press(Qt::CTRL | Qt::Key_O);
        QCOMPARE(state.scanTarget(), ScanTarget::folder(photos));
    }

    void closingAndReopeningTheWindowKeepsOneTimer() {
        AppRun run;
        DorvaleApp& app = run.start();
        QCOMPARE(run.backgroundTimers(), 1);
        app.mainWindow()->close();
        QTRY_COMPARE(app.mainWindow(), nullptr);
        // The checks go on without a window.
        QCOMPARE(run.backgroundTimers(), 1);
        // Changed while no window exists, to show the reopened window reads the state kept by the
        // application.
        app.state().setSection(AppSection::Junk);
        app.openMainWindow();
        QVERIFY(app.mainWindow()->isVisible());
        QCOMPARE(run.backgroundTimers(), 1);
        QCOMPARE(app.state().section(), AppSection::Junk);
    }

    void openDorvaleFromThePanelBringsBackAClosedWindow() {
        AppRun run;
        DorvaleApp& app = run.start();
        app.mainWindow()->close();
        QTRY_COMPARE(app.mainWindow(), nullptr);
        app.menuBarExtra().togglePanel();
        MenuBarPanel* panel = app.menuBarExtra().panel();
        QVERIFY(panel->isVisible());
        // The button both hides the panel and recreates the main window.
        panel->findChild<QPushButton*>("openButton")->click();
        QVERIFY(!panel->isVisible());
        QVERIFY(app.mainWindow() != nullptr);
        QVERIFY(app.mainWindow()->isVisible());
    }

    // The desktop entry or the autostart entry run while the program runs: the later launch
    // hands over, and the window comes back as "Open Dorvale" brings it.
    void aLaterLaunchBringsBackTheMainWindow() {
        AppRun run;
        DorvaleApp& app = run.start();
        const QTemporaryDir folder;
        // The first SingleInstance on the folder is the primary; answerLaterLaunches ties it to
        // the application.
        SingleInstance running(folder.path().toStdString());
        app.answerLaterLaunches(running);
        app.mainWindow()->close();
        QTRY_COMPARE(app.mainWindow(), nullptr);

        const SingleInstance later(folder.path().toStdString());
        // A second instance on the same folder is not primary and can only hand over.
        QVERIFY(!later.isPrimary());
        QVERIFY(later.activatePrimary(5s));
        // QTRY because the activation reaches the application through the event loop.
        QTRY_VERIFY(app.mainWindow() != nullptr && app.mainWindow()->isVisible());
    }

    void settingsOpensOneSettingsWindowWhoseMenuBarBoxSwitchesTheTray() {
        AppRun run;
        DorvaleApp& app = run.start();
        QCOMPARE(app.settingsWindow(), nullptr);
        run.press(Qt::CTRL | Qt::Key_Comma);
        SettingsWindow* settings = app.settingsWindow();
        QVERIFY(settings != nullptr);
        QVERIFY(settings->isVisible());
        run.action("settingsAction")->trigger();
        // Triggering Settings again must reuse the open window, not make a second one.
        QCOMPARE(app.settingsWindow(), settings);

        // Centred over the main window, on the screen.
        const QRect room = settings->screen()->availableGeometry();
        QVERIFY(room.contains(settings->frameGeometry()));
        // Two points of Manhattan distance allow for rounding when halving odd sizes.
        QVERIFY((settings->frameGeometry().center() - app.mainWindow()->frameGeometry().center())
                    .manhattanLength() <= 2);

        auto* menuBar = settings->findChild<QCheckBox*>("menuBarBox");
        QVERIFY(menuBar->isChecked());
        // Unticking the box turns the tray off, and with it quitting on the last window comes back
        // on.
        menuBar->click();
        QVERIFY(!app.menuBarExtra().isShown());
        QVERIFY(QApplication::quitOnLastWindowClosed());
        // The settings window alone keeps the program open; closing it then would quit.
        app.mainWindow()->close();
        QTRY_COMPARE(app.mainWindow(), nullptr);
        QVERIFY(quitsWithin(10s, [settings] { settings->close(); }));
    }

    // Over a main window that reaches past the screen's corner, the settings window opens as
    // near its centre as the screen's free area allows, wholly on screen.
    void theSettingsWindowOpensOnScreen() {
        AppRun run;
        DorvaleApp& app = run.start();
        MainWindow& window = run.window();
        const QRect room = window.screen()->availableGeometry();
        // Puts the frame's top-left corner 200 by 150 points from the free area's bottom-right
        // corner.
        window.move(room.bottomRight() - QPoint(200, 150));
        // QTRY because moving a window takes effect through the event loop.
        QTRY_VERIFY(window.frameGeometry().topLeft() == room.bottomRight() - QPoint(200, 150));
        run.action("settingsAction")->trigger();
        SettingsWindow* settings = app.settingsWindow();
        QVERIFY(settings->isVisible());
        QVERIFY(room.contains(settings->frameGeometry()));
        // The centred position would spill past the corner, so the window is pushed back until its
        // bottom-right meets the free area's.
        QCOMPARE(settings->frameGeometry().bottomRight(), room.bottomRight());
        settings->close();
    }

    // About shows the program's own icon, its name, version and purpose, each on one line.
    void aboutShowsTheProgramOnUnbrokenLines() {
        AppRun run;
        run.start();
        run.action("aboutAction")->trigger();
        auto* about = run.window().findChild<QDialog*>("aboutDialog");
        QVERIFY(about != nullptr);
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowModality(), Qt::WindowModal);
        const QPixmap icon = about->findChild<QLabel*>("aboutIcon")->pixmap();
        // The 96 by 96 size is in device-independent points, so the check holds at any pixel
        // ratio.
        QCOMPARE(icon.deviceIndependentSize(), QSizeF(96, 96));
        // The centre pixel is compared with the program's icon drawn at the same pixel size.
        QCOMPARE(icon.toImage().pixelColor(icon.width() / 2, icon.height() / 2),
                 DorvaleApp::icon()
                     .pixmap(icon.size())
                     .toImage()
                     .pixelColor(icon.width() / 2, icon.height() / 2));
        const struct {
            const char* name;
            QString text;
        } lines[] = {
            {"aboutName", QStringLiteral("Dorvale")},
            {"aboutVersion", QStringLiteral("Version ") + QCoreApplication::applicationVersion()},
            {"aboutPurpose",
             QStringLiteral("Shows where your disk space goes and helps you take it back safely.")},
        };
        for (const auto& line : lines) {
            auto* label = about->findChild<ElidedLabel*>(line.name);
            QCOMPARE(label->text(), line.text);
            // One visible line equal to the whole text means the label neither wrapped nor elided
            // it.
            QCOMPARE(label->visibleLines(), QStringList{line.text});
        }
        about->close();
    }

    void checkForUpdatesExplainsAndChangesNothingOnDisk() {
        AppRun run;
        run.start();
        // The snapshot and the settings' change count together catch any write to disk or to the
        // settings.
        const QStringList before = diskSnapshot(run.fixture.tree.root());
        const int settingsWrites = run.fixture.settings.changeCount();
        run.action("checkForUpdatesAction")->trigger();
        auto* message = run.window().findChild<QMessageBox*>("updatesMessage");
        QVERIFY(message != nullptr);
        QVERIFY(message->isVisible());
        QCOMPARE(message->windowModality(), Qt::WindowModal);
        QCOMPARE(message->text(),
                 QStringLiteral("Dorvale doesn’t check for updates itself. A newer version comes "
                                "the way this one was installed: through your system’s package "
                                "manager, Flatpak, or a build of your own."));
        // Accepting the message closes it before the tree is snapshotted again.
        message->accept();
        QCOMPARE(diskSnapshot(run.fixture.tree.root()), before);
        QCOMPARE(run.fixture.settings.changeCount(), settingsWrites);
    }
};

DORVALE_QT_TEST(DorvaleAppTest)

} // namespace dorvale

#include "DorvaleAppTest.moc"
