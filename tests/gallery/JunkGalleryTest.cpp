/*
 * Pictures the junk screen in the main window for each size and palette row. Each scenario builds
 * its own JunkFixture inside a block, so one scenario's window is gone before the next starts. The
 * listed scenario answers with everyGroup's findings, expands two rules, ticks an item and a rule,
 * and selects a row before two grabs. The searching scenario holds the scan so its in-progress
 * state stays on screen. The last scenario shows the screen without setting any answer first.
 */
#include "cleanup/junk/JunkFixture.hpp"
#include "gallery/Gallery.hpp"
#include "shell/RootView.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/SectionedList.hpp"

#include <QRegularExpression>
#include <QtTest>

namespace dorvale {

namespace {

using test::JunkFixture;

// Findings of every group this desktop has, with long item names and dates, of sizes from bytes to
// terabytes.
std::vector<JunkFinding> everyGroup(const JunkFixture& f) {
    std::vector<JunkFinding> junk = {
        f.finding("user-caches", 40, 120'000'000), f.finding("old-installers", 3, 900'000'000),
        f.finding("trash", 420, 3'500'000'000),    f.finding("user-logs", 5, 2'000),
        f.finding("npm-cache", 9, 3'000'000'000),  f.finding("gradle-cache", 1, 60'000'000'000),
        f.finding("dot-cache", 2, 50'000'000),     f.finding("system-logs", 1, 10'000)};
    // The first finding's first item gets an id far wider than a row, so the clip check covers a
    // row whose name cannot fit.
    JunkItem& caches = junk[0].items[0];
    caches.id += ".an-application-with-a-very-long-bundle-identifier.that-keeps-going-and-going-"
                 "well-past-the-row";
    // One item has a set modification time and the next has zero, so both kinds of row are
    // pictured.
    caches.modified = 1'700'000'000;
    junk[0].items[1].modified = 0;
    return junk;
}

} // namespace

// Draws the junk screen in the main window at its least and at a large size, light and dark:
// listed with rules open, items ticked and one selected, searching, and with nothing found.
class JunkGalleryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The negative lookahead matches any warning not beginning with "This plugin does not
        // support", so every other warning fails the test.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    void screens_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("minimum") << QSize(1040, 680) << false;
        QTest::newRow("large") << QSize(1600, 1000) << false;
        QTest::newRow("minimum-dark") << QSize(1040, 680) << true;
        QTest::newRow("large-dark") << QSize(1600, 1000) << true;
    }

    void screens() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        {
            JunkFixture f;
            f.junk.answer(everyGroup(f));
            RootView* root = show(f, size, dark);
            // QTRY_VERIFY processes events until loading ends, or fails once it times out, so the
            // picture shows the listed findings.
            QTRY_VERIFY(!f.state().junkLoading());
            auto* view = root->findChild<JunkView*>();
            JunkModel& model = *view->model();
            const QModelIndex caches = model.ruleIndex("user-caches");
            view->list()->expand(caches);
            view->list()->expand(model.ruleIndex("trash"));
            // One item under user-caches is ticked on its own, while old-installers is ticked as a
            // whole rule. The picture then shows both kinds of tick.
            model.setData(model.index(0, 0, caches), Qt::Checked, Qt::CheckStateRole);
            model.setData(model.ruleIndex("old-installers"), Qt::Checked, Qt::CheckStateRole);
            // A selected row, whose texts must stay readable on the highlight.
            view->list()->setCurrentIndex(model.index(1, 0, caches));
            test::savePictureWithNothingCut(*root, "junk-" + tag);
            // Scrolls to the row at index SectionedListModel::maxShown under trash, which has 420
            // items, for a second picture further down the list.
            view->list()->scrollTo(
                model.index(SectionedListModel::maxShown, 0, model.ruleIndex("trash")));
            test::savePictureWithNothingCut(*root, "junk-more-" + tag);
        }
        {
            JunkFixture f;
            // hold keeps the scan from finishing. Waiting until one scan has started makes the
            // in-progress state the one pictured.
            f.junk.hold();
            RootView* root = show(f, size, dark);
            QTRY_COMPARE(f.junk.scans(), 1);
            test::savePictureWithNothingCut(*root, "junk-searching-" + tag);
        }
        {
            JunkFixture f;
            RootView* root = show(f, size, dark);
            QTRY_VERIFY(!f.state().junkLoading());
            test::savePictureWithNothingCut(*root, "junk-empty-" + tag);
        }
    }

private:
    static RootView* show(JunkFixture& f, const QSize& size, bool dark) {
        f.shell.makeState().setSection(AppSection::Junk);
        RootView* root = f.shell.show(test::themed(new RootView(*f.shell.state), dark), size);
        // The exposure result is ignored; the grab goes ahead even if the window was not exposed
        // in time.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(f.shell.window.get());
        return root;
    }
};

DORVALE_QT_TEST(JunkGalleryTest)

} // namespace dorvale

#include "JunkGalleryTest.moc"
