/*
 * Checks that, with this desktop's wording installed, no text shown or announced on the main
 * window, the settings window or the tray panel contains a word from another desktop. ShownTexts
 * walks a widget tree and reads titles, tooltips, accessible texts, label, button and placeholder
 * texts, action texts, and the header and cells of any item view's model. It records each text
 * that matches its word list. Each test builds a ShellFixture state, shows the screens and
 * switches sections so each one builds. It then collects every text into one ShownTexts and fails
 * with all matches joined line by line, saving pictures along the way.
 */
#include "app/AppSection.hpp"
#include "app/AppState.hpp"
#include "app/WordingTranslator.hpp"
#include "cleanup/SystemDataView.hpp"
#include "gallery/Gallery.hpp"
#include "shell/RootView.hpp"
#include "shell/settings/SettingsWindow.hpp"
#include "shell/tray/MenuBarPanel.hpp"
#include "support/AppPackageFixtures.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace dorvale {

namespace {

using test::ShellFixture;

// Words that belong to another desktop and must not reach the user on this one.
const QStringList foreignWords = {
    QStringLiteral("Mac"),      QStringLiteral("macOS"),     QStringLiteral("Finder"),
    QStringLiteral("APFS"),     QStringLiteral("iCloud"),    QStringLiteral("Time Machine"),
    QStringLiteral("menu bar"), QStringLiteral("Spotlight"), QStringLiteral("~/Library"),
    QStringLiteral("Xcode"),    QStringLiteral(".dmg"),      QStringLiteral("launch agent"),
};

// Every text a widget shows or announces, with where it was found.
class ShownTexts {
public:
    // Defaults to the desktop word list; a test can pass a longer one.
    explicit ShownTexts(QStringList words = foreignWords)
        : m_words(std::move(words)) {}

    void collect(const QWidget& root) {
        // Only the root's window title is read; descendants go through collectWidget, which reads
        // no titles.
        add(root.windowTitle(), root);
        for (const QWidget* widget : root.findChildren<QWidget*>()) {
            collectWidget(*widget);
        }
        collectWidget(root);
    }

    /// The texts holding a foreign word, each with the widget it was found on.
    [[nodiscard]] QStringList foreign() const { return m_foreign; }

private:
    void collectWidget(const QWidget& widget) {
        add(widget.toolTip(), widget);
        add(widget.accessibleName(), widget);
        add(widget.accessibleDescription(), widget);
        // Each cast picks up the text only that kind of widget shows; a widget matching none still
        // gives its tooltip and accessible texts.
        if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
            add(label->text(), widget);
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
            add(button->text(), widget);
        }
        if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
            add(field->placeholderText(), widget);
        }
        for (const QAction* action : widget.actions()) {
            add(action->text(), widget);
            add(action->toolTip(), widget);
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
            if (view->model() != nullptr) {
                collectRows(*view->model(), QModelIndex(), widget);
            }
        }
    }

    void collectRows(const QAbstractItemModel& model, const QModelIndex& parent,
                     const QWidget& widget) {
        // Header texts don't depend on the parent, so every nested level reads them again and a
        // foreign header word is reported once per level.
        for (int column = 0; column < model.columnCount(parent); ++column) {
            add(model.headerData(column, Qt::Horizontal).toString(), widget);
        }
        // At most 200 rows are read per level, which bounds the walk through large models; later
        // rows go unchecked.
        const int rows = std::min(model.rowCount(parent), 200);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < model.columnCount(parent); ++column) {
                const QModelIndex index = model.index(row, column, parent);
                for (const int role :
                     {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)}) {
                    add(index.data(role).toString(), widget);
                }
                // Recursing from column 0 walks a tree model's child rows level by level.
                if (column == 0) {
                    collectRows(model, index, widget);
                }
            }
        }
    }

    void add(const QString& text, const QWidget& widget) {
        for (const QString& word : m_words) {
            // A case-sensitive substring test, so "Mac" also matches inside longer words such as
            // "Machine".
            if (text.contains(word)) {
                // Records the whole text followed by the widget's class and object name in
                // parentheses.
                m_foreign << QStringLiteral("%1 (%2 %3)")
                                 .arg(text, QString::fromLatin1(widget.metaObject()->className()),
                                      widget.objectName());
                // One report per text, however many listed words it holds.
                return;
            }
        }
    }

    QStringList m_words;
    QStringList m_foreign;
};

// What the applications, leftovers and System Data may not name either: the other platform's
// bundles and Library, and its developer tools.
const QStringList applicationWords =
    foreignWords + QStringList{QStringLiteral("bundle"),    QStringLiteral("~/Library"),
                               QStringLiteral("Xcode"),     QStringLiteral("iOS"),
                               QStringLiteral("Simulator"), QStringLiteral("Apple")};

