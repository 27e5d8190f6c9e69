/*
 * Tests the overview page, which shows a scan prompt until a result is published and then builds a
 * column of header, access banner, stat tiles and cards from the state's scan and volume. Each
 * test makes a fresh ShellFixture and AppState, pushes scans, volumes and deletions through
 * test::AppStateAccess, and reads widgets by object name. Page pairs the state with the shown
 * view, so tests can reach named tiles and the cards of whichever column is current. The tests
 * cover how the subtitle and tiles are formatted, where the banner sits, which state changes
 * rebuild the column, what a deletion keeps that a rescan clears, and when a folder row may open
 * the explorer.
 */
#include "analysis/overview/OverviewView.hpp"

#include "analysis/overview/CompositionCard.hpp"
#include "analysis/overview/LargestFoldersCard.hpp"
#include "analysis/overview/RecommendationsCard.hpp"
#include "analysis/overview/StatsRow.hpp"
#include "common/FullDiskAccessBanner.hpp"
#include "common/ScanPrompt.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/RowButton.hpp"
#include "widgets/StatTile.hpp"

#include <QCursor>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace dorvale {

namespace {

using test::ShellFixture;
using test::TreeBuilder;

// Decimal gigabytes, so the 3 * gb and gb files of homeWithLargeFolder add up to the "4 GB" the
// scanned tile shows.
constexpr std::int64_t gb = 1'000'000'000;

struct Page {
    // state is declared before page, so it is initialised first and the view is built over a state
    // that already exists; the page is shown at 1100 by 900.
    explicit Page(ShellFixture& f)
        : state(f.makeState())
        , page(f.show(new OverviewView(state), {1100, 900})) {}

    template <typename Widget>
    [[nodiscard]] Widget* find(const char* name) const {
        // Searches the whole page by object name and yields nullptr when nothing matches; the
        // tests dereference the result, so every name they pass must exist.
        return page->findChild<Widget*>(QString::fromLatin1(name));
    }
    [[nodiscard]] StatTile* tile(const char* name) const { return find<StatTile>(name); }
    // The cards of the column shown now, not those of a column waiting to be deleted.
    template <typename Widget>
    [[nodiscard]] Widget* card() const {
        // Yields nullptr while no column exists, which is the case until a scan is published.
        return page->column() != nullptr ? page->column()->findChild<Widget*>() : nullptr;
    }

    AppState& state;
    OverviewView* page;
};

// Home with ~/Library (a folder of the root, never listed) holding a large cache folder.
std::shared_ptr<ScanResult> homeWithLargeFolder(const std::string& home) {
    // The tree totals 4 GB: 3 GB in Library/Caches and 1 GB in clip.mov at the root. Only Caches
    // is a listed folder, which the folder row test relies on.
    TreeBuilder tree(home);
    FileNode* caches = tree.folder(tree.folder(tree.root(), "Library"), "Caches");
    tree.file(caches, "blob.bin", 3 * gb);
    tree.file(tree.root(), "clip.mov", gb);
    return std::make_shared<ScanResult>(tree.finish());
}

} // namespace

class OverviewViewTest : public QObject {
    Q_OBJECT

private slots:
    // Publishing a home scan hides the prompt and builds the column at once; the checks run with
    // no wait in between.
    void withoutAScanOnlyThePromptShows() {
        ShellFixture f;
        Page p(f);
        QVERIFY(p.page->prompt()->isVisible());
        QVERIFY(p.page->column() == nullptr);
        QVERIFY(p.find<QPushButton>("scanDiskButton")->isVisible());
        QVERIFY(p.find<QPushButton>("scanHomeButton")->isVisible());

        test::AppStateAccess(p.state).setScan(f.homeScan(), ScanTarget::home());
        QVERIFY(!p.page->prompt()->isVisible());
        QVERIFY(p.page->column()->isVisible());
    }

