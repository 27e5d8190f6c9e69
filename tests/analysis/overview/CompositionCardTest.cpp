/*
 * Tests the overview card that splits scanned bytes into categories drawn as a segmented bar, a
 * donut and legend rows. Subject takes an AppState from ShellFixture and shows the card only when
 * asked. Each test first sets the scan through AppStateAccess, so the card is built from a state
 * that already holds it. The cases cover the extra share a whole-disk scan gets from the volume,
 * an empty scan, hover highlighting that links legend rows and donut, and a click that opens the
 * large files filtered to one category.
 */
#include "analysis/overview/CompositionCard.hpp"

#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/DonutChart.hpp"
#include "widgets/RowButton.hpp"
#include "widgets/SegmentedBar.hpp"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QtTest>

namespace dorvale {

namespace {

using test::ShellFixture;
using test::TreeBuilder;

// Decimal gigabytes, so sizes read the way the card prints them, such as "1 GB".
constexpr std::int64_t gb = 1'000'000'000;

// A scan of 3 GB of video and 1 GB of documents, 4 GB in all.
std::shared_ptr<ScanResult> mixedScan(const std::string& root) {
    TreeBuilder tree(root);
    tree.file(tree.root(), "clip.mov", 3 * gb);
    tree.file(tree.root(), "notes.pdf", gb);
    // The scan is built straight from TreeBuilder and handed to the state by each test.
    return std::make_shared<ScanResult>(tree.finish());
}

struct Subject {
    // The card stays null until show, so a test can set the scan on the state first.
    explicit Subject(ShellFixture& f)
        : state(f.makeState())
        , card(nullptr) {}

    CompositionCard* show(ShellFixture& f) {
        card = f.show(new CompositionCard(state), {900, 600});
        return card;
    }

    AppState& state;
    CompositionCard* card;
};

QStringList segmentIds(const SegmentedBar& bar) {
    QStringList ids;
    for (const Segment& segment : bar.segments()) {
        ids.append(segment.id);
    }
    return ids;
}

void enter(QWidget& row) {
    // A synthetic enter event at (2, 2) is sent straight to the row, so hover is tested without
    // moving a real pointer.
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&row, &event);
}

void leave(QWidget& row) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &event);
}

} // namespace

class CompositionCardTest : public QObject {
    Q_OBJECT

private slots:
    void sharesFollowWhatWasScannedAndTheVolume() {
        const VolumeInfo volume{"Disk", 500 * gb, 120 * gb, 120 * gb, 380 * gb};
        const VolumeInfo smallVolume{"Disk", 5 * gb, 2 * gb, 2 * gb, 3 * gb};
        // 20 GB kept for the administrator: neither used nor available to the user.
        const VolumeInfo keptVolume{"Disk", 500 * gb, 100 * gb, 100 * gb, 380 * gb};
        struct Case {
            const char* what;
            ScanTarget target;
            std::optional<VolumeInfo> volume;
            std::int64_t other;
            std::int64_t barTotal;
        };
        // The other share follows the volume's last figure. 380 GB less the 4 GB scanned gives 376
        // GB whether or not 20 GB are kept, and the bar then spans the 500 GB volume. At 3 GB, not
        // above the 4 GB scanned, the share is 0 but the bar still spans the 5 GB volume. Without
        // a volume, or for a home scan, both fall back to the 4 GB scanned.
        const std::vector<Case> cases = {
            {"home folder", ScanTarget::home(), volume, 0, 4 * gb},
            {"whole disk", ScanTarget::wholeDisk(), volume, 376 * gb, 500 * gb},
            {"whole disk, blocks kept", ScanTarget::wholeDisk(), keptVolume, 376 * gb, 500 * gb},
            {"whole disk, used not above scanned", ScanTarget::wholeDisk(), smallVolume, 0, 5 * gb},
            {"whole disk without the volume", ScanTarget::wholeDisk(), std::nullopt, 0, 4 * gb},
        };
        for (const Case& c : cases) {
            ShellFixture f;
            f.fixture.volume = c.volume;
            Subject t(f);
            test::AppStateAccess(t.state).setScan(mixedScan(f.fixture.locations.home), c.target);
            CompositionCard* card = t.show(f);
            QCOMPARE(CompositionCard::macOSAndOtherBytes(t.state), c.other);
            QCOMPARE(card->composition().barTotal, c.barTotal);
            QCOMPARE(card->composition().total, 4 * gb + c.other);
            // The other share adds a "macos" segment to the bar and the donut but gets its own
            // row, so the legend always has two rows.
            QStringList segments{QStringLiteral("Video"), QStringLiteral("Documents")};
            if (c.other > 0) {
                segments.append(QStringLiteral("macos"));
            }
            QCOMPARE(segmentIds(*card->bar()), segments);
            QCOMPARE(card->donut()->sectors().size(), std::size_t(segments.size()));
            QCOMPARE(card->legendRows().size(), std::size_t{2});
            QCOMPARE(card->otherRow() != nullptr, c.other > 0);
        }
    }

