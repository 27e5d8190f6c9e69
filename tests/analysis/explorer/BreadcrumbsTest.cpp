/*
 * Tests the explorer's path bar and the side panel beside its map, on scan trees built and
 * published through the analysis fixture. Each test shows one widget and reaches its parts by
 * object name. It then checks the explorer stack kept in app state, the workspace's record of
 * revealed paths and the safety verdicts the fixture supplies. Keyboard tests go through
 * showActive first, and crumb texts are read as assistive technology reads them.
 */
#include "analysis/explorer/Breadcrumbs.hpp"

#include "analysis/AnalysisFixture.hpp"
#include "analysis/explorer/MapSidePanel.hpp"
#include "analysis/explorer/SunburstView.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/LegendDot.hpp"
#include "widgets/RiskBadge.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QAccessible>
#include <QPushButton>
#include <QtTest>

namespace dorvale {

namespace {

using test::AnalysisFixture;

// The crumbs as assistive technology reads them.
QStringList crumbTexts(const QWidget& bar) {
    QStringList texts;
    // Counts up from crumb0 and stops at the first missing number, so a gap in the numbering would
    // end the list early.
    for (int i = 0;; ++i) {
        auto* crumb = bar.findChild<QPushButton*>(QStringLiteral("crumb%1").arg(i));
        if (crumb == nullptr) {
            return texts;
        }
        texts << QAccessible::queryAccessibleInterface(crumb)->text(QAccessible::Name);
    }
}

// Shortcuts reach only the active window.
Breadcrumbs* showActive(AnalysisFixture& f) {
    auto* bar = f.show(new Breadcrumbs(*f.state), {600, 40});
    bar->window()->activateWindow();
    // Aborts the whole run, since shortcut checks in an inactive window would fail for the wrong
    // reason.
    if (!QTest::qWaitForWindowActive(bar->window())) {
        qFatal("the window did not become active");
    }
    return bar;
}

} // namespace

// The explorer's path bar and the panel beside its map.
class BreadcrumbsTest : public QObject {
    Q_OBJECT

private slots:
    void aLoneRootCannotGoBack() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        builder.file(builder.root(), "a.mov", 1'000'000);
        f.publish(builder);
        auto* bar = showActive(f);
        auto* back = bar->findChild<IconButton*>(QStringLiteral("backButton"));
        // A root alone leaves nothing to go back to; the shortcut is sent anyway to show it cannot
        // pop the stack's only entry either.
        QVERIFY(!back->isEnabled());
        QTest::keySequence(bar->window(), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
        QCOMPARE(f.state->explorerStack().size(), 1U);
        QCOMPARE(crumbTexts(*bar), QStringList{"~"});
    }