    // 1,234,567 files in 12.345 s gives thousands separators and one decimal, "12.3 s"; 0.96 s
    // rounds up to "1.0 s". In both cases the subtitle names the target the result was published
    // with, not the later one.
    void theSubtitleSaysWhatWasScannedHowFastAndHowMuch() {
        struct Case {
            std::int64_t files;
            double seconds;
            QString subtitle;
        };
        const std::vector<Case> cases = {
            {1'234'567, 12.345, QStringLiteral("Home folder · 1,234,567 files in 12.3 s")},
            {7, 0.96, QStringLiteral("Home folder · 7 files in 1.0 s")},
        };
        // A fresh fixture and page for each case, so nothing from an earlier case carries over.
        for (const Case& c : cases) {
            ShellFixture f;
            Page p(f);
            std::shared_ptr<ScanResult> scan = f.homeScan();
            scan->totalFiles = c.files;
            scan->duration = c.seconds;
            test::AppStateAccess(p.state).setScan(scan, ScanTarget::home());
            // A request that came to nothing names another target; the result is the home's.
            test::AppStateAccess(p.state).setScanTarget(ScanTarget::wholeDisk());
            QCOMPARE(p.find<PageHeader>("pageHeader")->subtitle(), c.subtitle);
        }
    }

    // The value is the tree's 4 GB whatever totalDirectories says. The caption shows the folder
    // count while no folder is unreadable; one unreadable folder gives the singular, and 4,321
    // replaces the count of 1,234 with the plural.
    void theScannedTileCountsFoldersOrThoseWithoutAccess() {
        struct Case {
            std::int64_t folders;
            std::int64_t unreadable;
            QString caption;
        };
        const std::vector<Case> cases = {
            {1'234, 0, QStringLiteral("1,234 folders")},
            {1'234, 1, QStringLiteral("1 folder without access")},
            {1'234, 4'321, QStringLiteral("4,321 folders without access")},
        };
        for (const Case& c : cases) {
            ShellFixture f;
            Page p(f);
            std::shared_ptr<ScanResult> scan = homeWithLargeFolder(f.fixture.locations.home);
            scan->totalDirectories = c.folders;
            scan->unreadableDirectories = c.unreadable;
            test::AppStateAccess(p.state).setScan(scan, ScanTarget::home());
            QCOMPARE(p.tile("scannedTile")->value(), QStringLiteral("4 GB"));
            QCOMPARE(p.tile("scannedTile")->caption(), std::optional(c.caption));
        }
    }

    // With no volume, only the scanned tile stays visible; the used, free and purgeable tiles all
    // hide.
    void theVolumeTilesShowOnlyWithTheVolumeAndNeverBelowZero() {
        ShellFixture f;
        f.fixture.volume = std::nullopt;
        Page p(f);
        test::AppStateAccess(p.state).setScan(f.homeScan(), ScanTarget::home());
        for (const char* name : {"usedTile", "freeTile", "purgeableTile"}) {
            QVERIFY(!p.tile(name)->isVisible());
        }
        QVERIFY(p.tile("scannedTile")->isVisible());

        // Used as the volume counts it: 20 GB kept for the administrator are neither used
        // nor free. A system that purges nothing has no purgeable tile.
        test::AppStateAccess(p.state).setVolume(
            VolumeInfo{"Disk", 500 * gb, 100 * gb, 100 * gb, 380 * gb});
        QVERIFY(p.tile("usedTile")->isVisible());
        // 380 of 500 GB is 76%, shown after the total.
        QCOMPARE(p.tile("usedTile")->value(), QStringLiteral("380 GB"));
        QCOMPARE(p.tile("usedTile")->caption(), std::optional(QStringLiteral("of 500 GB · 76%")));
        QCOMPARE(p.tile("freeTile")->value(), QStringLiteral("100 GB"));
        QVERIFY(!p.tile("purgeableTile")->isVisible());

        test::AppStateAccess(p.state).setVolume(
            VolumeInfo{"Disk", 500 * gb, 120 * gb, 150 * gb, 380 * gb});
        QVERIFY(p.tile("purgeableTile")->isVisible());
        // Purgeable follows the two middle figures: 150 − 120 = 30 GB. When they were equal (100
        // and 100) the tile stayed hidden.
        QCOMPARE(p.tile("purgeableTile")->value(), QStringLiteral("30 GB"));

        // A volume whose figures contradict each other.
        test::AppStateAccess(p.state).setVolume(
            VolumeInfo{"Disk", 100 * gb, 120 * gb, 110 * gb, -20 * gb});
        // −20 GB used is clamped to "0 bytes". The middle figures give 110 − 120 = −10 GB, so
        // there is no purgeable tile.
        QCOMPARE(p.tile("usedTile")->value(), QStringLiteral("0 bytes"));
        QVERIFY(!p.tile("purgeableTile")->isVisible());
    }

    // The banner is waited for, since it shows only once the column has been laid out; the
    // geometry checks then need header, banner and stats in that top-to-bottom order.
    void theBannerSitsBetweenTheHeaderAndTheTilesWhileAccessIsMissing() {
        ShellFixture f;
        f.fixture.fullDiskAccess = false;
        Page p(f);
        test::AppStateAccess(p.state).setScan(f.homeScan(), ScanTarget::home());
        auto* banner = p.page->column()->findChild<FullDiskAccessBanner*>();
        auto* header = p.find<PageHeader>("pageHeader");
        auto* stats = p.find<StatsRow>("statsRow");
        QTRY_VERIFY(banner->isVisible());
        QVERIFY(header->geometry().bottom() < banner->geometry().top());
        QVERIFY(banner->geometry().bottom() < stats->geometry().top());

        test::AppStateAccess(p.state).setHasFullDiskAccess(true);
        QVERIFY(!banner->isVisible());
        // The +1 allows for QRect::bottom(), which is top + height − 1, so widgets separated by
        // exactly Theme::Space::page measure page + 1 apart here.
        QTRY_VERIFY(stats->geometry().top() - header->geometry().bottom() <=
                    Theme::Space::page + 1);
    }

    // Only a published result or a removal rebuilds the column; what else changes on the
    // state is shown in place.
    void progressToastsAndLoadingLeaveTheColumnAlone() {
        ShellFixture f;
        Page p(f);
        test::AppStateAccess(p.state).setScan(homeWithLargeFolder(f.fixture.locations.home),
                                              ScanTarget::home());
        // The column pointer is held so the test can tell a rebuilt column from the same one.
        QWidget* column = p.page->column();
        // Progress, a toast, both loading signals and a new volume follow one another; none of
        // them may replace the column.
        test::AppStateAccess(p.state).setProgress({10, 20, "/x"});
        p.state.setToast(Toast{.message = QStringLiteral("Done")});
        emit p.state.junkLoadingChanged();
        emit p.state.appsLoadingChanged();
        test::AppStateAccess(p.state).setVolume(VolumeInfo{"Disk", 10 * gb, 2 * gb, 2 * gb});
        QCOMPARE(p.page->column(), column);

        // A new revision alone is enough to build a new column.
        test::AppStateAccess(p.state).setRevision(p.state.revision() + 1);
        QVERIFY(p.page->column() != column);
    }

    void aRescanForgetsTheHoveredCategory() {
        ShellFixture f;
        Page p(f);
        test::AppStateAccess(p.state).setScan(homeWithLargeFolder(f.fixture.locations.home),
                                              ScanTarget::home());
        // card() looks up the current column each time, so after the rescan below it reaches the
        // new card, whose selection is empty.
        p.card<CompositionCard>()->hoverChanged(true, StorageBucket::Video);
        QCOMPARE(p.card<CompositionCard>()->selected(), std::optional(StorageBucket::Video));
        test::AppStateAccess(p.state).setScan(homeWithLargeFolder(f.fixture.locations.home),
                                              ScanTarget::home());
        QCOMPARE(p.card<CompositionCard>()->selected(), std::nullopt);
    }

    // A deletion makes the column anew over the same result: it stays where the user
    // scrolled to, and the category under the pointer stays chosen.
    void aDeletionKeepsTheScrollPositionAndTheHoveredCategory() {
        // At 900 by 420 the column is taller than the viewport, so the scroll bar has a range to
        // scroll through once layout settles.
        ShellFixture f;
        AppState& state = f.makeState();
        auto* page = f.show(new OverviewView(state), {900, 420});
        const std::shared_ptr<ScanResult> scan = homeWithLargeFolder(f.fixture.locations.home);
        test::AppStateAccess(state).setScan(scan, ScanTarget::home());
        QScrollBar* scroll =
            page->findChild<QScrollArea*>(QStringLiteral("overviewScroll"))->verticalScrollBar();
        QTRY_VERIFY(scroll->maximum() > 0);
        // The bar is scrolled to its end, and that value is kept as the position the rebuild must
        // keep.
        scroll->setValue(scroll->maximum());
        const int scrolled = scroll->value();
        auto* composition = page->column()->findChild<CompositionCard*>();
        auto* row = composition->findChild<RowButton*>(QStringLiteral("legendRow"));
        // The bucket is read from the row's "bucket" property, so the test picks whichever
        // category the first legend row shows.
        const auto bucket = static_cast<StorageBucket>(row->property("bucket").toInt());
        // Both the real pointer position and the hover signal are set, so the row is under the
        // pointer when the column is rebuilt.
        QCursor::setPos(row->mapToGlobal(row->rect().center()));
        composition->hoverChanged(true, bucket);
        QWidget* column = page->column();

        // Removing clip.mov rebuilds the column over the same result. The scroll bar found earlier
        // is still used afterwards, so the scroll area outlives the column.
        test::AppStateAccess(state).removeDeleted({f.fixture.locations.homePath("clip.mov")});
        QVERIFY(page->column() != column);
        QCOMPARE(scroll->value(), scrolled);
        QCOMPARE(page->column()->findChild<CompositionCard*>()->selected(), std::optional(bucket));

        // A new result starts at the top with nothing chosen.
        test::AppStateAccess(state).setScan(homeWithLargeFolder(f.fixture.locations.home),
                                            ScanTarget::home());
        QCOMPARE(scroll->value(), 0);
        QCOMPARE(page->column()->findChild<CompositionCard*>()->selected(), std::nullopt);
    }

    // folderChain(*caches) is root, Library, Caches: three entries, which the explorer stack must
    // equal after the click.
    void aFolderRowOpensTheExplorerOnlyOverItsOwnScan() {
        ShellFixture f;
        Page p(f);
        const std::shared_ptr<ScanResult> scan = homeWithLargeFolder(f.fixture.locations.home);
        test::AppStateAccess(p.state).setScan(scan, ScanTarget::home());
        LargestFoldersCard* folders = p.card<LargestFoldersCard>();
        QCOMPARE(folders->rows().size(), std::size_t{1});
        const FileNode* caches = folders->folders().front();
        QCOMPARE(caches->name(), std::string_view("Caches"));

        QTest::mouseClick(folders->rows().front(), Qt::LeftButton);
        QCOMPARE(p.state.section(), AppSection::Explorer);
        QCOMPARE(p.state.explorerStack(), folderChain(*caches));
        QCOMPARE(p.state.explorerStack().size(), std::size_t{3});

        // The old card, not yet deleted, is clicked after another result was published.
        p.state.setSection(AppSection::Overview);
        test::AppStateAccess(p.state).setScan(f.homeScan(), ScanTarget::home());
        const std::vector<const FileNode*> newRoot{p.state.scan()->root};
        // folders and caches belong to the replaced result. Opening through them changes neither
        // the stack, which stays at the new root, nor the section.
        folders->open(*caches);
        QCOMPARE(p.state.explorerStack(), newRoot);
        QCOMPARE(p.state.section(), AppSection::Overview);
    }
};

DORVALE_QT_TEST(OverviewViewTest)

} // namespace dorvale

#include "OverviewViewTest.moc"