    // The share describes the result on screen: a later request for the whole disk that was
    // refused, cancelled or failed changes nothing.
    void aRequestedTargetIsNotTheScannedOne() {
        ShellFixture f;
        Subject t(f);
        test::AppStateAccess(t.state).setScan(mixedScan(f.fixture.locations.home),
                                              ScanTarget::home());
        // The requested target changes after the scan was set with the home target, and the card
        // still shows no other share.
        test::AppStateAccess(t.state).setScanTarget(ScanTarget::wholeDisk());
        CompositionCard* card = t.show(f);
        QCOMPARE(card->composition().otherBytes, 0);
        QVERIFY(card->otherRow() == nullptr);
    }

    void legendPercentagesAreSharesOfTheTotalWithTheSystemShare() {
        ShellFixture f;
        f.fixture.volume = VolumeInfo{"Disk", 500 * gb, 492 * gb, 492 * gb, 8 * gb};
        Subject t(f);
        test::AppStateAccess(t.state).setScan(mixedScan(f.fixture.locations.home),
                                              ScanTarget::wholeDisk());
        CompositionCard* card = t.show(f);
        // 8 GB used: 3 GB of video is 37.5 %, shown without a fraction.
        QVERIFY(card->legendRows().front()->accessibleName().startsWith(
            QStringLiteral("Video, 38%, 3 GB")));
        // Here the other share is 8 - 4 = 4 GB, so its row is shown.
        QVERIFY(card->otherRow()->isVisible());
    }

    void anEmptyScanDrawsNothing() {
        ShellFixture f;
        Subject t(f);
        TreeBuilder tree(f.fixture.locations.home);
        // The only folder holds no files, so nothing has size.
        tree.folder(tree.root(), "empty");
        test::AppStateAccess(t.state).setScan(std::make_shared<ScanResult>(tree.finish()),
                                              ScanTarget::home());
        CompositionCard* card = t.show(f);
        QCOMPARE(card->composition().total, 0);
        QVERIFY(card->legendRows().empty());
        QVERIFY(card->bar()->placements().empty());
        QVERIFY(card->donut()->placements().empty());
        QCOMPARE(card->donut()->centreFigure(), QStringLiteral("0 bytes"));
        QCOMPARE(card->donut()->centreCaption(), QStringLiteral("Total"));
    }

    void hoverHighlightsTheRowUnderThePointer() {
        ShellFixture f;
        f.fixture.volume = VolumeInfo{"Disk", 500 * gb, 120 * gb, 120 * gb, 380 * gb};
        Subject t(f);
        test::AppStateAccess(t.state).setScan(mixedScan(f.fixture.locations.home),
                                              ScanTarget::wholeDisk());
        CompositionCard* card = t.show(f);
        RowButton* video = card->legendRows()[0];
        RowButton* documents = card->legendRows()[1];
        DonutChart* donut = card->donut();
        QCOMPARE(donut->centreCaption(), QStringLiteral("Total"));

        // Entering documents after video moves the selection, and the later leave of video, no
        // longer the selected row, does not clear it.
        enter(*video);
        enter(*documents);
        leave(*video);
        QCOMPARE(card->selected(), std::optional(StorageBucket::Documents));
        QCOMPARE(donut->centreFigure(), QStringLiteral("1 GB"));
        QCOMPARE(donut->centreCaption(), QStringLiteral("Documents"));
        // The selected sector is drawn fully and video is faded, while the other share sits near
        // 0.4, checked with a tolerance.
        QCOMPARE(donut->shownOpacity(QStringLiteral("Documents")), 1.0);
        QCOMPARE(donut->shownOpacity(QStringLiteral("Video")), DonutChart::fadedOpacity);
        QVERIFY(std::abs(donut->shownOpacity(QStringLiteral("macos")) - 0.4) < 0.01);
        // Only the selected legend row gets a fill.
        QVERIFY(documents->fill().isValid());
        QVERIFY(!video->fill().isValid());

        // Leaving the selected row clears the selection and restores the total in the centre.
        leave(*documents);
        QCOMPARE(card->selected(), std::nullopt);
        QCOMPARE(donut->shownOpacity(QStringLiteral("Video")), 1.0);
        QCOMPARE(donut->centreCaption(), QStringLiteral("Total"));
    }

    void aClickShowsTheCategoryInTheLargeFiles() {
        ShellFixture f;
        Subject t(f);
        test::AppStateAccess(t.state).setScan(mixedScan(f.fixture.locations.home),
                                              ScanTarget::home());
        // Several fields are set beforehand, so the test can show that the click replaces the
        // filter whole.
        t.state.setLargeFilter(FileFilter{.query = "old", .minSize = 5, .hideProtected = true});
        CompositionCard* card = t.show(f);
        // The spies start after show, so each counts only what the click emits: one filter change
        // and one section change.
        QSignalSpy filters(&t.state, &AppState::largeFilterChanged);
        QSignalSpy sections(&t.state, &AppState::sectionChanged);
        QTest::mouseClick(card->legendRows()[1], Qt::LeftButton);
        // The new filter holds only the Documents bucket; the query, size and hidden-protected
        // settings are dropped.
        QCOMPARE(t.state.largeFilter(), FileFilter{.bucket = StorageBucket::Documents});
        QCOMPARE(t.state.section(), AppSection::Large);
        QCOMPARE(filters.count(), 1);
        QCOMPARE(sections.count(), 1);
    }
};

DORVALE_QT_TEST(CompositionCardTest)

} // namespace dorvale

#include "CompositionCardTest.moc"
