/*
 * Checks how MenuBarLabel::of turns a volume's free space and a warning threshold in gigabytes
 * into a symbol name and an optional title. The `_data` slot lists rows of free bytes, threshold,
 * expected symbol and expected title. The test slot builds a volume for each row and compares both
 * parts of the label. A separate slot covers a volume that is not known at all.
 */
#include "app/MenuBarLabel.hpp"

#include "support/qt/QtTests.hpp"

#include <QtTest>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace dorvale {
namespace {

VolumeInfo volumeWith(std::int64_t available) {
    // The capacity is fixed at 500 GB, and `available` is passed for both of the last two fields,
    // so only free space varies between rows.
    return VolumeInfo{"Fixture", 500'000'000'000, available, available};
}

class MenuBarLabelTest final : public QObject {
    Q_OBJECT

private slots:
    void warnsOnlyWhileFreeSpaceIsStrictlyBelowTheThreshold_data() {
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("gigabytes");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("title");
        const QString drive = QStringLiteral("internaldrive");
        const QString warning = QStringLiteral("exclamationmark.triangle.fill");
        // The boundary is strict: with a threshold of 10, 9,999,999,999 bytes warns and
        // 10,000,000,000 does not. The title still reads "10 GB" for the smaller figure.
        QTest::newRow("just below") << qint64(9'999'999'999) << qint64(10) << warning << "10 GB";
        QTest::newRow("at the threshold")
            << qint64(10'000'000'000) << qint64(10) << drive << "10 GB";
        // A threshold of zero or below turns the warning off, even when no space is free.
        QTest::newRow("warning off") << qint64(0) << qint64(0) << drive << "0 bytes";
        QTest::newRow("negative threshold") << qint64(0) << qint64(-5) << drive << "0 bytes";
        // No latch and no re-arm band: the label follows the free space as it is now.
        QTest::newRow("within the band")
            << qint64(11'000'000'000) << qint64(10) << drive << "11 GB";
        // Negative free space still warns, but the title shows "0 bytes" rather than a negative
        // size.
        QTest::newRow("negative free space") << qint64(-4096) << qint64(10) << warning << "0 bytes";
        // The largest qint64 threshold is expected to warn with 500 GB free, even though that
        // threshold times a billion does not fit in 64 bits.
        QTest::newRow("huge threshold")
            << qint64(500'000'000'000) << std::numeric_limits<qint64>::max() << warning << "500 GB";
    }

    void warnsOnlyWhileFreeSpaceIsStrictlyBelowTheThreshold() {
        QFETCH(qint64, available);
        QFETCH(qint64, gigabytes);
        QFETCH(QString, symbol);
        QFETCH(QString, title);
        const MenuBarLabel label = MenuBarLabel::of(volumeWith(available), gigabytes);
        // `symbol` is read through `data()` and `size()` and compared as Latin-1 text.
        QCOMPARE(QString::fromLatin1(label.symbol.data(), qsizetype(label.symbol.size())), symbol);
        // An absent title becomes "(none)", which matches no expected title in the table.
        QCOMPARE(QString::fromStdString(label.title.value_or("(none)")), title);
    }

    void anUnknownVolumeShowsTheDriveAlone() {
        // With no volume there is nothing to measure, so the threshold plays no part and the label
        // has no title.
        const MenuBarLabel label = MenuBarLabel::of(std::nullopt, 10);
        QCOMPARE(std::string(label.symbol), std::string("internaldrive"));
        QVERIFY(!label.title.has_value());
    }
};

DORVALE_QT_TEST(MenuBarLabelTest)

} // namespace
} // namespace dorvale

#include "MenuBarLabelTest.moc"
