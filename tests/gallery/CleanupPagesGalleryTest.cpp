/*
 * Saves pictures of the applications, leftovers, developer and history pages for each size and
 * theme row made by sizes. Each test builds a CleanupPagesFixture, and show chooses the starting
 * page through the initialSection setting. The fixture's loaders are then answered, held or
 * released, so pictures capture the page while loading, empty and filled. someApps, someLeftovers
 * and projects make the data, with every date counted back from the fixed now. Ages therefore read
 * the same on every run. A picture is taken after animations finish, and its name carries the row
 * tag.
 */
#include "app/SettingsKeys.hpp"
#include "cleanup/CleanupPagesFixture.hpp"
#include "cleanup/apps/AppsView.hpp"
#include "cleanup/history/HistoryModel.hpp"
#include "cleanup/history/HistoryView.hpp"
#include "gallery/Gallery.hpp"
#include "shell/RootView.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/QtTests.hpp"

#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

#include <tuple>

namespace dorvale {

namespace {

using test::CleanupPagesFixture;

// Fixed current time in seconds; every last-used and modified date is an offset back from it.
constexpr Timestamp now = 1'700'000'000;

const std::string longName = "Studio for Recording, Mixing and Mastering Long Sessions of "
                             "Music with Friends";

// Applications of every kind: Apple, store, running, without data, with more data than
// bundle, never used, and one with a very long name and many related items.
std::vector<InstalledApp> someApps(const CleanupPagesFixture& f) {
    std::vector<InstalledApp> apps;
    // Ids and versions come from the count so far, e.g. the first app gets com.example.0 and
    // version 1.0.3.
    const auto add = [&](std::string name, std::int64_t size, std::int64_t data, double daysAgo) {
        InstalledApp app;
        app.path = "/Applications/" + name + ".app";
        app.name = std::move(name);
        app.bundleID = "com.example." + std::to_string(apps.size());
        app.version = std::to_string(apps.size() + 1) + ".0.3";
        app.appSize = size;
        // Only a positive data size adds a Caches item; a negative daysAgo leaves lastUsed unset,
        // as for Viewer.
        if (data > 0) {
            app.related.push_back({.path = f.home("Library/Caches/" + *app.bundleID),
                                   .label = "Caches",
                                   .size = data});
        }
        if (daysAgo >= 0) {
            // For example, 200 days ago gives now minus 17,280,000 seconds.
            app.lastUsed = now - daysAgo * 86'400;
        }
        apps.push_back(std::move(app));
        // The pointer is used before the next add, since a later push_back may move the elements
        // it points into.
        return &apps.back();
    };
    // The studio has no Caches item; the six related items below add 120 MB each, 720 MB in all.
    InstalledApp* studio = add(longName, 3'400'000'000, 0, 2);
    for (const char* label : {"Application Support", "Containers", "Preferences", "Saved State",
                              "Logs", "HTTP Storage"}) {
        studio->related.push_back({.path = f.home(std::string("Library/") + label +
                                                  "/com.example.studio with a long "
                                                  "name for its data folder"),
                                   .label = label,
                                   .size = 120'000'000});
    }
    // 1.9 GB of data against a 250 MB bundle makes this the app with more data than bundle.
    add("Editor", 250'000'000, 1'900'000'000, 1)->isAppStore = true;
    add("Viewer", 80'000'000, 0, -1);
    add("Notes", 12'000'000, 4'000, 200);
    InstalledApp* browser = add("Browser", 600'000'000, 300'000'000, 0);
    // A com.apple id and the isApple flag make Browser the Apple application.
    browser->bundleID = "com.apple.browser";
    browser->isApple = true;
    for (int i = 0; i < 30; ++i) {
        // For example, Tool 3 has a 4 MB bundle, 1.5 MB of data and was used 30 days ago; Tool 0
        // has no data.
        add("Tool " + std::to_string(i), 1'000'000 * (i + 1), 500'000 * i, i * 10.0);
    }
    // This desktop's own: a Flatpak application with its data in ~/.var/app, a snap and an
    // AppImage, none with a last-used date.
    const std::string id = "org.example.PhotoEditorWithAVeryLongApplicationIdentifier";
    InstalledApp flatpak{.path = "/var/lib/flatpak/app/" + id + "/x86_64/stable/active",
                         .name = "Photo Editor",
                         .bundleID = id,
                         .version = "2.10.36",
                         .appSize = 1'400'000'000,
                         .packaging = AppPackaging::Flatpak,
                         .installation = "--system"};
    // Cache, settings and data folders under ~/.var/app/<id>, as the related items of the Flatpak.
    for (const auto& [folder, label, size] : {std::tuple{"cache", "Cache", 700'000'000},
                                              {"config", "Settings", 40'000},
                                              {"data", "App Data", 90'000'000}}) {
        flatpak.related.push_back(
            {.path = f.home(".var/app/" + id + "/" + folder), .label = label, .size = size});
    }
    apps.push_back(std::move(flatpak));
    apps.push_back(InstalledApp{
        .path = "/snap/chat/42",
        .name = "Chat",
        .bundleID = "chat",
        .version = "1.4",
        .appSize = 300'000'000,
        .related = {{.path = f.home("snap/chat"), .label = "App Data", .size = 60'000'000}},
        .packaging = AppPackaging::Snap});
    // The AppImage has no id or version, which tests the display of those empty fields.
    apps.push_back(InstalledApp{.path = f.home("Applications/Krita-5.2.2-x86_64.AppImage"),
                                .name = "Krita",
                                .appSize = 280'000'000,
                                .packaging = AppPackaging::AppImage});
    return apps;
}

// Forty leftovers, sizes falling as 900,000,000 / (i + 1), e.g. 450 MB for i = 1.
std::vector<Leftover> someLeftovers(const CleanupPagesFixture& f) {
    std::vector<Leftover> leftovers;
    const char* locations[] = {"Application Support", "Caches", "Preferences", "Containers",
                               "Saved Application State"};
    for (int i = 0; i < 40; ++i) {
        // Only the first leftover has the identifier too long to fit.
        const std::string identifier =
            i == 0 ? "com.example.an-application-with-a-very-long-identifier-that-goes-on-"
                     "and-on-until-it-cannot-fit.helper"
                   : "com.example.removed" + std::to_string(i);
        // The location cycles through the five folders in turn.
        const std::string location = locations[i % 5];
        // Indices 1, 5, 9 and so on live under ~/.var/app; those with i % 8 == 1 (1, 9, 17…) are
        // labelled Flatpak, the rest Snap.
        if (i % 4 == 1) {
            const std::string id = "org.example.Removed" + std::to_string(i);
            leftovers.push_back({.path = f.home(".var/app/" + id),
                                 .identifier = id,
                                 .location = i % 8 == 1 ? "Flatpak App Data" : "Snap App Data",
                                 .size = 900'000'000 / (i + 1),
                                 .modified = now - i * 86'400.0});
            continue;
        }
        leftovers.push_back(
            {.path = f.home("Library/" + location + "/" + identifier),
             .identifier = identifier,
             .location = location,
             .size = 900'000'000 / (i + 1),
             .modified = i % 7 == 3 ? std::nullopt : std::optional(now - i * 86'400.0 * 9)});
    }
    return leftovers;
}

// Projects with dependencies, environments and builds, one of them deep with long names.
std::shared_ptr<ScanResult> projects(const CleanupPagesFixture& f) {
    // Fifteen projects under Code, each 20 days older than the one before, with one artefact
    // folder each.
    test::TreeBuilder builder(f.locations().home);
    FileNode* code = builder.folder(builder.root(), "Code");
    const char* artefacts[] = {"node_modules", ".venv", "Pods", ".next", "__pycache__"};
    for (int i = 0; i < 15; ++i) {
        FileNode* project = builder.folder(code, "project-" + std::to_string(i),
                                           {.modified = now - i * 86'400.0 * 20});
        FileNode* artefact = builder.folder(project, artefacts[i % 5]);
        // For example, project 14 holds 30,000,000 + 14 × 70,000,000 = 1,010,000,000 bytes.
        builder.file(artefact, "data.bin", 30'000'000 + std::int64_t{i} * 70'000'000);
    }
    // The long-named client project nests one level deeper, with a 4 GB node_modules bundle.
    FileNode* deep = builder.folder(
        builder.folder(code, "a client project with a very long name that keeps going"),
        "its front end written again for the third time with another framework");
    builder.file(builder.folder(deep, "node_modules"), "bundle.js", 4'000'000'000);
    return std::make_shared<ScanResult>(builder.finish());
}

} // namespace

// The applications, leftovers and developer pages in the main window at its least and at a
// large size: loading, lists with long names, a selection with its inspector, empty lists.
class CleanupPagesGalleryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Fails the test on any warning except those starting "This plugin does not support".
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    void apps_data() { sizes(); }
    void apps() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        {
            CleanupPagesFixture nothing;
            RootView* root = show(nothing, "apps", size, dark);
            QTRY_VERIFY(!nothing.state().appsLoading());
            picture(*root, "apps-empty-" + tag);
        }
        CleanupPagesFixture f;
        // Running ids: com.example.0 is the first app added (the studio), and the other is the
        // Flatpak.
        f.shell.fixture.workspace.setRunning(
            {"com.example.0", "org.example.PhotoEditorWithAVeryLongApplicationIdentifier"});
        f.answerApps(someApps(f));
        // Holding the answer before show lets the page be pictured while it loads; release lets it
        // through.
        f.hold();
        RootView* root = show(f, "apps", size, dark);
        picture(*root, "apps-loading-" + tag);
        f.release();
        QTRY_VERIFY(!f.state().apps().empty());
        picture(*root, "apps-" + tag);
        auto* view = root->findChild<AppsView*>();
        // Selection goes by bundle path and opens the inspector for the long-named studio.
        view->setSelection("/Applications/" + longName + ".app");
        picture(*root, "apps-inspector-" + tag);
        // A query that matches nothing, with Apple apps kept, then a selection of the Apple
        // browser under that filter.
        view->setFilter({.query = QStringLiteral("nothing"), .hideApple = false});
        view->setSelection("/Applications/Browser.app");
        picture(*root, "apps-inspector-apple-filtered-" + tag);
        view->setFilter({});
        // After clearing the filter, the first app and then the Flatpak are selected, so the last
        // picture inspects the Flatpak.
        view->setSelection(f.state().apps().front().path);
        for (const InstalledApp& app : f.state().apps()) {
            if (app.packaging == AppPackaging::Flatpak) {
                view->setSelection(app.path);
            }
        }
        picture(*root, "apps-inspector-flatpak-" + tag);
    }

    void leftovers_data() { sizes(); }
    void leftovers() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        CleanupPagesFixture f;
        // Held, so the first picture shows the search running; released with no answer, the list
        // ends empty.
        f.hold();
        RootView* root = show(f, "leftovers", size, dark);
        picture(*root, "leftovers-searching-" + tag);
        f.release();
        QTRY_VERIFY(!f.state().leftoversLoading());
        picture(*root, "leftovers-empty-" + tag);
        // The answer is set, then loading runs again to pick it up.
        f.answerLeftovers(someLeftovers(f));
        f.state().loadLeftovers();
        QTRY_VERIFY(!f.state().leftovers().empty());
        auto* table = root->findChild<QTableView*>(QStringLiteral("leftoversTable"));
        // Selects whole rows 0, 2 and 3, so the picture shows a multiple selection.
        for (const int row : {0, 2, 3}) {
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        }
        picture(*root, "leftovers-" + tag);
    }

    void developer_data() { sizes(); }
    void developer() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        CleanupPagesFixture f;
        f.junk.answer({test::ChosenJunk::finding(f.locations(), "gradle-cache", 12, 0),
                       test::ChosenJunk::finding(f.locations(), "npm-cache", 1, 2'000'000'000)});
        // Held, so the first picture is taken before any finding arrives.
        f.junk.hold();
        RootView* root = show(f, "developer", size, dark);
        picture(*root, "developer-empty-" + tag);
        f.junk.release();
        QTRY_VERIFY(!f.state().junk().empty());
        // Findings are shown before any scan exists.
        picture(*root, "developer-no-scan-" + tag);
        // Setting the projects scan fills the developer table.
        test::AppStateAccess(f.state()).setScan(projects(f), ScanTarget::home());
        auto* table = root->findChild<QTableView*>(QStringLiteral("developerTable"));
        // Selects the whole of row 1.
        table->selectionModel()->select(table->model()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        picture(*root, "developer-" + tag);
    }

    // The history with a line for a save that failed and one for an item that did not come
    // back, long names among the entries.
    void history_data() { sizes(); }
    void history() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        CleanupPagesFixture f;
        bool refuse = false;
        f.shell.services.writeHistory = [&refuse](std::string_view path, std::string_view bytes) {
            // While refuse is set, every history save fails as a full disk (ENOSPC); otherwise the
            // file is written atomically.
            return refuse ? Result<void>(FileError{.code = ENOSPC,
                                                   .operation = FileOperation::Write,
                                                   .path = std::string(path)})
                          : writeFileAtomically(path, bytes);
        };
        RootView* root = show(f, "history", size, dark);
        std::vector<DeletionRequest> requests;
        for (const std::string& name : std::vector<std::string>{
                 "report.pdf", "taken.txt", longName + " session notes.txt", "old.zip"}) {
            requests.push_back({.path = f.shell.fixture.tree.file("Users/a/Documents/" + name, "x"),
                                .removal = name == "old.zip" ? Removal::Permanent : Removal::Trash,
                                .confirmedRisk = Risk::Review});
        }
        // Set after show, so the history is saved during the deletion and that save fails.
        refuse = true;
        bool ended = false;
        test::AppStateAccess(f.state()).runDeletion(
            requests, true, [&ended](const DeletionReport&) { ended = true; });
        QTRY_VERIFY(ended);
        // Recreates taken.txt at its old path, so its restore cannot put the item back.
        f.shell.fixture.tree.file("Users/a/Documents/taken.txt", "new");
        auto* view = root->findChild<HistoryView*>();
        view->hide();
        view->show();
        // Finds the row for taken.txt by the end of its original path and asks to restore it.
        for (int row = 0; row < view->model().rowCount(); ++row) {
            if (view->model().rowAt(row).originalPath.ends_with("taken.txt")) {
                view->restoreRow(row);
            }
        }
        picture(*root, "history-" + tag);
    }

private:
    // Four rows: minimum and large sizes, each light and dark.
    static void sizes() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("minimum") << QSize(1040, 680) << false;
        QTest::newRow("large") << QSize(1600, 1000) << false;
        QTest::newRow("minimum-dark") << QSize(1040, 680) << true;
        QTest::newRow("large-dark") << QSize(1600, 1000) << true;
    }

    static void picture(QWidget& widget, const QString& name) {
        test::finishAnimations(widget);
        test::savePictureWithNothingCut(widget, name);
    }

    static RootView* show(CleanupPagesFixture& f, const char* section, const QSize& size,
                          bool dark) {
        f.shell.fixture.settings.setText(SettingsKeys::initialSection, section);
        // makeState must precede the RootView, which is built from the shell's state.
        f.shell.makeState();
        auto* view = new RootView(*f.shell.state);
        if (dark) {
            // The dark palette is set before the view is shown.
            view->setPalette(test::darkPalette());
        }
        RootView* root = f.shell.show(view, size);
        // The result is ignored; the wait only lets the window appear before any picture.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(f.shell.window.get());
        return root;
    }
};

DORVALE_QT_TEST(CleanupPagesGalleryTest)

} // namespace dorvale

#include "CleanupPagesGalleryTest.moc"
