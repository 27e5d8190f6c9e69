/*
 * Pictures the deletion confirmation sheet for several plans, every settings pane, and the about
 * dialog, failing when any widget is drawn cut. The sheet and panes are taken at their least size
 * and a larger one. The plan builders turn paths and sizes into PlanItems through planItem, which
 * starts from the fixture's safety verdict for each path. deletionSheet picks a plan by its data
 * row, hands it to the state, opens the sheet over a plain window, and resizes it for each grab.
 * The loading row instead holds the planner on a Gate until the end of the test.
 */
#include "app/SettingsKeys.hpp"
#include "gallery/Gallery.hpp"
#include "platform/Paths.hpp"
#include "shell/AboutDialog.hpp"
#include "shell/settings/SettingsWindow.hpp"
#include "shell/sheets/DeletionConfirmationSheet.hpp"
#include "shell/sheets/DeletionPlanModel.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/Gate.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/AcknowledgeBox.hpp"

#include <QCheckBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <string>
#include <vector>

namespace dorvale {

namespace {

using test::ShellFixture;

const std::string longFolder =
    "/Library/Developer/Xcode/DerivedData/AnExtremelyLongProjectName-abcdefghijklmnopqrstuvwxyz/"
    "Build/Intermediates.noindex/ArchiveIntermediates/Target/IntermediateBuildFilesPath";
const std::string longName =
    "Holiday recordings from the summer in the mountains, edited and exported again.mov";

// Builds one plan entry, taking its name from the path's last component and its verdict from the
// fixture's safety checker for that path. A given risk replaces only the verdict's risk and keeps
// its other fields. Removal defaults to the Trash.
PlanItem planItem(const ShellFixture& f, const std::string& path, std::int64_t size,
                  std::optional<Risk> risk = std::nullopt, Removal removal = Removal::Trash) {
    SafetyVerdict verdict = f.fixture.safety.verdict(path);
    if (risk) {
        verdict.risk = *risk;
    }
    return PlanItem{PlanCandidate{.path = path,
                                  .name = std::string(lastComponent(path)),
                                  .size = size,
                                  .removal = removal},
                    verdict};
}

// Caches and build folders deleted outright beside downloads that go to the Trash, and a
// duplicate copy that names the copy kept.
std::vector<PlanItem> removalsPlan(const ShellFixture& f) {
    const std::string home = f.fixture.locations.home;
    std::vector<PlanItem> items;
    // Each of six rounds adds a permanently removed cache and a download sent to the Trash, with
    // sizes growing by round: round index 2 gives three times the round-0 size.
    for (int index = 0; index < 6; ++index) {
        const std::string suffix = std::to_string(index);
        items.push_back(planItem(f, home + "/.cache/tool-" + suffix, 734'003'200LL * (index + 1),
                                 Risk::Safe, Removal::Permanent));
        items.push_back(planItem(f, home + "/Downloads/installer-" + suffix + ".zip",
                                 12'345'678LL * (index + 1), Risk::Safe));
    }
    PlanItem copy = planItem(f, home + "/Downloads/" + longName, 2'147'483'648, Risk::Safe);
    // The kept copy has the same long name under Movies, so the sheet draws a long path both for
    // the copy removed and for the copy kept.
    copy.keptCopies = {KeptCopy{.path = home + "/Movies/Holidays/" + longName}};
    items.push_back(std::move(copy));
    // A large node_modules under the long developer path is marked Review with permanent removal,
    // so the plan has a review group beside the others.
    items.push_back(planItem(f, home + longFolder + "/node_modules", 48'000'000'000, Risk::Review,
                             Removal::Permanent));
    return items;
}

// An application that its installer removes, with its data, which goes to the Trash.
std::vector<PlanItem> uninstallPlan(const ShellFixture& f) {
    const std::string home = f.fixture.locations.home;
    // The application entry gets a display name, a reason and an installer removal. This gives the
    // sheet an item whose removal goes through Flatpak's uninstall command.
    PlanItem app = planItem(f, "/var/lib/flatpak/app/org.example.PhotoEditorWithALongName/active",
                            1'234'567'890, Risk::Review);
    app.name = "Photo Editor with a Long Name";
    app.verdict.reason = "Application. Its installer removes it with everything it installed.";
    app.installer = InstallerRemoval{"Flatpak", {"/usr/bin/flatpak", "uninstall"}};
    return {
        app,
        planItem(f, home + "/.var/app/org.example.PhotoEditorWithALongName", 734'003'200,
                 Risk::Review),
        planItem(f, home + "/.local/share/applications/photo-editor.desktop", 4'096, Risk::Safe)};
}

// Safe caches, review items with long names and paths, and protected folders; many of each.
std::vector<PlanItem> mixedPlan(const ShellFixture& f) {
    const std::string home = f.fixture.locations.home;
    std::vector<PlanItem> items{
        planItem(f, home + "/Downloads" + longFolder + "/" + longName, 7'340'032'000, Risk::Safe)};
    // These 40 downloads, and the 30 drafts and two home folders below, take their risk from the
    // fixture's verdict rather than a given one.
    for (int index = 0; index < 40; ++index) {
        items.push_back(planItem(f, home + "/Downloads/installer-" + std::to_string(index) + ".zip",
                                 1'234'567LL * (index + 1)));
    }
    items.push_back(planItem(f, home + longFolder + "/" + longName, 48'000'000'000, Risk::Review));
    for (int index = 0; index < 30; ++index) {
        items.push_back(planItem(f, home + "/Projects/draft-" + std::to_string(index) + ".txt",
                                 4'096LL * (index + 1)));
    }
    items.push_back(planItem(f, home + "/Documents", 9'876'543'210));
    items.push_back(planItem(f, home + "/Desktop", 123'456'789));
    return items;
}

// Thousands of downloads and drafts, with a few protected folders.
std::vector<PlanItem> largePlan(const ShellFixture& f) {
    const std::string home = f.fixture.locations.home;
    std::vector<PlanItem> items;
    // Each of 3'000 rounds adds one download and one draft, giving 6'001 items with Documents.
    // index / 1'000 spreads the downloads over batch-0 to batch-2.
    for (int index = 0; index < 3'000; ++index) {
        items.push_back(planItem(f,
                                 home + "/Downloads/batch-" + std::to_string(index / 1'000) +
                                     "/file-" + std::to_string(index) + ".dat",
                                 40'960 + index));
        items.push_back(planItem(f, home + "/Projects/draft-" + std::to_string(index) + ".txt",
                                 4'096LL * (index + 1)));
    }
    items.push_back(planItem(f, home + "/Documents", 9'876'543'210));
    return items;
}

std::vector<PlanItem> protectedPlan(const ShellFixture& f) {
    // Only Documents and Pictures, both left to the fixture's verdict.
    return {planItem(f, f.fixture.locations.home + "/Documents", 9'876'543'210),
            planItem(f, f.fixture.locations.home + "/Pictures", 1'000)};
}

// Each picture is drawn with nothing cut, at the least size too.
void picture(QWidget& widget, const QString& name) {
    test::savePicture(widget, name);
    // Failing here names every cut widget in the message, joined by semicolons.
    QCOMPARE(test::clippedWidgets(widget).join(QStringLiteral("; ")), QString());
}

// Sizes each picture is taken at: the widget's least size, and a large one.
std::vector<std::pair<QString, QSize>> sizes(const QWidget& widget, QSize large) {
    // The least size takes the larger value in each dimension of the minimum size hint and any set
    // minimum size. A hint of 600×400 with a minimum of 700×0 gives 700×400.
    return {{QStringLiteral("minimum"), widget.minimumSizeHint().expandedTo(widget.minimumSize())},
            {QStringLiteral("large"), large}};
}

} // namespace

// Renders the confirmation sheet and every settings pane at their least and a large size.
// Offscreen rendering may warn only that it cannot hand size limits to the window system.
// With DORVALE_GALLERY_DIR set, the pictures are written there to be looked at.
class SheetsGalleryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    void deletionSheet_data() {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("permanent");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<bool>("dark");
        // Each row gives the plan, the permanent-delete setting, whether the review box is ticked,
        // and the palette. The row tag becomes part of each picture's name.
        QTest::newRow("mixed") << "mixed" << false << false << false;
        QTest::newRow("mixed-acknowledged-permanent") << "mixed" << true << true << false;
        QTest::newRow("mixed-permanent-dark") << "mixed" << true << false << true;
        QTest::newRow("protected") << "protected" << false << false << false;
        QTest::newRow("removals-mixed") << "removals" << false << false << false;
        QTest::newRow("removals-mixed-dark") << "removals" << false << false << true;
        QTest::newRow("uninstall") << "uninstall" << false << false << false;
        QTest::newRow("uninstall-acknowledged-dark") << "uninstall" << false << true << true;
        QTest::newRow("loading") << "loading" << false << false << false;
        QTest::newRow("loading-dark") << "loading" << false << false << true;
        QTest::newRow("large") << "large" << false << false << false;
        QTest::newRow("large-acknowledged-dark") << "large" << false << true << true;
    }

    void deletionSheet() {
        QFETCH(QString, plan);
        QFETCH(bool, permanent);
        QFETCH(bool, acknowledged);
        QFETCH(bool, dark);
        ShellFixture f;
        f.fixture.settings.setBool(SettingsKeys::permanentDelete, permanent);
        f.makeState();
        // Every plan except uninstall gets the same long title, so the header is pictured at full
        // length for each of them.
        const QString title =
            plan == "uninstall"
                ? QStringLiteral("Uninstall Photo Editor with a Long Name")
                : QStringLiteral(
                      "Delete 74 Items from Downloads, Projects and the Developer Folders");
        // A loading plan stays so while its candidates are held back.
        test::Gate held;
        if (plan == "loading") {
            // The planner waits at the gate's pass until held.open() at the end of the test, so
            // the plan stays loading while it is pictured.
            f.state->planDeletion(title, [pass = held.pass()] {
                pass();
                return std::vector<PlanCandidate>{};
            });
        } else {
            test::AppStateAccess(*f.state).requestDeletion(
                title, plan == "mixed"       ? mixedPlan(f)
                       : plan == "large"     ? largePlan(f)
                       : plan == "removals"  ? removalsPlan(f)
                       : plan == "uninstall" ? uninstallPlan(f)
                                             : protectedPlan(f));
        }
        // A plain 1200×900 window is shown first so the sheet has a parent window to open over.
        f.show(new QWidget, {1200, 900});
        auto* sheet = new DeletionConfirmationSheet(*f.state, *f.state->plan(), f.window.get());
        if (dark) {
            sheet->setPalette(test::darkPalette());
        }
        sheet->open();
        if (acknowledged) {
            sheet->findChild<AcknowledgeBox*>(QStringLiteral("reviewAcknowledgement"))
                ->box()
                ->click();
            // Shows the review group, where the acknowledged rows are no longer dimmed.
            auto* list = sheet->findChild<QTreeView*>(QStringLiteral("planList"));
            // The row at the count of Safe items plus one is scrolled to the top. If the model
            // counts 13 Safe items, that is row 14.
            list->scrollTo(list->model()->index(sheet->model()->count(Risk::Safe) + 1, 0),
                           QAbstractItemView::PositionAtTop);
        }
        // The sheet is resized before each grab, first to its least size and then to 1000×820.
        for (const auto& [tag, size] : sizes(*sheet, {1000, 820})) {
            sheet->resize(size);
            picture(*sheet, QStringLiteral("sheet-%1-%2").arg(QTest::currentDataTag(), tag));
        }
        // Opening the gate lets a held planner return, so nothing stays waiting when the fixture
        // is destroyed.
        held.open();
    }

    void settingsPanes() {
        ShellFixture f;
        // Settings are filled before makeState so the panes are drawn from them. They give no full
        // disk access, a last auto clean 7'200 before the fixture clock's now with its byte count,
        // and three excluded paths, one very long.
        f.fixture.fullDiskAccess = false;
        f.fixture.settings.setDate(SettingsKeys::lastAutoClean, f.fixture.clock.now() - 7'200);
        f.fixture.settings.setInteger(SettingsKeys::lastAutoCleanBytes, 734'003'200);
        f.fixture.settings.setText(SettingsKeys::excludedPaths,
                                   "/srv/cache\n" + f.fixture.locations.home + longFolder +
                                       "\n/Volumes/Backup");
        f.makeState();
        SettingsWindow window(*f.state);
        window.present();
        // Each tab is made current in turn and pictured at both sizes under its lower-cased tab
        // text; a tab titled "General" gives settings-general-minimum.
        for (int pane = 0; pane < window.tabs()->count(); ++pane) {
            window.tabs()->setCurrentIndex(pane);
            const QString name = window.tabs()->tabText(pane).toLower();
            for (const auto& [tag, size] : sizes(window, {900, 700})) {
                window.resize(size);
                picture(window, QStringLiteral("settings-%1-%2").arg(name, tag));
            }
        }
    }

    // The dialog keeps one size, as wide as its longest line.
    void about() {
        // A 1040×680 window is shown as the dialog's parent, and the dialog is pictured at the
        // size it takes itself, without being resized.
        QWidget window;
        window.resize(1040, 680);
        window.show();
        auto* about = new AboutDialog(&window);
        about->show();
        picture(*about, QStringLiteral("about"));
        // The dialog is a child of window, so it is deleted when window leaves scope.
        about->close();
    }
};

DORVALE_QT_TEST(SheetsGalleryTest)

} // namespace dorvale

#include "SheetsGalleryTest.moc"
