/*
 * Drives the main window's explorer section through a series of states and saves a picture of
 * each, checking that nothing is cut. homeScan builds a synthetic scan tree. For each data row and
 * for both list and map modes, states() makes a fresh ShellFixture, writes settings, shows a
 * RootView, and pictures the screen before any scan. It then installs the scan, selects a table
 * row and hovers the sunburst if it is visible. Finally it opens three folders in turn through
 * child(). Background pool work and posted events are flushed before the first picture with a
 * scan.
 */
#include "analysis/explorer/ExplorerView.hpp"
#include "analysis/explorer/SunburstView.hpp"
#include "app/RunInBackground.hpp"
#include "app/SettingsKeys.hpp"
#include "gallery/Gallery.hpp"
#include "shell/RootView.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"

#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

#include <numbers>

namespace dorvale {

namespace {

using test::ShellFixture;
using test::TreeBuilder;

// Used as a folder name and, with ".mov" appended, as a file name in homeScan, and looked up again
// by child() in states().
const std::string longName = "Holiday recordings from the summer in the mountains, edited, "
                             "graded and exported again for the family";

// A home folder with a deep path of long names, many children of every size and small files.
std::shared_ptr<ScanResult> homeScan(const ShellFixture& f) {
    TreeBuilder builder(f.fixture.locations.home);
    FileNode* movies = builder.folder(builder.root(), "Movies", {.modified = 1'690'000'000});
    FileNode* deep = builder.folder(movies, longName);
    FileNode* deeper = builder.folder(deep, "Exports for every device and every screen size");
    builder.file(deeper, longName + ".mov", 42'000'000'000);
    builder.file(deep, "Raw footage.mov", 18'000'000'000);
    FileNode* library = builder.folder(builder.root(), "Library", {.modified = 1'700'000'000});
    // Folder i holds a data.bin of 200,000,000 + i * 90,000,000 bytes, from 200,000,000 at i = 0
    // to 3,710,000,000 at i = 39.
    for (int i = 0; i < 40; ++i) {
        FileNode* app = builder.folder(library, "Support folder " + std::to_string(i));
        builder.file(app, "data.bin", 200'000'000 + std::int64_t{i} * 90'000'000);
    }
    builder.folder(builder.root(), "Empty folder");
    // More arcs than a ring has pixels for.
    FileNode* archive = builder.folder(builder.root(), "Archive");
    for (int i = 0; i < 1200; ++i) {
        FileNode* item = builder.folder(archive, "Item " + std::to_string(i));
        // Sizes cycle through seven values, 3,000,000 to 3,600,000, in steps of (i % 7) * 100,000.
        builder.file(item, "part.bin", 3'000'000 + (i % 7) * 100'000);
    }
    builder.file(builder.root(), "Tool.app", 900'000'000, {.modified = 1'600'000'000});
    for (int i = 0; i < 30; ++i) {
        // Each document's modified value is 86,400 above the previous one.
        builder.file(builder.root(), "Document " + std::to_string(i) + ".pdf",
                     5'000'000 + i * 700'000, {.modified = 1'680'000'000 + i * 86'400.0});
    }
    for (int i = 0; i < 25; ++i) {
        builder.smallFile(builder.root(), 30'000);
    }
    return std::make_shared<ScanResult>(builder.finish());
}

// A linear search of the direct children by name. qFatal ends the test process if nothing matches,
// so a folder renamed in homeScan fails at once.
const FileNode* child(const FileNode& folder, std::string_view name) {
    for (const FileNode* node : folder.children()) {
        if (node->name() == name) {
            return node;
        }
    }
    qFatal("no child");
}

} // namespace

// The explorer in the main window, in list and map modes, at the window's least and a large
// size, light and dark, with long names, a deep path, a selection, a hovered arc, a folder of a
// thousand narrow arcs and an empty folder.
class ExplorerGalleryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    // Two sizes, each light and dark; the tags become part of every picture name.
    void states_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("minimum") << QSize(1040, 680) << false;
        QTest::newRow("large") << QSize(1600, 1000) << false;
        QTest::newRow("minimum-dark") << QSize(1040, 680) << true;
        QTest::newRow("large-dark") << QSize(1600, 1000) << true;
    }

    void states() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Each mode gets a new fixture, so the map run inherits no scan, selection or settings
        // from the list run.
        for (const char* mode : {"list", "map"}) {
            ShellFixture f;
            // Written before show(), which makes the state and the RootView.
            f.fixture.settings.setText(SettingsKeys::initialSection, "explorer");
            f.fixture.settings.setText(SettingsKeys::explorerMode, mode);
            RootView* root = show(f, size, dark);
            const QString name = QString::fromLatin1(mode);
            // The prompt picture is taken before any scan is set.
            picture(*root, "explorer-prompt-" + name + "-" + tag);
            const auto scan = homeScan(f);
            test::AppStateAccess(*f.state).setScan(scan, ScanTarget::home());
            auto* table = root->findChild<QTableView*>(QStringLiteral("explorerTable"));
            // Selects the whole of row 1, the table's second row.
            table->selectionModel()->select(table->model()->index(1, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
            auto* map = root->findChild<SunburstView*>(QStringLiteral("sunburst"));
            // The hover runs only when the sunburst is on screen.
            if (map->isVisible()) {
                const auto g = map->geometry();
                // Aims 1.5 ring widths right of the centre and 0.2 ring widths above it, since y
                // grows downward.
                map->handleHover(g.center + QPointF(g.ringWidth * 1.5, -g.ringWidth * 0.2));
            }
            test::finishAnimations(*root);
            // The application's verdict comes from the pool.
            workerPool().waitForDone();
            // Delivers the events posted so far before the picture is taken.
            QCoreApplication::sendPostedEvents();
            picture(*root, "explorer-" + name + "-" + tag);
            const FileNode* movies = child(*scan->root, "Movies");
            const FileNode* deep = child(*movies, longName);
            // Picture names join the state, mode and tag, for example
            // "explorer-deep-map-minimum-dark".
            f.state->openInExplorer(child(*deep, "Exports for every device and every screen size"));
            picture(*root, "explorer-deep-" + name + "-" + tag);
            f.state->openInExplorer(child(*scan->root, "Archive"));
            picture(*root, "explorer-many-" + name + "-" + tag);
            f.state->openInExplorer(child(*scan->root, "Empty folder"));
            picture(*root, "explorer-empty-" + name + "-" + tag);
        }
    }

private:
    static void picture(QWidget& widget, const QString& name) {
        test::savePictureWithNothingCut(widget, name);
    }

    static RootView* show(ShellFixture& f, const QSize& size, bool dark) {
        // The state must exist before RootView is built, because the RootView is constructed from
        // *f.state.
        f.makeState();
        RootView* root = f.show(test::themed(new RootView(*f.state), dark), size);
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(f.window.get());
        return root;
    }
};

DORVALE_QT_TEST(ExplorerGalleryTest)

} // namespace dorvale

#include "ExplorerGalleryTest.moc"
