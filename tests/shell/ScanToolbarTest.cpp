/*
 * Exercises the scan toolbar and the disk footer against an AppState built by ShellFixture on
 * fakes. Each test makes a fresh fixture, shows the widget, then drives it with clicks, keys,
 * triggered actions or direct state calls. It checks button text, tooltips, the scans the fake
 * scanner recorded, the folder-picker flow, the progress line and the footer's volume bar. Widgets
 * are found by object name, so renaming an objectName breaks these lookups. Scans are read from
 * `f.fixture.scans.calls()` through QTRY macros, because a scan may start only after the event
 * loop runs.
 */
#include "shell/ScanToolbar.hpp"

#include "platform/ByteFormatter.hpp"
#include "shell/DiskFooter.hpp"
#include "style/Theme.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/UsageBar.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace dorvale {

namespace {

using test::ShellFixture;

// Pairs a state with a shown ScanToolbar over it. Members are initialised in declaration order, so
// `state` at its field is set before `toolbar` is built from it.
struct Toolbar {
    explicit Toolbar(ShellFixture& f)
        : state(f.makeState())
        , toolbar(f.show(new ScanToolbar(state))) {}

    // Lookup is by objectName. findChild returns nullptr when no child has the name, and callers
    // use the result directly.
    [[nodiscard]] QToolButton* scanButton() const {
        return toolbar->findChild<QToolButton*>(QStringLiteral("scanButton"));
    }
    [[nodiscard]] QPushButton* stopButton() const {
        return toolbar->findChild<QPushButton*>(QStringLiteral("stopButton"));
    }
    // Dereferences the label without a null check, so a missing "progressLine" crashes here
    // instead of failing a comparison.
    [[nodiscard]] QString progressLine() const {
        return toolbar->findChild<ElidedLabel*>(QStringLiteral("progressLine"))->text();
    }
    // Fires the named action as a menu choice would, with no mouse or popup involved; the name
    // must match the action's objectName exactly.
    void trigger(const char* action) const {
        toolbar->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }

    AppState& state;
    ScanToolbar* toolbar;
};

} // namespace

class ScanToolbarTest : public QObject {
    Q_OBJECT

private slots:
    // Before any result exists the button offers "Scan" and names the default target, the whole
    // disk; a finished scan turns it into "Rescan".
    void theButtonReadsScanUntilAResultExists() {
        ShellFixture f;
        Toolbar t(f);
        QVERIFY(t.scanButton()->isVisible());
        QCOMPARE(t.scanButton()->text(), QStringLiteral("Scan"));
        QCOMPARE(t.scanButton()->toolTip(), QStringLiteral("Scan: Entire disk"));
        QCOMPARE(t.scanButton()->property("symbol").toString(), QStringLiteral("arrow.clockwise"));
        // Puts a finished home scan straight into the state, without going through the scanner.
        test::AppStateAccess(t.state).setScan(f.homeScan(), ScanTarget::home());
        QCOMPARE(t.scanButton()->text(), QStringLiteral("Rescan"));
    }

    // A click on the button itself scans the current target again; the menu picks others.
    void theButtonAndTheMenuStartScans() {
        ShellFixture f;
        // The clicks here come at once after a stop, and are meant for the button.
        f.services.delays.rescanGuard = {};
        Toolbar t(f);
        t.trigger("homeFolderAction");
        QCOMPARE(t.state.scanTarget(), ScanTarget::home());
        // QTRY_COMPARE keeps processing events until the fake scanner has its first call or the
        // timeout passes.
        QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{1});
        QCOMPARE(t.scanButton()->toolTip(), QStringLiteral("Scan: Home folder"));
        t.state.cancelScan();

        QTest::mouseClick(t.scanButton(), Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{2});
        // The second scan reuses the home path, so a plain click repeats the current target
        // instead of falling back to the default.
        QCOMPARE(f.fixture.scans.calls()[1].rootPath, f.fixture.locations.home);
        t.state.cancelScan();

