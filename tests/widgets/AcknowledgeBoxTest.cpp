#include "widgets/AcknowledgeBox.hpp"

#include "support/qt/Palettes.hpp"
#include "support/qt/QtTests.hpp"

#include <QCheckBox>
#include <QImage>
#include <QtTest>

#include <algorithm>

namespace dorvale {

namespace {

// The smallest rectangle of the pixels of `image` drawn apart from `backdrop`.
QRect drawnArea(const QImage& image, const QColor& backdrop) {
    QRect drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test::contrastRatio(image.pixelColor(x, y), backdrop) > 1.05) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    return drawn;
}

// The least contrast with `backdrop` of the middle of each of the four edges of `area`:
// whether the box is outlined all round, not only ticked inside.
double edgeContrast(const QImage& image, const QRect& area, const QColor& backdrop) {
    const QPoint middle = area.center();
    double least = 21;
    for (const QPoint edge : {QPoint(area.left(), middle.y()), QPoint(area.right(), middle.y()),
                              QPoint(middle.x(), area.top()), QPoint(middle.x(), area.bottom())}) {
        least = std::min(least, test::contrastRatio(image.pixelColor(edge), backdrop));
    }
    return least;
}

} // namespace

class AcknowledgeBoxTest : public QObject {
    Q_OBJECT

private slots:
    // The box itself stands out from the window as a control's edge must (3:1), ticked or
    // not, on a dark palette as on a light one.
    void theBoxIsSeenOnAnyPalette_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("light") << false << false;
        QTest::newRow("light, ticked") << false << true;
        QTest::newRow("dark") << true << false;
        QTest::newRow("dark, ticked") << true << true;
    }

    void theBoxIsSeenOnAnyPalette() {
        QFETCH(const bool, dark);
        QFETCH(const bool, ticked);
        const QPalette palette = dark ? test::darkPalette() : test::lightPalette();
        const test::ApplicationPalette desktop(palette);
        AcknowledgeBox acknowledge;
        acknowledge.setReviewCount(2);
        acknowledge.setCheckedQuietly(ticked);
        const QImage image = acknowledge.box()->grab().toImage();
        const QColor backdrop = palette.color(QPalette::Window);
        const QRect box = drawnArea(image, backdrop);
        QVERIFY(!box.isEmpty());
        QVERIFY2(edgeContrast(image, box, backdrop) >= 3,
                 qPrintable(QString::number(edgeContrast(image, box, backdrop))));
    }
};

DORVALE_QT_TEST(AcknowledgeBoxTest)

} // namespace dorvale

#include "AcknowledgeBoxTest.moc"