// Lays out a home with a Flatpak application and its per-user cache and config, a snap, an
// AppImage, data under .var/app for an id with no installation, and the system places. The test
// below expects three applications and one leftover from this tree.
void writePackagesAndSystemPlaces(test::FixtureTree& tree) {
    test::deployFlatpak(tree, {.installation = "var/lib/flatpak",
                               .id = "org.example.PhotoEditor",
                               .entry = {"Name=Photo Editor"},
                               .version = "2.10.36",
                               .bytes = 4'096'000});
    // These files sit under the installed Flatpak's id, so they count with it rather than as a
    // leftover.
    tree.allocatedFile("Users/a/.var/app/org.example.PhotoEditor/cache/thumbnails", 819'200);
    tree.allocatedFile("Users/a/.var/app/org.example.PhotoEditor/config/settings.ini", 4'096);
    test::mountSnap(tree, "chat", "1.4", "Chat");
    test::appImage(tree, "Users/a/Applications/Krita-5.2.2-x86_64.AppImage");
    // No application with this id is installed, which makes it the single leftover.
    tree.allocatedFile("Users/a/.var/app/org.example.Removed/data/library.db", 409'600);
    test::writeSystemPlaces(tree);
}

} // namespace

// With this desktop's wording installed, as the program's own start installs it, no screen
// shows or announces a word of another desktop. Pictures of every section are written when
// DORVALE_GALLERY_DIR is set.
class ScreenWordsTest : public QObject {
    Q_OBJECT

private slots:
    // Before anything builds a text, as at the program's start.
    void initTestCase() { m_wording = std::make_unique<WordingTranslator>(builtInWording()); }

    void everySectionWithAScan_data() {
        QTest::addColumn<bool>("wholeDisk");
        QTest::newRow("home") << false;
        QTest::newRow("disk") << true;
    }

    void everySectionWithAScan() {
        QFETCH(const bool, wholeDisk);
        ShellFixture f;
        f.makeState();
        RootView* root = f.show(new RootView(*f.state), {1280, 860});
        // The scan target differs between the rows, so sections are checked both after a home scan
        // and after a whole-disk scan.
        test::AppStateAccess(*f.state).setScan(f.homeScan(), wholeDisk ? ScanTarget::wholeDisk()
                                                                       : ScanTarget::home());
        ShownTexts texts;
        // Texts gather across all sections into one list, so a failure names every offending text
        // at once.
        for (const AppSection section : allAppSections) {
            f.state->setSection(section);
            // Lets the section switch build and lay out its widgets before they are read.
            QCoreApplication::processEvents();
            texts.collect(*root);
            test::savePicture(*root, QStringLiteral("words-%1-%2")
                                         .arg(QString::fromLatin1(rawValue(section).data()),
                                              QLatin1String(QTest::currentDataTag())));
        }
        QVERIFY2(texts.foreign().isEmpty(), qPrintable(texts.foreign().join(QLatin1Char('\n'))));
    }

    // The applications, their leftovers and System Data as the real inventories read a home
    // with a Flatpak application, a snap, an AppImage, a removed application's data and the
    // system's own places, at the least and a large size, light and dark.
    void applicationsLeftoversAndSystemData_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("minimum") << QSize(1040, 680) << false;
        QTest::newRow("large-dark") << QSize(1600, 1000) << true;
    }

    void applicationsLeftoversAndSystemData() {
        QFETCH(const QSize, size);
        QFETCH(const bool, dark);
        ShellFixture f;
        // The tree is written before the state exists, so the inventories find it.
        writePackagesAndSystemPlaces(f.fixture.tree);
        f.makeState();
        auto* root = new RootView(*f.state);
        if (dark) {
            root->setPalette(test::darkPalette());
        }
        f.show(root, size);
        ShownTexts texts(applicationWords);
        for (const AppSection section :
             {AppSection::Apps, AppSection::Leftovers, AppSection::SystemData}) {
            f.state->setSection(section);
            // Waits until both inventories finish, so their rows are on screen before the texts
            // are read.
            QTRY_VERIFY(!f.state->appsLoading() && !f.state->leftoversLoading());
            // The System Data view can be absent, and findChild then returns null; when it is
            // found, its own loading is awaited too.
            if (const auto* systemData = root->findChild<SystemDataView*>()) {
                QTRY_VERIFY(!systemData->isLoading());
            }
            QCoreApplication::processEvents();
            texts.collect(*root);
            test::savePicture(*root, QStringLiteral("words-%1-filled-%2")
                                         .arg(QString::fromLatin1(rawValue(section).data()),
                                              QLatin1String(QTest::currentDataTag())));
        }
        // Three applications (Flatpak, snap, AppImage) and one leftover show that the screens were
        // read with data in them, not empty.
        QCOMPARE(f.state->apps().size(), std::size_t{3});
        QCOMPARE(f.state->leftovers().size(), std::size_t{1});
        QVERIFY2(texts.foreign().isEmpty(), qPrintable(texts.foreign().join(QLatin1Char('\n'))));
    }

    void settingsAndTrayPanel() {
        ShellFixture f;
        f.makeState();
        // Settings and the tray panel are windows of their own outside RootView, so each is
        // collected separately into the same list.
        SettingsWindow settings(*f.state);
        settings.show();
        MenuBarPanel panel(*f.state);
        panel.show();
        QCoreApplication::processEvents();
        ShownTexts texts;
        texts.collect(settings);
        texts.collect(panel);
        test::savePicture(settings, QStringLiteral("words-settings"));
        test::savePicture(panel, QStringLiteral("words-tray-panel"));
        QVERIFY2(texts.foreign().isEmpty(), qPrintable(texts.foreign().join(QLatin1Char('\n'))));
    }

private:
    // Kept for the whole test case so the wording stays installed while every test builds its
    // texts.
    std::unique_ptr<WordingTranslator> m_wording;
};

DORVALE_QT_TEST(ScreenWordsTest)

} // namespace dorvale

#include "ScreenWordsTest.moc"
