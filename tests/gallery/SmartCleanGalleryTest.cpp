/*
 * Pictures each stage of the smart clean in the main window at the least and large window sizes,
 * light and dark. Each stage gets a fresh SmartCleanFixture in its own block. Some stages set an
 * hour's floor on the scan or clean delay, which holds that stage on screen while it is grabbed.
 * picture finishes running animations before each grab so transitions show their end state. show
 * builds the RootView, applies the dark palette when asked, and waits for the window to be
 * exposed.
 */
#include "cleanup/smartclean/SmartCleanFixture.hpp"
#include "gallery/Gallery.hpp"
#include "shell/RootView.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/AcknowledgeBox.hpp"

#include <QCheckBox>
#include <QRegularExpression>
#include <QtTest>

#include <chrono>

namespace dorvale {

namespace {

using namespace std::chrono_literals;
using test::SmartCleanFixture;

// Findings of every group this desktop has, some of rules that are not safe, of sizes from bytes to
// terabytes.
std::vector<JunkFinding> everyGroup(const SmartCleanFixture& f) {
    // trash is given the largest size here, in the terabyte range, so the widest size text appears
    // in the pictures.
    return {f.finding("user-caches", 40, 120'000'000), f.finding("old-installers", 3, 900'000'000),
            f.finding("trash", 2, 1'500'000'000'000),  f.finding("user-logs", 5, 2'000),
            f.finding("npm-cache", 9, 3'000'000'000),  f.finding("gradle-cache", 1, 800'000'000),
            f.finding("dot-cache", 2, 50'000'000),     f.finding("system-logs", 1, 10'000)};
}

} // namespace

// Draws each stage of the smart clean in the main window at its least and at a large size,
// with nothing cut.
class SmartCleanGalleryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    void stages_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("minimum") << QSize(1040, 680) << false;
        QTest::newRow("large") << QSize(1600, 1000) << false;
        QTest::newRow("minimum-dark") << QSize(1040, 680) << true;
        QTest::newRow("large-dark") << QSize(1600, 1000) << true;
    }

    void stages() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The idle page is pictured twice, once with the fixture's volume and once after resetting
        // it.
        for (const bool volume : {true, false}) {
            SmartCleanFixture f;
            if (!volume) {
                f.shell.fixture.volume.reset();
            }
            picture(*show(f, size, dark),
                    volume ? "smart-idle-" + tag : "smart-idle-no-volume-" + tag);
        }
        {
            SmartCleanFixture f;
            // An hour's floor keeps the scan running through the grab, so the scanning stage is
            // what is pictured.
            f.shell.services.delays.smartScanFloor = 1h;
            RootView* root = show(f, size, dark);
            f.state().startSmartClean();
            picture(*root, "smart-scanning-" + tag);
        }
        {
            SmartCleanFixture f;
            f.junk.answer(everyGroup(f));
            RootView* root = show(f, size, dark);
            f.reachReview();
            picture(*root, "smart-review-" + tag);
        }
        {
            // Rules to review chosen: the page asks for the acknowledgement, then cleans.
            SmartCleanFixture f;
            f.shell.services.delays.smartCleanFloor = 1h;
            f.junk.answer(everyGroup(f));
            RootView* root = show(f, size, dark);
            f.state().setSmartSelection({"user-caches", "dot-cache", "old-installers"});
            f.reachReview();
            picture(*root, "smart-review-to-acknowledge-" + tag);
            auto* acknowledgement = root->findChild<AcknowledgeBox*>("reviewAcknowledgement");
            acknowledgement->box()->click();
            picture(*root, "smart-review-acknowledged-" + tag);
            // With the cleaning floor at an hour, the clean started here is still running when
            // pictured.
            f.state().cleanJunk(true);
            picture(*root, "smart-cleaning-mixed-" + tag);
        }
        {
            // The fixture is given no findings before review is reached, for the empty review
            // picture.
            SmartCleanFixture f;
            RootView* root = show(f, size, dark);
            f.reachReview();
            picture(*root, "smart-review-empty-" + tag);
        }
        {
            SmartCleanFixture f;
            f.shell.services.delays.smartCleanFloor = 1h;
            const JunkFinding caches = f.finding("user-caches", 1, 4096);
            // The finding's items are also written into the fixture's file tree, so the clean has
            // files to act on.
            test::ChosenJunk::writeItems(f.shell.fixture.tree, caches);
            f.junk.answer({caches});
            RootView* root = show(f, size, dark);
            f.reachReview();
            f.state().cleanJunk(false);
            picture(*root, "smart-cleaning-" + tag);
        }
        {
            SmartCleanFixture f;
            RootView* root = show(f, size, dark);
            DeletionReport report{.freed = 12'345'678'901, .movedToTrash = 987'654'321};
            // Four default-constructed failures give the done page failures to report beside the
            // freed and trashed sizes.
            report.failures.resize(4);
            test::AppStateAccess(f.state()).setLastReport(report);
            // The report and phase are set directly rather than by running a clean, so the done
            // stage is reached without waiting.
            test::AppStateAccess(f.state()).setSmartPhase(SmartPhase::Done);
            picture(*root, "smart-done-" + tag);
        }
    }

private:
    static void picture(QWidget& widget, const QString& name) {
        // Animations are finished first so each picture shows where a transition ends, not a frame
        // midway.
        test::finishAnimations(widget);
        test::savePictureWithNothingCut(widget, name);
    }

    static RootView* show(SmartCleanFixture& f, const QSize& size, bool dark) {
        f.shell.makeState();
        auto* view = new RootView(*f.shell.state);
        if (dark) {
            view->setPalette(test::darkPalette());
        }
        RootView* root = f.shell.show(view, size);
        // The exposure result is ignored; the grab goes ahead even if the window was not exposed
        // in time.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(f.shell.window.get());
        return root;
    }
};

DORVALE_QT_TEST(SmartCleanGalleryTest)

} // namespace dorvale

#include "SmartCleanGalleryTest.moc"
