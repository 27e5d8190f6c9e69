#include "shell/tray/TraySymbol.hpp"

#include "shell/tray/MenuBarExtra.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/Palettes.hpp"
#include "support/qt/QtTests.hpp"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QtTest>

namespace dorvale {

namespace {

using test::ShellFixture;

// The panels a tray sits on, dark and light.
const QColor darkPanel(0x20, 0x20, 0x20);
const QColor lightPanel(0xf0, 0xf0, 0xf0);

// How `icon` at `size` stands out on `panel`: the best contrast of its pixels laid over the
// panel, and how many pixels reach 3:1.
struct OnPanel {
    double best = 1;
    int standingOut = 0;
};

OnPanel onPanel(const QIcon& icon, int size, const QColor& panel) {
    QImage laid(size, size, QImage::Format_RGB32);
    laid.fill(panel);
    QPainter painter(&laid);
    painter.drawPixmap(0, 0, icon.pixmap(size));
    painter.end();
    OnPanel result;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double contrast = test::contrastRatio(laid.pixelColor(x, y), panel);
            result.best = std::max(result.best, contrast);
            result.standingOut += contrast >= 3 ? 1 : 0;
        }
    }
    return result;
}

// The pixels of `icon` at `size` drawn fully in `color`.
int pixelsIn(const QIcon& icon, int size, const QColor& color) {
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == color.rgb() ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class TraySymbolTest final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QTest::failOnWarning(QRegularExpression(
            QStringLiteral("^(?!This plugin does not support|.*systemTrayWindowChanged).*")));
    }

    // Whichever the desktop's text colour, the symbol stands out at 3:1 or more on a dark and
    // on a light panel, by more than a stray pixel, at each size a tray asks for.
    void theSymbolStandsOutOnDarkAndLightPanels() {
        const QColor inks[] = {Qt::black, QColor(0x24, 0x24, 0x24), QColor(0x80, 0x80, 0x80),
                               QColor(0xf2, 0xf2, 0xf2), Qt::white};
        for (const char* symbol : {"internaldrive", "exclamationmark.triangle.fill"}) {
            for (const QColor& ink : inks) {
                const QIcon icon = traySymbol(QString::fromLatin1(symbol), ink);
                for (const int size : {16, 22, 24, 32, 48}) {
                    const QString where =
                        QStringLiteral("%1 in %2 at %3").arg(symbol, ink.name()).arg(size);
                    QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(where));
                    for (const QColor& panel : {darkPanel, lightPanel}) {
                        const OnPanel seen = onPanel(icon, size, panel);
                        QVERIFY2(seen.best >= 3, qPrintable(where + " on " + panel.name()));
                        QVERIFY2(seen.standingOut >= size,
                                 qPrintable(where + " on " + panel.name()));
                    }
                }
            }
        }
    }

    // The shape takes the palette's text colour inside an outline of the opposite extreme,
    // and is drawn again when the palette changes.
    void theTrayIconFollowsThePalette() {
        ShellFixture f;
        AppState& state = f.makeState();
        test::AppStateAccess(state).setVolume(f.fixture.volume);
        const test::ApplicationPalette light(test::lightPalette());
        MenuBarExtra extra(state, [] { return true; });
        QVERIFY(extra.isShown());
        QCOMPARE(extra.icon()->toolTip(), QStringLiteral("120 GB free"));
        const QColor darkText = test::lightPalette().color(QPalette::WindowText);
        QVERIFY(pixelsIn(extra.icon()->icon(), 22, darkText) > 0);
        QVERIFY(pixelsIn(extra.icon()->icon(), 22, Qt::white) > 0);

        const test::ApplicationPalette dark(test::darkPalette());
        const QColor lightText = test::darkPalette().color(QPalette::WindowText);
        QVERIFY(pixelsIn(extra.icon()->icon(), 22, lightText) > 0);
        QVERIFY(pixelsIn(extra.icon()->icon(), 22, Qt::black) > 0);
    }
};

DORVALE_QT_TEST(TraySymbolTest)

} // namespace dorvale

#include "TraySymbolTest.moc"