    void crumbsCutTheStackAndBackDropsOneFolder() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.builderAt("Work");
        FileNode* a = builder.folder(builder.root(), "a");
        FileNode* b = builder.folder(a, "R&D");
        FileNode* c = builder.folder(b, "c");
        builder.file(c, "deep.bin", 1'000'000);
        const auto scan = f.publish(builder, ScanTarget::folder(builder.root()->path()));
        f.state->openInExplorer(c);
        auto* bar = showActive(f);
        // Four crumbs for the four stack entries, the first showing the scanned folder as "/Work".
        QCOMPARE(crumbTexts(*bar), (QStringList{"/Work", "a", "R&D", "c"}));
        // The "&" of a folder's name makes no key of its crumb.
        QTest::keyClick(bar->window(), Qt::Key_D, Qt::AltModifier);
        // crumb2 is the R&D crumb; its not being down shows that Alt+D pressed no button.
        QVERIFY(!bar->findChild<QPushButton*>(QStringLiteral("crumb2"))->isDown());

        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("crumb3")), Qt::LeftButton);
        // Clicking the last crumb, which is the folder already shown, keeps all four entries.
        QCOMPARE(f.state->explorerStack().size(), 4U);
        // A button's shortcut clicks it as the pointer would, after showing it pressed.
        QTest::keySequence(bar->window(), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
        // QTRY_COMPARE waits out the pressed look before the click lands; going back drops c and
        // leaves b on top.
        QTRY_COMPARE(f.state->explorerStack().back(), b);
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("crumb0")), Qt::LeftButton);
        // The first crumb cuts the stack down to the scan's root alone.
        QCOMPARE(f.state->explorerStack(), std::vector<const FileNode*>{scan->root});

        f.state->openInExplorer(a);
        QTest::mouseClick(bar->findChild<IconButton*>(QStringLiteral("revealFolderButton")),
                          Qt::LeftButton);
        // Revealing records one call whose single path is the folder now open.
        QCOMPARE(f.fixture.workspace.revealed(),
                 std::vector<std::vector<std::string>>{{a->path()}});
    }

    void theSidePanelListsTheTenLargestDottedAsTheFirstRing() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        // Fifteen files of 1,000,000 + i·1000 bytes, so file14 is the largest and row i must show
        // file(14 − i).
        for (int i = 0; i < 15; ++i) {
            builder.file(builder.root(), "file" + std::to_string(i), 1'000'000 + i * 1000);
        }
        const auto scan = f.publish(builder);
        auto* panel = f.show(new MapSidePanel(*f.state, scan, scan->root), {280, 600});
        for (int i = 0; i < 10; ++i) {
            auto* row = panel->findChild<QWidget*>(QStringLiteral("largestItem%1").arg(i));
            QVERIFY(row != nullptr);
            // Row i's dot takes palette colour i, the colour of the i-th arc in the map's first
            // ring.
            QCOMPARE(row->findChild<LegendDot*>()->color(), SunburstView::palette()[i]);
            QCOMPARE(row->findChild<ElidedLabel*>()->text(), QStringLiteral("file%1").arg(14 - i));
        }
        // Fifteen items, but only ten rows.
        QVERIFY(panel->findChild<QWidget*>(QStringLiteral("largestItem10")) == nullptr);
    }

    void aFolderOfEmptyItemsListsNothingButTheHint() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        // A zero-byte file and an empty folder leave nothing with a size to list, so the hint
        // shows instead.
        builder.file(builder.root(), "empty", 0);
        builder.folder(builder.root(), "also empty");
        const auto scan = f.publish(builder);
        auto* panel = f.show(new MapSidePanel(*f.state, scan, scan->root), {280, 600});
        QVERIFY(panel->findChild<QWidget*>(QStringLiteral("largestItem0")) == nullptr);
        QVERIFY(panel->findChild<WrappingLabel*>(QStringLiteral("mapHint"))->isVisible());
    }

    void aFocusedNodeShowsItsDetails() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        FileNode* movies = builder.folder(builder.root(), "Movies");
        FileNode* movie =
            builder.file(movies, "A summer film with a title long enough to wrap.mov", 3'000'000);
        const auto scan = f.publish(builder);
        auto* panel = f.show(new MapSidePanel(*f.state, scan, scan->root), {280, 600});
        panel->setFocusNode(movie);
        const auto text = [panel](const char* name) {
            return panel->findChild<ElidedLabel*>(QString::fromLatin1(name))->text();
        };
        // The long name may take two lines before it is elided.
        QCOMPARE(panel->findChild<ElidedLabel*>(QStringLiteral("focusName"))->maximumLines(), 2);
        QCOMPARE(text("focusBucket"), QString::fromUtf8(movie->bucketTitle().data()));
        QCOMPARE(text("focusSize"), "3 MB");
        // The home folder's part of the path shows as ~.
        QCOMPARE(text("focusPath"),
                 QStringLiteral("~/Movies/A summer film with a title long enough to wrap.mov"));
        const SafetyVerdict verdict = f.fixture.safety.verdict(movie->path());
        QCOMPARE(panel->findChild<RiskBadge*>(QStringLiteral("focusRisk"))->risk(), verdict.risk);
        QCOMPARE(panel->findChild<WrappingLabel*>(QStringLiteral("focusReason"))->text(),
                 QString::fromStdString(verdict.reason));
        // Clearing the focus brings back the largest-items list.
        panel->setFocusNode(nullptr);
        QVERIFY(panel->findChild<QWidget*>(QStringLiteral("largestItem0")) != nullptr);
    }
};

DORVALE_QT_TEST(BreadcrumbsTest)

} // namespace dorvale

#include "BreadcrumbsTest.moc"
