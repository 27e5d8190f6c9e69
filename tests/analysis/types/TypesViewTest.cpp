/*
 * Tests TypesView, which shows one tile per file kind and lists the files of the chosen kind above
 * a size filter. Scan builds a home tree with ten 600,000-byte videos, a 900,000,000-byte archive
 * and a 700,000-byte document. It then raises the video count to 25, so 15 counted videos have no
 * node, and the small-files note counts those. The tests cover the first pick and the tile order,
 * the horizontal scroll of the tile row, the note across filter changes and deletions, a tile's
 * accessible name and keys, and the export name.
 */
#include "analysis/types/TypesView.hpp"

#include "analysis/AnalysisFixture.hpp"
#include "analysis/files/FilesTable.hpp"
#include "analysis/types/KindTile.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"

#include <QAccessible>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QtTest>

#include <algorithm>

namespace dorvale {

namespace {

using test::AnalysisFixture;

// Ten video nodes out of 25 counted videos, a larger archive, and one document.
struct Scan {
    // Setting kindCounts after finish() makes 25 videos counted against 10 nodes. That gap of 15
    // is the count the small-files note reports.
    explicit Scan(AnalysisFixture& f) {
        test::TreeBuilder builder = f.homeBuilder();
        FileNode* movies = builder.folder(builder.root(), "Movies");
        for (int i = 0; i < 10; ++i) {
            // 600,000 bytes is over the 512 KB of the default filter, so all ten videos are
            // listed.
            videos.push_back(builder.file(movies, "clip" + std::to_string(i) + ".mov", 600'000));
        }
        builder.file(builder.root(), "backup.zip", 900'000'000);
        builder.file(builder.root(), "notes.pdf", 700'000);
        scan = std::make_shared<ScanResult>(builder.finish());
        scan->kindCounts[FileKind::Video] = 25;
        test::AppStateAccess(*f.state).setScan(scan, ScanTarget::home());
    }

    std::shared_ptr<ScanResult> scan;
    std::vector<const FileNode*> videos;
};

} // namespace

class TypesViewTest : public QObject {
    Q_OBJECT

private slots:
    // The archive leads the row, then Video and Document, then every empty kind, yet Video is the
    // kind picked at the start and the only tile selected.
    void videoIsPickedFirstAndEmptyKindsEndTheRow() {
        AnalysisFixture f;
        const Scan scan(f);
        auto* view = f.show(new TypesView(*f.state, scan.scan, {}), {1100, 700});
        QCOMPARE(view->kind(), FileKind::Video);
        QCOMPARE(view->listing().nodes, scan.videos);
        std::vector<FileKind> order;
        for (const KindTile* tile : view->tiles()) {
            order.push_back(tile->kind());
            QCOMPARE(tile->isSelected(), tile->kind() == FileKind::Video);
        }
        QCOMPARE(order, (std::vector{FileKind::Archive, FileKind::Video, FileKind::Document,
                                     FileKind::Image, FileKind::Audio, FileKind::DiskImage,
                                     FileKind::Code, FileKind::Application, FileKind::Other}));
        QCOMPARE(view->tiles().back()->countText(), "0 files");
    }

    // Where the page is too narrow for every tile, the row shows its scroll bar below the
    // tiles; where every tile fits, no bar shows.
    void theTilesShowAScrollBarWhereTheyDoNotFit() {
        // At 520 and 1100 the tiles overflow and the bar shows; at 2200 every tile fits. The test
        // uses 1800 as the point between the two.
        for (const int width : {520, 1100, 2200}) {
            AnalysisFixture f;
            const Scan scan(f);
            auto* view = f.show(new TypesView(*f.state, scan.scan, {}), {width, 700});
            auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("kindTileScroll"));
            const QScrollBar* bar = scroll->horizontalScrollBar();
            const QWidget* viewport = scroll->viewport();
            const std::vector<KindTile*> tiles = view->tiles();
            const auto allShown = [&] {
                return std::all_of(tiles.begin(), tiles.end(), [viewport](const KindTile* tile) {
                    return viewport->rect().contains(
                        QRect(tile->mapTo(viewport, QPoint()), tile->size()));
                });
            };
            // Waited for, since the bar's visibility settles only after layout.
            QTRY_COMPARE(bar->isVisible(), width < 1800);
            QCOMPARE(allShown(), width >= 1800);
            // The viewport is exactly as tall as the tiles' size hint, so the bar takes no height
            // from the tiles.
            QCOMPARE(viewport->height(), scroll->widget()->sizeHint().height());
            if (bar->isVisible()) {
                // The bar starts on the line right after the viewport, since QRect::bottom() is
                // the last row inside it.
                QCOMPARE(bar->mapTo(scroll, QPoint()).y(), viewport->geometry().bottom() + 1);
                QCOMPARE(scroll->height(), viewport->height() + bar->height());
            }
        }
    }

    void theNoteCountsTheSmallFilesUnderTheDefaultFilterOnly() {
        AnalysisFixture f;
        const Scan scan(f);
        auto* view = f.show(new TypesView(*f.state, scan.scan, {}), {1100, 700});
        auto* note = view->findChild<ElidedLabel*>(QStringLiteral("smallFilesNote"));
        QVERIFY(note->isVisible());
        // 25 counted videos less the 10 listed gives the 15 smaller files.
        QCOMPARE(note->text(), "Only files over 512 KB are listed. The remaining 15 smaller files "
                               "still count toward the totals.");
        auto* size = view->findChild<QComboBox*>(QStringLiteral("sizeMenu"));
        // Another filter entry hides the note, and going back to the default brings it back.
        emit size->activated(1);
        QVERIFY(!note->isVisible());
        emit size->activated(0);
        QVERIFY(note->isVisible());
        // Deleting a listed video takes it off the count too: the small files stay 15.
        test::AppStateAccess(*f.state).removeDeleted({scan.videos.front()->path()});
        QCOMPARE(view->listing().nodes.size(), 9U);
        // The deleted video leaves both the listing and the counted total, so the count stays at
        // 25 − 10 = 24 − 9 = 15.
        QCOMPARE(view->smallFiles(), std::optional<std::int64_t>(15));
        // Every file of a kind listed: no note.
        view->setKind(FileKind::Document);
        // The only document, at 700,000 bytes, is listed, so nothing is left for a note.
        QVERIFY(!note->isVisible());
    }

    // The screen keeps the scan's files by kind from its start; a folder deleted after that
    // takes its files off the list all the same.
    void filesInADeletedFolderLeaveTheList() {
        AnalysisFixture f;
        const Scan scan(f);
        auto* view = f.show(new TypesView(*f.state, scan.scan, {}), {1100, 700});
        // Documents are shown while the Movies folder is deleted, so the video list is rebuilt
        // only on switching back.
        view->setKind(FileKind::Document);
        test::AppStateAccess(*f.state).removeDeleted({scan.videos.front()->parent()->path()});
        view->setKind(FileKind::Video);
        QCOMPARE(view->listing().nodes.size(), 0U);
        QCOMPARE(view->smallFiles(), std::optional<std::int64_t>(15));
    }

    // The "&" of a kind's title is read and takes no key: Alt+Space stays the window's.
    void aTileKeepsTheAmpersandOfItsTitle() {
        AnalysisFixture f;
        const Scan scan(f);
        auto* view = f.show(new TypesView(*f.state, scan.scan, {}), {1100, 700});
        const auto tiles = view->tiles();
        KindTile* images = *std::find_if(tiles.begin(), tiles.end(), [](const KindTile* tile) {
            return tile->kind() == FileKind::DiskImage;
        });
        QCOMPARE(QAccessible::queryAccessibleInterface(images)->text(QAccessible::Name),
                 QStringLiteral("Disk Images & Installers"));
        // The key goes to the window only once it is active, so the test waits for that first.
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        QTest::keyClick(view->window(), Qt::Key_Space, Qt::AltModifier);
        QVERIFY(!images->isDown());
        QVERIFY(!images->hasFocus());
    }

    void exportsUnderTheKindsTitle() {
        AnalysisFixture f;
        const Scan scan(f);
        auto* view = f.show(new TypesView(*f.state, scan.scan, {}), {1100, 700});
        // Archive is the first tile and Video the second, following the order checked above.
        KindTile* archives = view->tiles().front();
        KindTile* video = view->tiles()[1];
        QTest::mouseClick(archives, Qt::LeftButton);
        QCOMPARE(view->kind(), FileKind::Archive);
        // The pick springs from one tile to the other and settles there.
        QVERIFY(archives->isSelected() && !video->isSelected());
        QVERIFY(archives->shownSelection() < 1 && video->shownSelection() > 0);
        // Running each animation to its end settles the drawn selection at 1 for the pick and 0
        // for the tile it left.
        for (QVariantAnimation* animation : view->findChildren<QVariantAnimation*>()) {
            animation->setCurrentTime(animation->totalDuration());
        }
        QCOMPARE(archives->shownSelection(), 1.0);
        QCOMPARE(video->shownSelection(), 0.0);
        QCOMPARE(view->listing().nodes.size(), 1U);
        view->exportListed();
        // The suggested file name is built from the kind's title, "Archives".
        QCOMPARE(f.fixture.fileDialogs.suggestedNames(),
                 std::vector<std::string>{"Dorvale-Archives"});
    }
};

DORVALE_QT_TEST(TypesViewTest)

} // namespace dorvale

#include "TypesViewTest.moc"
