/*
 * Checks the menu bar panel built over a fixture's AppState: the volume row with its ring, free
 * and purgeable space, the last automatic clean, the reading and checks done on opening, and the
 * three buttons. The Panel helper finds child widgets by object name, so each check reads what the
 * panel shows rather than its internals. Volume changes go in through AppStateAccess or the
 * fixture's volume, and the panel's labels are expected to follow them.
 */
#include "shell/tray/MenuBarPanel.hpp"

#include "app/SettingsKeys.hpp"
#include "shell/DiskFooter.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/DiskRing.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/SymbolLabel.hpp"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace dorvale {

namespace {

using test::ShellFixture;

// Long enough that it cannot fit in the panel's fixed 290-pixel width, so the label has to elide
// it.
const std::string longName =
    "Backups of the family photo library and every project archive since 2009";

// Members initialise in declaration order, so `state` is bound before `panel` is built from it;
// swapping the two fields would hand the panel an unbound reference.
struct Panel {
    // Reuses the fixture's state when it already has one, so a test that made the state first and
    // a test that did not both share it with the panel.
    explicit Panel(ShellFixture& f)
        : state(f.state ? *f.state : f.makeState())
        , panel(std::make_unique<MenuBarPanel>(state)) {}

    // The name must belong to an existing child: `shows` dereferences the result without a check.
    [[nodiscard]] QWidget* row(const char* name) const {
        return panel->findChild<QWidget*>(QString::fromLatin1(name));
    }
    // Only finds ElidedLabel children; other label types under that name are not seen.
    [[nodiscard]] QString text(const char* name) const {
        return panel->findChild<ElidedLabel*>(QString::fromLatin1(name))->text();
    }
    // Uses isHidden, which reflects only an explicit hide, so it answers correctly while the panel
    // itself was never shown; isVisible would be false for every child of an unshown panel.
    [[nodiscard]] bool shows(const char* name) const { return !row(name)->isHidden(); }
    // QPushButton::click emits its signals before returning, so a test can check their effects
    // right after.
    void click(const char* name) const {
        panel->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    AppState& state;
    std::unique_ptr<MenuBarPanel> panel;
};

} // namespace

class MenuBarPanelTest final : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test: any warning fails it unless it starts with "This plugin does not
    // support", which the negative lookahead lets through.
    void init() {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    // The fixture volume is 500 GB with 120 GB free, so used is 380 GB and 380 / 500 gives the
    // "76%" in the ring.
    void showsTheVolumeWithItsRingAndFreeSpace() {
        ShellFixture f;
        Panel p(f);
        QVERIFY(p.shows("volumeRow"));
        QCOMPARE(p.text("volumeName"), QStringLiteral("Fixture"));
        QCOMPARE(p.text("volumeFree"), QStringLiteral("120 GB free of 500 GB"));
        QCOMPARE(p.panel->findChild<QLabel*>("ringPercent")->text(), QStringLiteral("76%"));
        const auto* ring = p.panel->findChild<DiskRing*>("diskRing");
        QCOMPARE(ring->used(), 380'000'000'000);
        QCOMPARE(ring->total(), 500'000'000'000);
        QCOMPARE(ring->parentWidget()->size(), QSize(54, 54));
        QCOMPARE(ring->accessibleName(), QStringLiteral("Used space"));
        QCOMPARE(p.panel->width(), 290);
    }

    // The panel and the sidebar's footer show one volume, read again at the end of a run.
    void followsTheOneVolumeAsTheFooterDoes() {
        ShellFixture f;
        Panel p(f);
        const DiskFooter footer(p.state);
        // Set before the run, so the reading taken when it ends picks up 70.86 GB.
        f.fixture.volume->available = 70'860'000'000;
        test::AppStateAccess(p.state).runDeletion({}, true);
        QTRY_COMPARE(p.text("volumeFree"), QStringLiteral("70.86 GB free of 500 GB"));
        QCOMPARE(footer.findChild<ElidedLabel*>(QStringLiteral("volumeFree"))->text(),
                 QStringLiteral("70.86 GB free"));
    }

    // Purgeable is availableForImportantUsage minus available. A difference of one byte still
    // shows, as "+ 1 KB purgeable".
    void showsPurgeableSpaceFromOneByte() {
        ShellFixture f;
        Panel p(f);
        QVERIFY(!p.shows("volumePurgeable"));
        // A copy, so the changes reach the panel only through setVolume.
        VolumeInfo volume = *f.fixture.volume;
        volume.availableForImportantUsage = volume.available + 1;
        test::AppStateAccess(p.state).setVolume(volume);
        QVERIFY(p.shows("volumePurgeable"));
        QCOMPARE(p.text("volumePurgeable"), QStringLiteral("+ 1 KB purgeable"));
        // Figures that come out negative show as none.
        volume.available = -10;
        // Here the difference is -10 and available is -10: the purgeable line hides and free space
        // clamps to "0 bytes".
        volume.availableForImportantUsage = -20;
        test::AppStateAccess(p.state).setVolume(volume);
        QVERIFY(!p.shows("volumePurgeable"));
        QCOMPARE(p.text("volumeFree"), QStringLiteral("0 bytes free of 500 GB"));
    }

    // The full name stays in text(); elision affects only what is drawn. The panel is shown first
    // so the label has a laid-out width when isElided is read.
    void aLongVolumeNameIsElidedWithinTheWidth() {
        ShellFixture f;
        f.fixture.volume->name = longName;
        Panel p(f);
        p.panel->show();
        const auto* name = p.panel->findChild<ElidedLabel*>("volumeName");
        QCOMPARE(name->text(), QString::fromStdString(longName));
        QVERIFY(name->isElided());
        QCOMPARE(p.panel->width(), 290);
    }

    // With no volume the row and the auto-clean line hide, but the buttons stay usable.
    void anUnknownVolumeLeavesItsRowOutAndKeepsTheButtons() {
        ShellFixture f;
        f.fixture.volume.reset();
        Panel p(f);
        QVERIFY(!p.shows("volumeRow"));
        QVERIFY(!p.shows("autoCleanLine"));
        QVERIFY(p.shows("quickCleanButton"));
        QVERIFY(p.shows("openButton"));
        QVERIFY(p.shows("quitButton"));
    }

    // Two days before the fixture clock gives "2 days ago". 123,456,789 bytes shows as "123.5 MB",
    // in decimal units rounded to one place.
    void showsTheLastAutomaticClean() {
        ShellFixture f;
        Panel p(f);
        QVERIFY(!p.shows("autoCleanLine"));
        BackgroundServices& background = p.state.background();
        test::AppStateAccess::setLastAutoClean(background,
                                               f.fixture.clock.now() - 2 * secondsPerDay);
        test::AppStateAccess::setLastAutoCleanBytes(background, 123'456'789);
        QVERIFY(p.shows("autoCleanLine"));
        const auto* line = p.panel->findChild<SymbolLabel*>("autoCleanLine");
        QCOMPARE(line->title(), QStringLiteral("Auto-clean 2 days ago: 123.5 MB"));
        QCOMPARE(line->property("symbol").toString(), QStringLiteral("calendar.badge.clock"));
    }

    // With a daily schedule and a last clean two days old, popUp reads the volume again (1 GB
    // free), posts exactly one low-space notice and starts an automatic clean.
    void openingReadsTheVolumeAndRunsTheChecks() {
        ShellFixture f;
        f.fixture.settings.setText(SettingsKeys::cleanSchedule, "daily");
        Panel p(f);
        BackgroundServices& background = p.state.background();
        background.start();
        // Waits for the clean started by start() to finish, so autoCleanRunning after popUp can
        // only come from the opening.
        QTRY_VERIFY(!background.autoCleanRunning());
        f.fixture.volume->available = 1'000'000'000;
        test::AppStateAccess::setLastAutoClean(background,
                                               f.fixture.clock.now() - 2 * secondsPerDay);
        // The panel opens at the icon rectangle's bottom-left: (100, 0) with height 24 gives (100,
        // 24).
        p.panel->popUp(QRect(100, 0, 24, 24));
        QVERIFY(p.panel->isVisible());
        QCOMPARE(p.state.volume()->available, 1'000'000'000);
        QCOMPARE(p.text("volumeFree"), QStringLiteral("1 GB free of 500 GB"));
        QCOMPARE(f.fixture.notifier.posted().size(), std::size_t(1));
        QCOMPARE(f.fixture.notifier.posted().front().title,
                 std::string("Your Mac is running out of space"));
        QVERIFY(background.autoCleanRunning());
        QTRY_VERIFY(!background.autoCleanRunning());
        // Below the icon, on the screen.
        QCOMPARE(p.panel->frameGeometry().topLeft(), QPoint(100, 24));
    }

    // One click moves the state to SmartClean and Scanning, emits openRequested once and hides the
    // panel; the scan then stops at Review without posting a notice.
    void quickCleanStartsTheSmartCleanAndAsksForTheWindow() {
        ShellFixture f;
        Panel p(f);
        // Starts away from SmartClean and Idle, so the click's changes show.
        p.state.setSection(AppSection::Overview);
        test::AppStateAccess(p.state).setSmartPhase(SmartPhase::Done);
        QSignalSpy opened(p.panel.get(), &MenuBarPanel::openRequested);
        p.panel->popUp(QRect(0, 0, 24, 24));
        p.click("quickCleanButton");
        QCOMPARE(p.state.section(), AppSection::SmartClean);
        QCOMPARE(p.state.smartPhase(), SmartPhase::Scanning);
        QVERIFY(p.state.junkLoading());
        QCOMPARE(opened.count(), 1);
        QVERIFY(!p.panel->isVisible());
        // Nothing is deleted from here: the review waits in the window.
        QTRY_COMPARE(p.state.smartPhase(), SmartPhase::Review);
        QVERIFY(f.fixture.notifier.posted().empty());
    }

    // Both buttons only emit their signals: the state stays at SmartClean and Idle, so neither one
    // starts a scan.
    void theButtonsAskForTheWindowAndForQuitting() {
        ShellFixture f;
        Panel p(f);
        QSignalSpy opened(p.panel.get(), &MenuBarPanel::openRequested);
        QSignalSpy quit(p.panel.get(), &MenuBarPanel::quitRequested);
        p.click("openButton");
        QCOMPARE(opened.count(), 1);
        QCOMPARE(quit.count(), 0);
        p.click("quitButton");
        QCOMPARE(quit.count(), 1);
        QCOMPARE(p.state.section(), AppSection::SmartClean);
        QCOMPARE(p.state.smartPhase(), SmartPhase::Idle);
    }
};

DORVALE_QT_TEST(MenuBarPanelTest)

} // namespace dorvale

#include "MenuBarPanelTest.moc"
