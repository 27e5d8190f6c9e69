/*
 * Pictures the large-files and file-type sections of the main window in several states, checking
 * that nothing is cut in each. homeScan builds a synthetic tree with long names, varied sizes and
 * modification times, and a zero time on one file. For each data row, states() runs the "large"
 * and "types" sections in turn, each with a fresh ShellFixture. It pictures the screen before a
 * scan, installs the scan and selects a table row. For "large" only, it also sets a filter that
 * matches nothing.
 */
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

namespace dorvale {

namespace {

using test::ShellFixture;
using test::TreeBuilder;

const std::string longName = "Holiday recordings from the summer in the mountains, edited, "
                             "graded and exported again for the family";

// Files of every kind, some with long names deep down, some old, some unknown dates.
std::shared_ptr<ScanResult> homeScan(const ShellFixture& f) {
    TreeBuilder builder(f.fixture.locations.home);
    FileNode* movies = builder.folder(builder.root(), "Movies");
    FileNode* deep = builder.folder(movies, longName);
    // The long name is used both for a folder under Movies and for the file inside it.
    builder.file(deep, longName + ".mov", 42'000'000'000, {.modified = 1'650'000'000});
    builder.file(movies, "Raw footage.mp4", 18'000'000'000, {.modified = 1'690'000'000});
    FileNode* downloads = builder.folder(builder.root(), "Downloads");
    builder.file(downloads, "installer.dmg", 2'500'000'000, {.modified = 1'600'000'000});
    builder.file(downloads, "backup.tar.gz", 7'000'000'000, {.modified = 1'500'000'000});
    builder.file(downloads, "Makefile", 900'000, {.modified = 0});
    for (int i = 0; i < 40; ++i) {
        builder.file(builder.root(), "Document " + std::to_string(i) + ".pdf",
                     5'000'000 + i * 700'000, {.modified = 1'680'000'000 + i * 86'400.0});
        // The photos carry an accessed time as well as a modified one.
        builder.file(builder.root(), "Photo " + std::to_string(i) + ".jpg", 3'000'000 + i * 9'000,
                     {.modified = 1'699'000'000, .accessed = 1'699'900'000});
    }
    for (int i = 0; i < 25; ++i) {
        builder.smallFile(movies, 30'000);
    }
    auto scan = std::make_shared<ScanResult>(builder.finish());
    // Raised after finish() returns, so the Video count is 25 above what finish() set.
    scan->kindCounts[FileKind::Video] += 25;
    return scan;
}

} // namespace

// The large-files and file-type screens in the main window at the window's least and a large
// size, light and dark: before a scan, with a selection, with a filter that finds nothing.
class FileScreensGalleryTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and fails it on any warning not beginning with "This plugin
    // does not support".
    void init() {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    void states_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(1040, 680);
        QTest::newRow("large") << QSize(1600, 1000);
        // Wide enough for every kind's tile in one row, without a scroll bar.
        QTest::newRow("wide") << QSize(2100, 1000);
        QTest::newRow("minimum-dark") << QSize(1040, 680);
        QTest::newRow("large-dark") << QSize(1600, 1000);
    }

    void states() {
        QFETCH(QSize, size);
        // Dark mode is read from the tag's "-dark" suffix rather than a data column, so "wide"
        // runs only in light.
        const bool dark = QByteArray(QTest::currentDataTag()).endsWith("-dark");
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        for (const char* section : {"large", "types"}) {
            ShellFixture f;
            // Written before makeState(), which the RootView is then built from.
            f.fixture.settings.setText(SettingsKeys::initialSection, section);
            f.makeState();
            RootView* root = f.show(test::themed(new RootView(*f.state), dark), size);
            [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(f.window.get());
            const QString name = QString::fromLatin1(section);
            test::savePictureWithNothingCut(*root, name + "-prompt-" + tag);
            test::AppStateAccess(*f.state).setScan(homeScan(f), ScanTarget::home());
            auto* table = root->findChild<QTableView*>(QStringLiteral("filesTableView"));
            // Selects the whole of row 1, the table's second row.
            table->selectionModel()->select(table->model()->index(1, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
            test::savePictureWithNothingCut(*root, name + "-" + tag);
            if (std::string_view(section) == "large") {
                // The query is meant to match no file under home/Downloads, so the picture shows
                // the large-files list with nothing found.
                f.state->setLargeFilter({.query = "nothing like this",
                                         .pathPrefix = f.fixture.locations.home + "/Downloads"});
                test::savePictureWithNothingCut(*root, name + "-empty-" + tag);
            }
        }
    }
};

DORVALE_QT_TEST(FileScreensGalleryTest)

} // namespace dorvale

#include "FileScreensGalleryTest.moc"
