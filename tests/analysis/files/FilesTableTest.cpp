/*
 * Exercises FilesTable over four fixed files from a published home scan. It checks the cells
 * FilesModel shows, its sort keys, the keys that preview and reveal a row, and how selection and
 * the selection bar follow when setNodes replaces the list. Files builds the tree and keeps the
 * nodes. Table shows the widget and wraps its view and model, so tests can read a cell, the row
 * order, or select rows by node. Each test calls setNodes before reading rows.
 */
#include "analysis/files/FilesTable.hpp"

#include "analysis/AnalysisFixture.hpp"
#include "analysis/files/FilesModel.hpp"
#include "support/qt/ModelChecks.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/ListTable.hpp"
#include "widgets/SelectionBar.hpp"

#include <QTableView>
#include <QtTest>

namespace dorvale {

namespace {

using test::AnalysisFixture;

// Files of several kinds, names and dates in a home scan.
struct Files {
    // The sizes all differ, so the default size order is fixed: report, archive, makefile, dotted.
    explicit Files(AnalysisFixture& f) {
        test::TreeBuilder builder = f.homeBuilder();
        FileNode* docs = builder.folder(builder.root(), "Documents");
        // Makefile has no extension, and .hidden. has only a leading and a trailing dot, so both
        // are expected as Other.
        makefile = builder.file(docs, "Makefile", 3'000'000,
                                {.modified = 1'600'000'000, .accessed = 1'690'000'000});
        report = builder.file(docs, "report.PDF", 9'000'000,
                              {.modified = 1'699'000'000, .accessed = 1'000'000});
        // Modified exactly one day after the epoch, which the table shows as "—", while dotted's
        // one second later gets a date.
        archive = builder.file(builder.root(), "archive.tar.gz", 5'000'000,
                               {.modified = 86'400, .accessed = 1'650'000'000});
        dotted = builder.file(builder.root(), ".hidden.", 1'000'000, {.modified = 86'401});
        // The shared scan is kept because setNodes takes it together with the nodes.
        scan = f.publish(builder);
        all = {makefile, report, archive, dotted};
    }

    std::shared_ptr<ScanResult> scan;
    const FileNode* makefile;
    const FileNode* report;
    const FileNode* archive;
    const FileNode* dotted;
    std::vector<const FileNode*> all;
};

struct Table {
    explicit Table(AnalysisFixture& f)
        : table(f.show(new FilesTable(*f.state, {}), {1000, 600}))
        , view(&table->table())
        , model(&table->model()) {}

    [[nodiscard]] QString cell(const FileNode* node, int column, int role = Qt::DisplayRole) const {
        // Looks the node's row up by key on each call, so it stays right after a sort.
        return model->index(model->rowOf(node), column).data(role).toString();
    }
    [[nodiscard]] std::vector<const FileNode*> order() const {
        std::vector<const FileNode*> nodes;
        for (int row = 0; row < model->rowCount(); ++row) {
            nodes.push_back(model->keyAt(row));
        }
        return nodes;
    }
    // Each call adds whole rows to the current selection rather than replacing it.
    void select(std::initializer_list<const FileNode*> nodes) const {
        for (const FileNode* node : nodes) {
            view->selectionModel()->select(model->index(model->rowOf(node), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    [[nodiscard]] SelectionBar* bar() const {
        // Found by object name, so it is null if the table holds no child of that name.
        return table->findChild<SelectionBar*>(QStringLiteral("selectionBar"));
    }

    FilesTable* table;
    QTableView* view;
    FilesModel* model;
};

} // namespace

class FilesTableTest : public QObject {
    Q_OBJECT

private slots:
    void cellsShowKindsDatesAndPaths() {
        AnalysisFixture f;
        const Files files(f);
        Table t(f);
        t.table->setNodes(files.scan, files.all);
        const struct {
            const FileNode* node;
            QString kind;
            QString modified;
        } cases[] = {
            {files.makefile, "Other", "Sep 13, 2020"},
            {files.report, "PDF", "Nov 3, 2023"},
            {files.archive, "GZ", "—"},
            {files.dotted, "Other", "Jan 2, 1970"},
        };
        for (const auto& c : cases) {
            // archive.tar.gz shows only its last extension, upper-cased, as the kind.
            QCOMPARE(t.cell(c.node, FilesModel::Kind), c.kind);
            QCOMPARE(t.cell(c.node, FilesModel::Modified), c.modified);
        }
        // The later of the two dates is shown.
        QCOMPARE(t.cell(files.report, FilesModel::LastOpened), "last week");
        QCOMPARE(t.cell(files.makefile, FilesModel::Name, DetailRole), "~/Documents");
        QCOMPARE(t.cell(files.makefile, FilesModel::Name, Qt::ToolTipRole),
                 QString::fromStdString("/Users/a/Documents/Makefile"));
        // LargestSizeRole gives 9'000'000, the size of report, the biggest file.
        QCOMPARE(t.model->index(0, FilesModel::Size).data(LargestSizeRole).toLongLong(), 9'000'000);
    }

    void kindSortsByTitleAndLastOpenedByAccess() {
        AnalysisFixture f;
        const Files files(f);
        Table t(f);
        t.table->setNodes(files.scan, files.all);
        test::ModelChecks tester(*t.model);
        // The default order is by size, largest first.
        QCOMPARE(t.order(),
                 (std::vector{files.report, files.archive, files.makefile, files.dotted}));
        t.model->sort(FilesModel::Kind, Qt::AscendingOrder);
        // Archives, Documents, then the two of Other by size, the previous key.
        QCOMPARE(t.order(),
                 (std::vector{files.archive, files.report, files.makefile, files.dotted}));
        // Descending by access time alone, not by the later date shown: 1.69e9, then 1.65e9, then
        // report's 1'000'000 although its modified time is the latest, then dotted with none.
        t.model->sort(FilesModel::LastOpened, Qt::DescendingOrder);
        QCOMPARE(t.order(),
                 (std::vector{files.makefile, files.archive, files.report, files.dotted}));
        // Risk does not become the sort key; the previous key, LastOpened, stays first.
        t.model->sort(FilesModel::Risk, Qt::AscendingOrder);
        QCOMPARE(t.model->sortKeys().front().column, int(FilesModel::LastOpened));
        t.table->setNodes(files.scan, {});
        QCOMPARE(t.model->rowCount(), 0);
    }

    void spacePreviewsTheFirstSelectedRowInDisplayOrder() {
        AnalysisFixture f;
        const Files files(f);
        Table t(f);
        t.table->setNodes(files.scan, files.all);
        // With no row selected, Space opens no preview.
        QTest::keyClick(t.view, Qt::Key_Space);
        QVERIFY(!t.table->preview().item());
        // Selected in the reverse of display order; archive at 5 MB is shown above dotted at 1 MB,
        // so archive is the one previewed.
        t.select({files.dotted, files.archive});
        QTest::keyClick(t.view, Qt::Key_Space);
        QCOMPARE(t.table->preview().item()->path, files.archive->path());
        // Return reveals the same row in the workspace, once, with its single path.
        QTest::keyClick(t.view, Qt::Key_Return);
        QCOMPARE(f.fixture.workspace.revealed(),
                 std::vector<std::vector<std::string>>{{files.archive->path()}});
    }

    void aNarrowedListPrunesTheSelectionAndTheBar() {
        AnalysisFixture f;
        const Files files(f);
        Table t(f);
        t.table->setNodes(files.scan, files.all);
        t.select({files.report, files.archive});
        QCOMPARE(t.bar()->count(), 2);
        // report stays in the list and stays selected, while archive leaves it and drops out of
        // both the selection and the bar's count.
        t.table->setNodes(files.scan, {files.report, files.makefile});
        QCOMPARE(t.table->selectedNodes(), std::vector{files.report});
        QCOMPARE(t.bar()->count(), 1);
        // A pruned node does not come back selected with its row.
        t.table->setNodes(files.scan, files.all);
        QCOMPARE(t.table->selectedNodes(), std::vector{files.report});
        // The bar's action builds the plan from the pruned selection only, so it holds one item.
        emit t.bar()->actionRequested();
        QVERIFY(f.state->plan());
        QCOMPARE(f.state->plan()->items.size(), 1U);
    }

    void theSameListKeepsTheOrderAndAnEmptyListDrawsNoBar() {
        AnalysisFixture f;
        const Files files(f);
        Table t(f);
        t.table->setNodes(files.scan, files.all);
        t.model->sort(FilesModel::Name, Qt::AscendingOrder);
        // Counted after the sort, so a second setNodes with an identical list must neither reset
        // the model nor undo the sort.
        QSignalSpy resets(t.model, &QAbstractItemModel::modelReset);
        t.table->setNodes(files.scan, files.all);
        QCOMPARE(resets.count(), 0);
        const std::vector<const FileNode*> none;
        t.table->setNodes(files.scan, none);
        QCOMPARE(t.model->rowCount(), 0);
        // With no rows, the selection bar is hidden.
        QVERIFY(!t.bar()->isVisible());
    }
};

DORVALE_QT_TEST(FilesTableTest)

} // namespace dorvale

#include "FilesTableTest.moc"