        t.trigger("entireDiskAction");
        QCOMPARE(t.state.scanTarget(), ScanTarget::wholeDisk());
        QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{3});
        // The whole-disk target scans from the fixture's data volume path.
        QCOMPARE(f.fixture.scans.calls()[2].rootPath, f.fixture.locations.dataVolume);
    }

    // A second click meant for Stop that lands on the button just after it took Stop's place
    // starts no scan; once the moment has passed, a click scans again.
    void aClickJustAfterStopGaveWayDoesNothing() {
        using namespace std::chrono_literals;
        // Runs the same sequence twice. With a one-hour guard, the click after Stop starts
        // nothing: isScanning is false and calls stay at 1. With no guard it scans: isScanning is
        // true and calls reach 2.
        for (const auto guard : {1h, 0h}) {
            ShellFixture f;
            f.services.delays.rescanGuard = guard;
            Toolbar t(f);
            QTest::mouseClick(t.scanButton(), Qt::LeftButton, {}, QPoint(8, 8));
            QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{1});
            QTest::mouseClick(t.stopButton(), Qt::LeftButton);
            // Stop hands its place back to the scan button at once, so the next click at the same
            // spot reaches the button.
            QVERIFY(t.scanButton()->isVisible());
            QTest::mouseClick(t.scanButton(), Qt::LeftButton, {}, QPoint(8, 8));
            QCOMPARE(t.state.isScanning(), guard == 0h);
            QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t(guard == 0h ? 2 : 1));
        }
    }

    // Without access, a scan of the disk from the button raises the onboarding instead.
    void theButtonWithoutAccessRaisesTheOnboarding() {
        ShellFixture f;
        // The fake reports no full disk access, so the default whole-disk target cannot be
        // scanned.
        f.fixture.fullDiskAccess = false;
        Toolbar t(f);
        QTest::mouseClick(t.scanButton(), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(t.state.showAccessOnboarding());
        QVERIFY(!t.state.isScanning());
        // The button stays in place because no scan began, so Stop never replaced it.
        QVERIFY(t.scanButton()->isVisible());
    }

    void aChosenFolderIsScannedAndNamedInTheTooltip() {
        ShellFixture f;
        // Makes the folder inside the fixture's tree and yields the path that the picker will
        // answer with.
        const std::string photos = f.fixture.tree.folder("Users/a/Photos");
        // The next folder dialog the fake shows returns this queued path.
        f.fixture.fileDialogs.queueFolder(photos);
        Toolbar t(f);
        t.trigger("chooseFolderAction");
        // The fake records each dialog's title and accept label, so the wording the user sees is
        // checked here.
        QCOMPARE(f.fixture.fileDialogs.folderTitles(),
                 std::vector<std::string>{"Choose a folder to scan"});
        QCOMPARE(f.fixture.fileDialogs.folderLabels(), std::vector<std::string>{"Scan"});
        QCOMPARE(t.state.scanTarget(), ScanTarget::folder(photos));
        QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{1});
        QCOMPARE(f.fixture.scans.calls()[0].rootPath, photos);
        t.state.cancelScan();
        // The tooltip names only the folder's last path component, "Photos", not its full path.
        QCOMPARE(t.scanButton()->toolTip(), QStringLiteral("Scan: Photos"));
    }

    // The menu opens from the keyboard as a drop-down list does; its items are walked with
    // the arrows and taken with Return.
    void theMenuOpensFromTheKeyboard_data() {
        // One row per key that must open the menu: plain Down, Alt+Down and F4.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers();
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers();
    }

    void theMenuOpensFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        ShellFixture f;
        const std::string photos = f.fixture.tree.folder("Users/a/Photos");
        f.fixture.fileDialogs.queueFolder(photos);
        Toolbar t(f);
        // Without tab focus the button could not hold keyboard focus for these keys to reach it.
        QVERIFY(t.scanButton()->focusPolicy() & Qt::TabFocus);
        auto* chooseFolder = t.toolbar->findChild<QAction*>(QStringLiteral("chooseFolderAction"));
        bool opened = false;
        // Queued before the key press so that it runs while the opened menu's event loop is
        // active. It notes whether the menu is the active popup, steps down to the choose-folder
        // item and takes it with Return, which closes the menu.
        QTimer::singleShot(0, t.toolbar, [&] {
            QMenu* menu = t.scanButton()->menu();
            opened = QApplication::activePopupWidget() == menu;
            // At most four steps, so an item that is never reached cannot loop forever; the loop
            // stops as soon as choose-folder is active.
            for (int step = 0; step < 4 && menu->activeAction() != chooseFolder; ++step) {
                QTest::keyClick(menu, Qt::Key_Down);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::keyClick(t.scanButton(), Qt::Key(key), modifiers);
        // `opened` is true only if the menu was the active popup when the queued check ran, which
        // proves the key opened it.
        QVERIFY(opened);
        QCOMPARE(t.state.scanTarget(), ScanTarget::folder(photos));
        t.state.cancelScan();
    }

    void aCancelledPickerChangesNothing() {
        ShellFixture f;
        // An empty answer stands for the user cancelling the picker.
        f.fixture.fileDialogs.queueFolder(std::nullopt);
        Toolbar t(f);
        QSignalSpy targetChanged(&t.state, &AppState::scanTargetChanged);
        t.trigger("chooseFolderAction");
        // The dialog was shown once, yet no target change was signalled and the default tooltip
        // remains.
        QCOMPARE(f.fixture.fileDialogs.folderLabels().size(), std::size_t{1});
        QCOMPARE(targetChanged.count(), 0);
        QVERIFY(!t.state.isScanning());
        QCOMPARE(t.scanButton()->toolTip(), QStringLiteral("Scan: Entire disk"));
    }

    void aFolderWithALineFeedIsRefusedWithAMessage() {
        ShellFixture f;
        // A folder whose name holds a line feed, which the toolbar must refuse.
        const std::string odd = f.fixture.tree.folder("Users/a/two\nlines");
        f.fixture.fileDialogs.queueFolder(odd);
        Toolbar t(f);
        QSignalSpy targetChanged(&t.state, &AppState::scanTargetChanged);
        t.trigger("chooseFolderAction");
        QCOMPARE(targetChanged.count(), 0);
        QVERIFY(!t.state.isScanning());
        // The refusal is looked up under the shell window. It may appear only after events run,
        // hence QTRY_VERIFY below, and it is window-modal to that window.
        auto* message = f.window->findChild<QMessageBox*>(QStringLiteral("folderRefusedMessage"));
        QVERIFY(message != nullptr);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("This folder can’t be scanned"));
        QCOMPARE(message->windowModality(), Qt::WindowModal);
        // Closed so the modal box does not stay open over the window while the fixture is torn
        // down.
        message->close();
    }

    void whileScanningItShowsProgressAndStop() {
        ShellFixture f;
        const std::string folder = f.fixture.tree.folder("Users/a/Projects");
        Toolbar t(f);
        // Starts the scan directly; the toolbar swaps the scan button for Stop and shows the
        // progress line at zero.
        t.state.startScan(ScanTarget::folder(folder));
        QVERIFY(t.stopButton()->isVisible());
        QVERIFY(!t.scanButton()->isVisible());
        QCOMPARE(t.progressLine(), QStringLiteral("0 files · 0 bytes"));

        // A path far longer than the toolbar's room is cut in the middle within 260 pixels.
        const std::string deep = "/Users/a/Projects/" + std::string(40, 'd') + "/node_modules/" +
                                 std::string(60, 'p') +
                                 "/dist/very/deep/folder/with/a/long/name/index.js";
        // Feeds one progress report of file count, bytes and current path. The counts format as
        // "1,441,792" with separators, and 5,000,000 bytes as "5 MB".
        f.fixture.scans.releaseWithResult(folder, std::nullopt, {{1'441'792, 5'000'000, deep}});
        QTRY_COMPARE(t.progressLine(), QStringLiteral("1,441,792 files · 5 MB"));
        auto* path = t.toolbar->findChild<ElidedLabel*>(QStringLiteral("progressPath"));
        // The path is shown relative to home, so "/Users/a/…" begins with "~/".
        QCOMPARE(path->text().left(2), QStringLiteral("~/"));
        // The label keeps within 260 pixels by cutting the middle: an ellipsis appears and the
        // file name at the end survives.
        QVERIFY(path->width() <= 260);
        QVERIFY(path->isElided());
        QVERIFY(path->visibleLines().constFirst().contains(QStringLiteral("…")));
        QVERIFY(path->visibleLines().constFirst().endsWith(QStringLiteral("index.js")));

        // Stop ends the scan synchronously and the scan button returns.
        QTest::mouseClick(t.stopButton(), Qt::LeftButton);
        QVERIFY(!t.state.isScanning());
        QVERIFY(t.scanButton()->isVisible());
    }

    // The bar shows the used share as the volume counts it; the blocks kept for the
    // administrator are neither used nor free to the user.
    void theFooterTintsLowSpaceRed_data() {
        // Columns are the volume's total, available and used bytes, with the expected tint and bar
        // fraction.
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("usedBytes");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<double>("used");
        // Nine percent free is tinted danger and ten percent is not, so the threshold lies
        // between. The fraction is used over total: 91 over 100 gives 0.91. In "5 % kept", 80 over
        // 100 gives 0.8, not the 0.85 that total minus available would give. A zero-sized volume
        // gives 0 and danger.
        QTest::newRow("9 % free") << qint64{100'000'000'000} << qint64{9'000'000'000}
                                  << qint64{91'000'000'000} << Theme::danger() << 0.91;
        QTest::newRow("10 % free") << qint64{100'000'000'000} << qint64{10'000'000'000}
                                   << qint64{90'000'000'000} << Theme::accent() << 0.9;
        QTest::newRow("half free") << qint64{500'000'000'000} << qint64{250'000'000'000}
                                   << qint64{250'000'000'000} << Theme::accent() << 0.5;
        QTest::newRow("5 % kept") << qint64{100'000'000'000} << qint64{15'000'000'000}
                                  << qint64{80'000'000'000} << Theme::accent() << 0.8;
        QTest::newRow("empty volume")
            << qint64{0} << qint64{0} << qint64{0} << Theme::danger() << 0.0;
    }

    void theFooterTintsLowSpaceRed() {
        QFETCH(qint64, total);
        QFETCH(qint64, available);
        QFETCH(qint64, usedBytes);
        QFETCH(QColor, tint);
        QFETCH(double, used);
        ShellFixture f;
        AppState& state = f.makeState();
        // Shows the footer alone at 230 by 60 pixels.
        auto* footer = f.show(new DiskFooter(state), {230, 60});
        // Sets the volume directly: name, total, available passed twice, then used bytes.
        test::AppStateAccess(state).setVolume(
            VolumeInfo{"Data", total, available, available, usedBytes});
        auto* bar = footer->findChild<UsageBar*>(QStringLiteral("volumeBar"));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->tint(), tint);
        QCOMPARE(bar->fraction(), used);
        QCOMPARE(footer->findChild<ElidedLabel*>(QStringLiteral("volumeName"))->text(),
                 QStringLiteral("Data"));
        // The free label is the available bytes through the shared byte formatter, followed by "
        // free".
        QCOMPARE(footer->findChild<ElidedLabel*>(QStringLiteral("volumeFree"))->text(),
                 QString::fromStdString(byteFormatter().string(available)) + " free");
    }

    void theFooterIsEmptyWithoutAVolume() {
        ShellFixture f;
        // With no volume reported by the fake, the footer starts with its bar hidden.
        f.fixture.volume = std::nullopt;
        AppState& state = f.makeState();
        auto* footer = f.show(new DiskFooter(state), {230, 60});
        QVERIFY(!footer->findChild<UsageBar*>(QStringLiteral("volumeBar"))->isVisible());
        // A volume arriving later reveals the bar; this VolumeInfo leaves out its fifth field.
        test::AppStateAccess(state).setVolume(VolumeInfo{"Data", 100, 50, 50});
        QVERIFY(footer->findChild<UsageBar*>(QStringLiteral("volumeBar"))->isVisible());
    }
};

DORVALE_QT_TEST(ScanToolbarTest)

} // namespace dorvale

#include "ScanToolbarTest.moc"
