/*
 * Checks that each self-painting widget exposes an accessible interface with the expected role and
 * name. Each row's data tag is also the kind string that make() reads, so a tag must match one of
 * make()'s strings exactly. A tag that matches none builds the compact risk badge.
 */
#include "style/Theme.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ActivitySpinner.hpp"
#include "widgets/RiskBadge.hpp"
#include "widgets/ScanningRing.hpp"
#include "widgets/SegmentedBar.hpp"

#include <QAccessible>
#include <QtTest>

#include <memory>

namespace dorvale {

namespace {

// The segmented bar is given one "Video" segment of 2,000 out of 4,000. The scanning ring is given
// "12 files" and "4 KB".
std::unique_ptr<QWidget> make(const QString& kind) {
    if (kind == QStringLiteral("segmented bar")) {
        return std::make_unique<SegmentedBar>(
            std::vector<Segment>{
                {QStringLiteral("video"), QStringLiteral("Video"), 2'000, Theme::blue()}},
            4'000, 8);
    }
    if (kind == QStringLiteral("activity spinner")) {
        return std::make_unique<ActivitySpinner>();
    }
    if (kind == QStringLiteral("scanning ring")) {
        return std::make_unique<ScanningRing>(QStringLiteral("12 files"), QStringLiteral("4 KB"));
    }
    return std::make_unique<RiskBadge>(Risk::Review, BadgeForm::Compact);
}

} // namespace

// Widgets that paint themselves tell assistive technology what they are and what they show.
class PaintedWidgetsAccessibilityTest final : public QObject {
    Q_OBJECT

private slots:
    void namesAndRoles_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("segmented bar") << int(QAccessible::Chart) << "Composition";
        QTest::newRow("activity spinner") << int(QAccessible::Animation) << "In progress";
        // The ring is expected to take its name from its first text, "12 files", not from "4 KB".
        QTest::newRow("scanning ring") << int(QAccessible::Animation) << "12 files";
        QTest::newRow("risk badge") << int(QAccessible::StaticText) << "Review";
    }

    void namesAndRoles() {
        QFETCH(int, role);
        QFETCH(QString, name);
        const std::unique_ptr<QWidget> widget = make(QString::fromLatin1(QTest::currentDataTag()));
        // A null interface would mean the widget has no accessible interface, so that is checked
        // before role() or text() is called.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget.get());
        QVERIFY(face != nullptr);
        QCOMPARE(int(face->role()), role);
        QCOMPARE(face->text(QAccessible::Name), name);
    }
};

DORVALE_QT_TEST(PaintedWidgetsAccessibilityTest)

} // namespace dorvale

#include "PaintedWidgetsAccessibilityTest.moc"
