/*
 * Checks the explorer's list view on built home scans: its header texts and composition bar, the
 * table's cells, sorting and selection, the preview, opening and revealing, delete plans and the
 * stored mode. Home builds one tree and keeps the nodes the tests aim at. Explorer shows a view
 * over the app state's current scan, finds the table and its model by object name, and addresses
 * rows by node through the model, so the checks hold under any sort order. Deletions are fed in
 * through AppStateAccess and must reach the model, the bar and the folder shown.
 */
#include "analysis/explorer/ExplorerView.hpp"

#include "analysis/AnalysisFixture.hpp"
#include "analysis/explorer/ExplorerModel.hpp"
#include "app/ByteText.hpp"
#include "app/SettingsKeys.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/Accessibility.hpp"
#include "support/qt/ModelChecks.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/SegmentedBar.hpp"
#include "widgets/SelectionBar.hpp"

#include <QHeaderView>
#include <QTableView>
#include <QtTest>

namespace dorvale {

namespace {

using test::AnalysisFixture;

// A home scan: a folder with a small-files share, a package, files of every age, and more
// than twelve children.
struct Home {
    // The root holds Projects (report.pdf of 6,000,000 bytes plus a 4096-byte small file),
    // Tool.app with a 5,000,000-byte binary, old.bin of 4,000,000 bytes, twelve files of about
    // 1,000,000 bytes and two small files: eighteen files in all, fifteen of them listed as
    // children.
    explicit Home(AnalysisFixture& f) {
        test::TreeBuilder builder = f.homeBuilder();
        FileNode* projects =
            builder.folder(builder.root(), "Projects", {.modified = 1'600'000'000});
        builder.file(projects, "report.pdf", 6'000'000);
        builder.smallFile(projects, 4096);
        FileNode* tool = builder.folder(builder.root(), "Tool.app");
        builder.file(tool, "binary", 5'000'000);
        // 86,400 seconds after the epoch; the tests expect its Modified cell to show a dash.
        old = builder.file(builder.root(), "old.bin", 4'000'000, {.modified = 86'400});
        for (int i = 0; i < 12; ++i) {
            builder.file(builder.root(), "file" + std::to_string(i) + ".dat", 1'000'000 + i,
                         {.modified = 1'650'000'000});
        }
        builder.smallFile(builder.root(), 1000);
        builder.smallFile(builder.root(), 2000);
        folder = projects;
        package = tool;
        scan = f.publish(builder);
    }

    std::shared_ptr<ScanResult> scan;
    const FileNode* folder;
    const FileNode* package;
    const FileNode* old;
};

struct Explorer {
    // Shows the view over whatever scan the app state holds now, at 1000×700 unless told
    // otherwise; the table's model is cast to ExplorerModel directly.
    explicit Explorer(AnalysisFixture& f, QSize size = {1000, 700})
        : view(f.show(new ExplorerView(*f.state, f.state->scan(), {}), size))
        , table(view->findChild<QTableView*>(QStringLiteral("explorerTable")))
        , model(static_cast<ExplorerModel*>(table->model())) {}

    [[nodiscard]] QString text(const char* name) const {
        return view->findChild<ElidedLabel*>(QString::fromLatin1(name))->text();
    }
    [[nodiscard]] int rowOf(const FileNode* node) const { return model->rowOf(node); }
    [[nodiscard]] QString cell(const FileNode* node, int column) const {
        // Rows are found by node through the model, so a cell is read wherever the current sort
        // has put its row.
        return model->index(rowOf(node), column).data().toString();
    }
    void select(std::initializer_list<const FileNode*> nodes) const {
        for (const FileNode* node : nodes) {
            // Select | Rows adds whole rows to what is already selected, so the nodes of one call,
            // and of several calls, add up.
            table->selectionModel()->select(model->index(rowOf(node), 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        }
    }
    void doubleClick(const FileNode* node) const {
        const QRect rect = table->visualRect(model->index(rowOf(node), 0));
        // As the window system sends it: a click, then the second press as a double click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, rect.center());
    }
    [[nodiscard]] SelectionBar* bar() const {
        return view->findChild<SelectionBar*>(QStringLiteral("selectionBar"));
    }

    ExplorerView* view;
    QTableView* table;
    ExplorerModel* model;
};

} // namespace

class ExplorerViewTest : public QObject {
    Q_OBJECT

private slots:
    void theRootIsTitledByWhatWasScanned() {
        // Each target names the root differently: the whole disk and home by fixed titles, a
        // folder by its last path component.
        const std::vector<std::pair<ScanTarget, QString>> cases = {
            {ScanTarget::wholeDisk(), "Entire disk"},
            {ScanTarget::home(), "Home folder"},
            {ScanTarget::folder("/somewhere/Work"), "Work"},
        };
        for (const auto& [target, title] : cases) {
            // A fresh fixture per case, so no state carries over between targets.
            AnalysisFixture f;
            test::TreeBuilder builder = f.homeBuilder();
            FileNode* inner = builder.folder(builder.root(), "Inner");
            builder.file(inner, "a.mov", 1'000'000);
            f.publish(builder, target);
            Explorer e(f);
            QCOMPARE(e.text("folderTitle"), title);
            // Asking for another scan does not rename what is shown.
            f.state->startScan(ScanTarget::folder("/elsewhere/Other"));
            QCOMPARE(e.text("folderTitle"), title);
            // Into Inner, the root's only child; the title now follows the folder shown.
            e.view->changeFolder(f.state->scan()->root->children()[0]);
            QCOMPARE(e.text("folderTitle"), "Inner");
            QVERIFY(test::accessibleNamed(*e.view, QStringLiteral("Folder contents")) != nullptr);
        }
    }

    void theHeaderShowsTheTwelveLargestInListModeOnly() {
        AnalysisFixture f;
        const Home home(f);
        Explorer e(f);
        auto* bar = e.view->findChild<SegmentedBar*>(QStringLiteral("compositionBar"));
        QVERIFY(bar->isVisible());
        // There are fifteen listed children, but the bar shows only the twelve largest, with
        // Projects first at 6,004,096 bytes.
        QCOMPARE(bar->segments().size(), 12U);
        QCOMPARE(bar->segments().front().title, "Projects");
        QCOMPARE(e.text("folderSize"), byteText(home.scan->root->size()));
        // report.pdf, its small file, binary, old.bin, the twelve files and the two small files
        // make eighteen.
        QCOMPARE(e.text("folderFiles"), QStringLiteral("18 files"));
        // The root's own small files, 1000 + 2000 bytes, make the 3 KB; the small file inside
        // Projects is not counted here.
        QCOMPARE(e.text("smallFilesCaption"), "Also: 2 small files directly in this folder · 3 KB");
        e.view->setMode(ExplorerMode::Map);
        QVERIFY(!bar->isVisible());
    }

    void deletedChildrenLeaveTheListAndTheBar() {
        AnalysisFixture f;
        const Home home(f);
        Explorer e(f);
        const int rows = e.model->rowCount();
        // The test calls nothing else, yet the model, the bar and the row lookup must all follow
        // the removal.
        test::AppStateAccess(*f.state).removeDeleted({home.folder->path()});
        QCOMPARE(e.model->rowCount(), rows - 1);
        // A node no longer listed has row -1.
        QCOMPARE(e.rowOf(home.folder), -1);
        const auto segments =
            e.view->findChild<SegmentedBar*>(QStringLiteral("compositionBar"))->segments();
        QVERIFY(std::none_of(segments.begin(), segments.end(),
                             [](const Segment& s) { return s.title == "Projects"; }));
    }

    void aDeletedFolderGivesWayToItsDeepestLiveAncestor() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        FileNode* a = builder.folder(builder.root(), "a");
        FileNode* b = builder.folder(a, "b");
        builder.file(b, "x.bin", 1'000'000);
        builder.file(a, "y.bin", 2'000'000);
        const auto scan = f.publish(builder);
        Explorer e(f);
        f.state->openInExplorer(b);
        QCOMPARE(e.text("folderTitle"), "b");
        test::AppStateAccess(*f.state).removeDeleted({b->path()});
        // The view falls back to a, the nearest ancestor still present, and shows its one
        // remaining child, y.bin.
        QCOMPARE(e.view->currentFolder(), a);
        QCOMPARE(e.text("folderTitle"), "a");
        QCOMPARE(e.model->rowCount(), 1);
    }

    void filesAndUnknownDatesShowADash() {
        AnalysisFixture f;
        const Home home(f);
        Explorer e(f);
        QCOMPARE(e.cell(home.old, ExplorerModel::Files), "—");
        QCOMPARE(e.cell(home.old, ExplorerModel::Modified), "—");
        // Projects counts report.pdf and its small file.
        QCOMPARE(e.cell(home.folder, ExplorerModel::Files), "2");
        QCOMPARE(e.cell(home.folder, ExplorerModel::Modified), "Sep 13, 2020");
    }

    void spaceTogglesThePreviewOfTheFirstSelectedRow() {
        AnalysisFixture f;
        const Home home(f);
        Explorer e(f);
        // Space with nothing selected opens no preview.
        QTest::keyClick(e.table, Qt::Key_Space);
        QVERIFY(!e.view->preview().item());
        // The nodes are selected as old then package, but the package ranks above old by size
        // (5,000,000 against 4,000,000 bytes), so it is the first selected row and the one
        // previewed.
        e.select({home.old, home.package});
        QTest::keyClick(e.table, Qt::Key_Space);
        QVERIFY(e.view->preview().item());
        QCOMPARE(e.view->preview().item()->path, home.package->path());
        // A second Space closes the preview.
        QTest::keyClick(e.table, Qt::Key_Space);
        QVERIFY(!e.view->preview().item());
    }

    void doubleClickRevealsAPackageAndOpensAFolder() {
        AnalysisFixture f;
        const Home home(f);
        Explorer e(f);
        // A package is revealed in the workspace rather than opened, so the explorer stack stays
        // at the root.
        e.doubleClick(home.package);
        QCOMPARE(f.fixture.workspace.revealed(),
                 std::vector<std::vector<std::string>>{{home.package->path()}});
        QCOMPARE(f.state->explorerStack().size(), 1U);
        e.select({home.old});
        // Opening a folder pushes it onto the stack and drops the selection; Projects lists only
        // report.pdf, since its small file is not a row.
        e.doubleClick(home.folder);
        QCOMPARE(f.state->explorerStack().back(), home.folder);
        QVERIFY(e.view->selectedNodes().empty());
        QCOMPARE(e.model->rowCount(), 1);
    }

    void deleteAsksForTheSelectedRowsInRowOrder() {
        AnalysisFixture f;
        const Home home(f);
        Explorer e(f);
        // Old is selected first, yet the plan lists Projects first: items follow the shown row
        // order, and Projects is larger.
        e.select({home.old, home.folder});
        QCOMPARE(e.bar()->count(), 2);
        // Asks for the bar's action directly, without a click.
        e.bar()->actionRequested();
        QVERIFY(f.state->plan().has_value());
        QCOMPARE(f.state->plan()->title, "Delete Items");
        const auto& items = f.state->plan()->items;
        QCOMPARE(items.size(), 2U);
        QCOMPARE(items[0].path, home.folder->path());
        QCOMPARE(items[1].path, home.old->path());
        for (const auto& item : items) {
            QCOMPARE(item.removal, Removal::Trash);
            QCOMPARE(item.verdict, f.fixture.safety.verdict(item.path));
        }
    }

    void theModeIsStoredAndAnUnknownOneReadsAsList() {
        AnalysisFixture f;
        const Home home(f);
        f.fixture.settings.setText(SettingsKeys::explorerMode, "pie");
        {
            Explorer e(f);
            QCOMPARE(e.view->mode(), ExplorerMode::List);
            e.select({home.old});
            QTest::mouseClick(e.view->findChild<QWidget*>(QStringLiteral("mapModeButton")),
                              Qt::LeftButton);
            // The selection and its bar stay below the map.
            QVERIFY(e.bar()->isVisible());
            QCOMPARE(e.bar()->count(), 1);
        }
        // Once the view is gone, its last mode, map, is in the settings store, and a new view
        // starts in it.
        QCOMPARE(f.state->settingsStore().textValue(SettingsKeys::explorerMode), "map");
        Explorer again(f);
        QCOMPARE(again.view->mode(), ExplorerMode::Map);
    }

    void theModelSortsBySeveralKeysAndKeepsTheSelection() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        // Sizes of 3000, 1000, 3000 and 1000 bytes, and three modification times with two of the
        // files sharing one, so each sort below meets ties.
        builder.file(builder.root(), "b10", 3000, {.modified = 200'000});
        builder.file(builder.root(), "B2", 1000, {.modified = 200'000});
        builder.file(builder.root(), "a", 3000, {.modified = 100'000});
        builder.file(builder.root(), "c", 1000, {.modified = 300'000});
        f.publish(builder);
        Explorer e(f);
        test::ModelChecks tester(*e.model);
        const auto names = [&e] {
            QStringList shown;
            for (int row = 0; row < e.model->rowCount(); ++row) {
                shown << e.model->index(row, ExplorerModel::Name).data().toString();
            }
            return shown;
        };
        // Size first, ties in the folder's order.
        QCOMPARE(names(), (QStringList{"b10", "a", "B2", "c"}));
        // children()[2] is a, the third child.
        e.select({f.state->scan()->root->children()[2]});
        e.model->sort(ExplorerModel::Name, Qt::AscendingOrder);
        // Names compare with case ignored and digits by value, so B2 comes before b10.
        QCOMPARE(names(), (QStringList{"a", "B2", "b10", "c"}));
        // Modified first, then names for its ties.
        e.model->sort(ExplorerModel::Modified, Qt::DescendingOrder);
        // c is the newest; B2 and b10 share a time and fall back to ascending name order even
        // though this sort is descending; a is the oldest.
        QCOMPARE(names(), (QStringList{"c", "B2", "b10", "a"}));
        e.model->sort(ExplorerModel::Risk, Qt::AscendingOrder);
        // Sorting by Risk leaves this order as it was.
        QCOMPARE(names(), (QStringList{"c", "B2", "b10", "a"}));
        QCOMPARE(e.view->selectedNodes(),
                 std::vector<const FileNode*>{f.state->scan()->root->children()[2]});
        // a, selected before the sorts, is now row 3 and still selected.
        QVERIFY(e.table->selectionModel()->isRowSelected(3, {}));
        test::AppStateAccess(*f.state).removeDeleted(
            {f.state->scan()->root->children()[0]->path()});
        QCOMPARE(names(), (QStringList{"c", "B2", "a"}));
    }
};

DORVALE_QT_TEST(ExplorerViewTest)

} // namespace dorvale

#include "ExplorerViewTest.moc"
