/*
 * Saves pictures of the duplicates and history pages in the main window, for each row of size and
 * theme. Every pages row runs both sequences, and each starts from a fresh fixture. The starting
 * page is chosen through the initialSection setting before show makes the state and RootView.
 * After each change to the state, picture finishes the animations and then saves, so every image
 * shows a settled page. copies builds a scanned tree together with duplicate groups whose files
 * are nodes of that tree. It stores the tree as f.scan, and callers pair the returned groups with
 * it.
 */
#include "app/SettingsKeys.hpp"
#include "cleanup/duplicates/DuplicatesFixture.hpp"
#include "cleanup/duplicates/DuplicatesModel.hpp"
#include "cleanup/duplicates/DuplicatesView.hpp"
#include "gallery/Gallery.hpp"
#include "shell/RootView.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/QtTests.hpp"

#include <QRegularExpression>
#include <QtTest>

namespace dorvale {

namespace {

using test::DuplicatesFixture;
using test::TreeBuilder;

// Reused for folders, files and failure paths, so every list has to cope with a name too long for
// its column.
const std::string longName = "Holiday recordings from the summer in the mountains, edited, "
                             "graded and exported again for the family";

// Groups of two to four copies, some with long names deep in long folders; `extra` more
// groups of two small copies each.
std::vector<DuplicateGroup> copies(DuplicatesFixture& f, int extra) {
    // Every node is built under the fixture's home folder, so paths look like those of a real home
    // scan.
    TreeBuilder builder(f.shell.fixture.locations.home);
    FileNode* deep = builder.folder(builder.folder(builder.root(), longName),
                                    "Exports for every device and every screen size");
    FileNode* photos = builder.folder(builder.root(), "Pictures");
    FileNode* backup = builder.folder(builder.root(), "Backup");
    std::vector<DuplicateGroup> groups;
    // Appends one group with its id, the size of one copy, and the nodes that are its copies.
    const auto group = [&groups](std::string id, std::int64_t size,
                                 std::vector<const FileNode*> files) {
        groups.push_back({.id = std::move(id), .size = size, .files = std::move(files)});
    };
    // Two modification times in seconds, so copies in one group differ in age.
    const test::NodeOptions old{.modified = 1'500'000'000};
    const test::NodeOptions recent{.modified = 1'700'000'000};
    // Group "a": three copies of 4.2 GB each, one deep under the long folders and one at the root.
    group("a", 4'200'000'000,
          {builder.file(deep, longName + ".mov", 4'200'000'000, old),
           builder.file(backup, longName + ".mov", 4'200'000'000, recent),
           builder.file(builder.root(), "movie copy.mov", 4'200'000'000, recent)});
    group("b", 12'000'000,
          {builder.file(photos, "IMG_0001.heic", 12'000'000, old),
           builder.file(backup, "IMG_0001.heic", 12'000'000, recent)});
    // Group "c": four copies with no options, so their times are left to TreeBuilder.
    group("c", 3'000'000,
          {builder.file(photos, "Scan.pdf", 3'000'000), builder.file(backup, "Scan.pdf", 3'000'000),
           builder.file(backup, "Scan (1).pdf", 3'000'000),
           builder.file(backup, "Scan (2).pdf", 3'000'000)});
    // For example, extra = 2 adds groups "x0" and "x1", each with part<i>.dat in Pictures and in
    // Backup at 1.1 MB.
    for (int i = 0; i < extra; ++i) {
        const std::string name = "part" + std::to_string(i) + ".dat";
        group("x" + std::to_string(i), 1'100'000,
              {builder.file(photos, name, 1'100'000), builder.file(backup, name, 1'100'000)});
    }
    // The finished tree replaces the fixture's scan; the groups' file pointers were taken from
    // this builder.
    f.scan = std::make_shared<ScanResult>(builder.finish());
    return groups;
}

} // namespace

// The duplicates and history pages in the main window at its least and a large size, light and
// dark: before a scan, idle, comparing, with groups and ticks, with ten thousand groups, and the
// history empty and full, with the failures of the last run.
class CleanupListsGalleryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The negative lookahead matches every message except those starting "This plugin does not
        // support", so any other warning fails the test.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    void pages_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        // 1040 by 680 is the smallest window the pictures cover, and 1600 by 1000 the large one.
        QTest::newRow("minimum") << QSize(1040, 680) << false;
        QTest::newRow("large") << QSize(1600, 1000) << false;
        QTest::newRow("minimum-dark") << QSize(1040, 680) << true;
        QTest::newRow("large-dark") << QSize(1600, 1000) << true;
    }

    void pages() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        // The row tag goes into every picture name, so the four rows write separate files.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        duplicates(size, tag, dark);
        history(size, tag, dark);
    }

private:
    static void duplicates(const QSize& size, const QString& tag, bool dark) {
        DuplicatesFixture f;
        f.shell.fixture.settings.setText(SettingsKeys::initialSection, "duplicates");
        RootView* root = show(f.shell, size, dark);
        picture(*root, "duplicates-prompt-" + tag);
        // The duplicate search is told its answer before the scan exists, so it has it ready when
        // asked.
        f.search.answer(copies(f, 0));
        test::AppStateAccess(f.state()).setScan(f.scan, ScanTarget::home());
        picture(*root, "duplicates-idle-" + tag);
        // findDuplicates starts comparing, and the search gate is still closed, so this picture
        // shows work in progress.
        f.state().findDuplicates();
        picture(*root, "duplicates-comparing-" + tag);
        // Opening the gate lets the prepared groups through; the wait below ends when the state
        // holds them.
        f.search.gate.open();
        QTRY_VERIFY(!f.state().duplicates().empty());
        auto* view = root->findChild<DuplicatesView*>();
        // Ticks every copy the model allows, so the results picture shows the selection marks.
        view->model().selectAllCopies();
        picture(*root, "duplicates-results-" + tag);
        // 10,003 groups in all: the three fixed ones plus 10,000 small ones, built on a new scan
        // that is set first.
        std::vector<DuplicateGroup> many = copies(f, 10'000);
        test::AppStateAccess(f.state()).setScan(f.scan, ScanTarget::home());
        // Puts the groups straight into the state without running the search again.
        test::AppStateAccess(f.state()).setDuplicates(std::move(many));
        picture(*root, "duplicates-many-" + tag);
    }

    static void history(const QSize& size, const QString& tag, bool dark) {
        test::ShellFixture f;
        f.fixture.settings.setText(SettingsKeys::initialSection, "history");
        RootView* root = show(f, size, dark);
        picture(*root, "history-empty-" + tag);
        std::vector<DeletionRequest> requests;
        for (const std::string& name : {longName + ".mov", std::string("notes.txt"),
                                        std::string("Old Project"), std::string("cache.db")}) {
            // Each file is created in the fixture tree. cache.db is removed permanently and the
            // others go to the trash, so the history mixes both kinds.
            requests.push_back({.path = f.fixture.tree.file("Users/a/Documents/" + name, name),
                                .removal = name == "cache.db" ? Removal::Permanent : Removal::Trash,
                                .confirmedRisk = Risk::Review});
        }
        bool ended = false;
        // Waits for the report callback, so the history holds the run before a restore is
        // attempted.
        test::AppStateAccess(*f.state).runDeletion(
            requests, true, [&ended](const DeletionReport&) { ended = true; });
        QTRY_VERIFY(ended);
        // Restores the second entry without feedback, so the picture holds a restored line among
        // deleted ones. This needs at least two entries.
        f.state->restore({f.state->history().entries()[1].id}, AppState::RestoreFeedback::Silent);
        std::vector<DeletionFailure> failures;
        // Ten failures under Library, each path ending with its index, fill the failures area.
        for (int i = 0; i < 10; ++i) {
            failures.push_back(
                {.path = f.fixture.locations.home + "/Library/" + longName + std::to_string(i),
                 .reason = "The item is protected by the system."});
        }
        test::AppStateAccess(*f.state).setFailures(failures);
        picture(*root, "history-" + tag);
    }

    static void picture(QWidget& widget, const QString& name) {
        // Animations are finished first, so the saved image shows the final layout and not a frame
        // of a transition.
        test::finishAnimations(widget);
        test::savePictureWithNothingCut(widget, name);
    }

    static RootView* show(test::ShellFixture& f, const QSize& size, bool dark) {
        // makeState must come first, since the RootView is built from f.state.
        f.makeState();
        RootView* root = f.show(test::themed(new RootView(*f.state), dark), size);
        // The result is not checked; the wait only lets the window appear before any picture is
        // taken.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(f.window.get());
        return root;
    }
};

DORVALE_QT_TEST(CleanupListsGalleryTest)

} // namespace dorvale

#include "CleanupListsGalleryTest.moc"
