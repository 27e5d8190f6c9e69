/*
 * Tests the context menu for a selection of scanned nodes. NodeContextMenu is built from the app
 * state, the scan, the selected nodes and an optional preview binding. populate fills a QMenu
 * whose actions the tests find by object name and trigger. Reveal, open and Quick Look act on the
 * first node only, while delete covers every node and leaves a plan on the state. A menu built for
 * a scan that has since been replaced changes nothing.
 */
#include "analysis/nodes/NodeContextMenu.hpp"

#include "analysis/AnalysisFixture.hpp"
#include "analysis/preview/PreviewBinding.hpp"
#include "support/qt/QtTests.hpp"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QtTest>

namespace dorvale {

namespace {

using test::AnalysisFixture;

// Separators become "|" so an expected list also pins where the menu is split into groups.
QStringList actionNames(const QMenu& menu) {
    QStringList names;
    for (const QAction* action : menu.actions()) {
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    }
    return names;
}

// qFatal stops the run at once, naming the missing action, rather than letting a test dereference
// null.
QAction* action(const QMenu& menu, const char* name) {
    auto* found = menu.findChild<QAction*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no action %s", name);
    }
    return found;
}

// A home scan holding a plain file, a folder and an application bundle.
struct Home {
    // Tool.app is a folder holding a file; the tests expect the menu to treat it as a package,
    // offering Quick Look like a file and opening in the explorer like a folder.
    explicit Home(AnalysisFixture& f) {
        test::TreeBuilder builder = f.homeBuilder();
        file = builder.file(builder.root(), "movie.mov", 2'000'000);
        FileNode* projects = builder.folder(builder.root(), "Projects");
        inner = builder.file(projects, "notes.txt", 1'000'000);
        FileNode* tool = builder.folder(builder.root(), "Tool.app");
        builder.file(tool, "binary", 500'000);
        folder = projects;
        package = tool;
        scan = f.publish(builder);
    }

    std::shared_ptr<ScanResult> scan;
    const FileNode* file;
    const FileNode* folder;
    const FileNode* inner;
    const FileNode* package;
};

} // namespace

class NodeContextMenuTest : public QObject {
    Q_OBJECT

private slots:
    void entriesDependOnTheFirstNodeAndThePreview() {
        AnalysisFixture f;
        const Home home(f);
        PreviewBinding preview;
        const QStringList tail = {"copyPathAction", "|", "excludeAction", "|", "deleteAction"};
        // Quick Look appears only with a preview binding and not for a plain folder; the explorer
        // entry appears for the folder and the package but not for the file.
        const std::vector<std::tuple<const FileNode*, PreviewBinding*, QStringList>> cases = {
            {home.file, &preview,
             QStringList{"quickLookAction", "revealAction", "openAction"} + tail},
            {home.file, nullptr, QStringList{"revealAction", "openAction"} + tail},
            {home.folder, &preview,
             QStringList{"revealAction", "openAction", "openInExplorerAction"} + tail},
            {home.package, &preview,
             QStringList{"quickLookAction", "revealAction", "openAction", "openInExplorerAction"} +
                 tail},
        };
        for (const auto& [node, binding, expected] : cases) {
            QMenu menu;
            // A new menu per case, so entries from one case cannot carry into the next.
            NodeContextMenu(*f.state, home.scan, {node}, binding).populate(menu);
            QCOMPARE(actionNames(menu), expected);
            QCOMPARE(action(menu, "deleteAction")->text(), "Delete…");
        }
        QMenu empty;
        // An empty selection gives no entries at all, not even the shared tail.
        NodeContextMenu(*f.state, home.scan, {}, &preview).populate(empty);
        QVERIFY(empty.actions().isEmpty());
    }

