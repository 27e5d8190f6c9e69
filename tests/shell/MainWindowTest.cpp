#include "shell/MainWindow.hpp"

#include "shell/RootView.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"

#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

namespace dorvale {

namespace {

using test::ShellFixture;

// A main window on the fixture's state with a scan, kept when closed.
struct Shown {
    Shown() {
        f.makeState();
        test::AppStateAccess(*f.state).setScan(f.homeScan(), ScanTarget::home());
        window = std::make_unique<MainWindow>(*f.state);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    [[nodiscard]] QRect room() const { return window->screen()->availableGeometry(); }

    ShellFixture f;
    std::unique_ptr<MainWindow> window;
};

} // namespace

// Also run as shell_tests_scaled, on a 1920 × 1080 screen at QT_SCALE_FACTOR=1.5: 1280 × 720
// logical pixels, where a 40-pixel panel leaves 1280 × 680.
class MainWindowTest final : public QObject {
    Q_OBJECT

private slots:
    // Offscreen, windows cannot be limited in size by the window system; anything else fails.
    void init() {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    void theScreenIsTheOneAskedFor() {
        if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("1.5")) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            QCOMPARE(screen->devicePixelRatio(), 1.5);
            QCOMPARE(screen->geometry().size(), QSize(1280, 720));
        }
    }

    // With its menus the least window is 1040 × 680 at most, so it fits a 1.5× full-HD
    // screen under a panel; with its frame it fits the free area of the screen it is on.
    void theLeastWindowFitsTheScreen() {
        Shown shown;
        MainWindow& window = *shown.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize least = window.minimumSizeHint();
        QVERIFY2(least.width() <= 1040 && least.height() <= 680,
                 qPrintable(QStringLiteral("%1 × %2").arg(least.width()).arg(least.height())));
        const QSize frame = window.frameGeometry().size() - window.size();
        QVERIFY(least.width() + frame.width() <= shown.room().width());
        QVERIFY(least.height() + frame.height() <= shown.room().height());
        // The menus and the content share those 680: the content gives up the menus' height.
        QCOMPARE(window.rootView()->minimumSize().height() + window.menuBar()->sizeHint().height(),
                 std::min(680, shown.room().height() - frame.height()));
    }

    // A window that would open past the screen's edges, larger than its free area, opens
    // inside it, frame and all.
    void aWindowLargerThanTheScreenOpensInsideIt() {
        Shown shown;
        MainWindow& window = *shown.window;
        const QRect room = shown.room();
        window.resize(room.size() + QSize(300, 300));
        window.move(room.topLeft() + QPoint(200, 150));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY2(room.contains(window.frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3 × %4")
                                    .arg(window.frameGeometry().x())
                                    .arg(window.frameGeometry().y())
                                    .arg(window.frameGeometry().width())
                                    .arg(window.frameGeometry().height())));
    }
};

DORVALE_QT_TEST(MainWindowTest)

} // namespace dorvale

#include "MainWindowTest.moc"