    void singleEntriesActOnTheFirstNodeAndDeleteOnAll() {
        AnalysisFixture f;
        const Home home(f);
        PreviewBinding preview;
        QMenu menu;
        NodeContextMenu(*f.state, home.scan, {home.file, home.inner, home.package}, &preview)
            .populate(menu);
        // The label counts every selected node, where a single node reads "Delete…".
        QCOMPARE(action(menu, "deleteAction")->text(), "Delete 3 Items…");
        action(menu, "revealAction")->trigger();
        action(menu, "openAction")->trigger();
        action(menu, "quickLookAction")->trigger();
        // Each reveal records the list of paths it was given; one call holding only the first
        // node's path shows the other two selected nodes were ignored.
        QCOMPARE(f.fixture.workspace.revealed(),
                 std::vector<std::vector<std::string>>{{home.file->path()}});
        QCOMPARE(f.fixture.workspace.opened(), std::vector<std::string>{home.file->path()});
        QVERIFY(preview.item().has_value());
        QCOMPARE(preview.item()->path, home.file->path());
        action(menu, "deleteAction")->trigger();
        // The package's verdict reads the disk, so the plan is finished on the pool.
        QTRY_VERIFY(f.state->plan() && !f.state->plan()->loading);
        QCOMPARE(f.state->plan()->title, "Delete Items");
        const auto& items = f.state->plan()->items;
        // Plan items follow the selection order; the package goes to the Trash, and its verdict
        // matches the one the fixture's safety service gives for its path.
        QCOMPARE(items.size(), 3U);
        QCOMPARE(items[0].path, home.file->path());
        QCOMPARE(items[1].path, home.inner->path());
        QCOMPARE(items[1].name, "notes.txt");
        QCOMPARE(items[2].removal, Removal::Trash);
        QCOMPARE(items[2].verdict, f.fixture.safety.verdict(home.package->path()));
    }

    void openInExplorerShowsTheFolderBelowItsAncestors() {
        AnalysisFixture f;
        const Home home(f);
        QMenu menu;
        // Built without a preview binding; opening in the explorer leaves a stack that starts at
        // the scan root and switches the section.
        NodeContextMenu(*f.state, home.scan, {home.folder}).populate(menu);
        action(menu, "openInExplorerAction")->trigger();
        QCOMPARE(f.state->explorerStack(),
                 (std::vector<const FileNode*>{home.scan->root, home.folder}));
        QCOMPARE(f.state->section(), AppSection::Explorer);
    }

    void copiedPathsDropTheDataVolumeAndKeepTheHomeWrittenOut() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.builderAt("");
        FileNode* users = builder.folder(builder.root(), "Users");
        FileNode* home = builder.folder(users, "a");
        FileNode* movie = builder.file(home, "movie.mov", 1'000'000);
        const auto scan = f.publish(builder, ScanTarget::wholeDisk());
        const std::vector<std::pair<const FileNode*, QString>> cases = {
            {scan->root, "/"},
            {movie, "/Users/a/movie.mov"},
        };
        for (const auto& [node, expected] : cases) {
            QMenu menu;
            NodeContextMenu(*f.state, scan, {node}).populate(menu);
            action(menu, "copyPathAction")->trigger();
            // Each trigger replaces the clipboard text, so it is read after every case.
            QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        }
    }

    void excludingTwiceKeepsBothAndALineFeedIsNeverStored() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        FileNode* cache = builder.folder(builder.root(), "Cache");
        builder.file(cache, "blob", 1'000'000);
        FileNode* odd = builder.folder(builder.root(), "two\nlines");
        const auto scan = f.publish(builder);
        // Excluding the same folder twice adds it twice; the list is not deduplicated.
        for (int i = 0; i < 2; ++i) {
            QMenu menu;
            NodeContextMenu(*f.state, scan, {cache}).populate(menu);
            action(menu, "excludeAction")->trigger();
        }
        QMenu menu;
        NodeContextMenu(*f.state, scan, {odd}).populate(menu);
        // The folder name holds a line feed, and excluding it leaves the list with only the two
        // cache entries.
        action(menu, "excludeAction")->trigger();
        // The stored form of a path is what matchingPath makes of it with the fixture's data
        // volume.
        const std::string matching =
            std::string(matchingPath(cache->path(), f.fixture.locations.dataVolume));
        QCOMPARE(f.state->excludedPaths(), (std::vector<std::string>{matching, matching}));
    }

    void aMenuOfAReplacedScanChangesNothing() {
        AnalysisFixture f;
        const Home home(f);
        QMenu menu;
        NodeContextMenu(*f.state, home.scan, {home.folder}).populate(menu);
        test::TreeBuilder next = f.homeBuilder();
        next.file(next.root(), "other.mov", 1'000'000);
        // Publishing a new scan replaces the one the open menu was built for.
        f.publish(next);
        action(menu, "deleteAction")->trigger();
        action(menu, "openInExplorerAction")->trigger();
        // Neither action had any effect: no plan exists, and the explorer stack holds one entry
        // that is not the old scan's root.
        QVERIFY(!f.state->plan().has_value());
        QCOMPARE(f.state->explorerStack().size(), 1U);
        QVERIFY(f.state->explorerStack().front() != home.scan->root);
    }
};

DORVALE_QT_TEST(NodeContextMenuTest)

} // namespace dorvale

#include "NodeContextMenuTest.moc"
