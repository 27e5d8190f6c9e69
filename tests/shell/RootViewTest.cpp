/*
 * Tests RootView, the sidebar-and-page view that follows a shared AppState both ways. Clicks and
 * keys in the sidebar set the state's section, and setting the section from outside moves the
 * selection and swaps the page. The view also opens and closes its access-onboarding and deletion
 * sheets as the state's flags and plan change. The Window helper builds the view on the fixture's
 * state and shows it at 1040 × 680. CountingPages swaps in a factory that logs each page it
 * builds, and AppStateAccess sets state that has no public setter.
 */
#include "shell/RootView.hpp"

#include "app/RunInBackground.hpp"
#include "app/SettingsKeys.hpp"
#include "common/ScanPrompt.hpp"
#include "shell/Sidebar.hpp"
#include "shell/StateSheet.hpp"
#include "shell/sheets/AccessOnboardingView.hpp"
#include "shell/sheets/DeletionConfirmationSheet.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/app/SignalRecorder.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/SectionedList.hpp"

#include <QAccessible>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace dorvale {

namespace {

using test::ShellFixture;

// A window on the real pages, or on pages that record each build.
struct Window {
    // Reuses a state the fixture already holds, so a test can prepare that state (a plan, the
    // onboarding flag, a start section) before the view exists.
    explicit Window(ShellFixture& f)
        : state(f.state ? *f.state : f.makeState())
        , root(f.show(new RootView(state), {1040, 680})) {}
    // Always asks the fixture for a state, then hands the counting factory to the view in place of
    // the real pages.
    Window(ShellFixture& f, RootView::PageFactory pages)
        : state(f.makeState())
        , root(f.show(new RootView(state, std::move(pages)), {1040, 680})) {}

    // Clicks the middle of the section's row in the list's viewport, so the pick goes through the
    // same mouse handling a user's would, not through the state.
    void click(AppSection section) const {
        SectionedList* list = root->sidebar()->list();
        const QRect row = list->visualRect(root->sidebar()->row(section));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    }
    // Null when no sheet is open; the tests use a null here to mean the sheet has closed.
    [[nodiscard]] QDialog* onboarding() const { return root->onboardingSheet()->dialog(); }
    [[nodiscard]] QDialog* deletion() const { return root->deletionSheet()->dialog(); }

    AppState& state;
    RootView* root;
};

// Pages that are plain widgets named after their section, counting how often each is built.
struct CountingPages {
    // Logs each build in order, so a test can tell which pages were built, and how many times. The
    // page is named by the section's raw value, so Duplicates gives a page named "duplicates".
    RootView::PageFactory factory() {
        return [this](AppSection section, AppState&) {
            built.push_back(section);
            auto* page = new QWidget;
            page->setObjectName(QString::fromLatin1(rawValue(section).data()));
            return page;
        };
    }
    std::vector<AppSection> built;
};

// Keeps only the listed names, in the order and with the repeats they were emitted in. For
// example, emitted {x, a, y, b} filtered by {a, b} gives {a, b}, so a test can check the order of
// a few signals among many.
QList<QByteArray> only(const QList<QByteArray>& emitted, const QList<QByteArray>& names) {
    QList<QByteArray> kept;
    for (const QByteArray& name : emitted) {
        if (names.contains(name)) {
            kept.append(name);
        }
    }
    return kept;
}

// A plan with only its title set, which is all the sheet tests compare.
DeletionPlan plan(const QString& title) {
    return DeletionPlan{.title = title};
}

} // namespace

class RootViewTest : public QObject {
    Q_OBJECT

private slots:
    // Walks the rows from top to bottom and writes group headers in brackets. It expects four
    // groups, with History under Clean Up, and Quick Clean selected at the start.
    void theSidebarListsTheSectionsInTheirGroups() {
        ShellFixture f;
        Window w(f);
        SectionedList* list = w.root->sidebar()->list();
        QStringList shown;
        for (QModelIndex index = list->model()->index(0, 0); index.isValid();
             index = list->indexBelow(index)) {
            // A row is taken as a header when it cannot be selected.
            const bool header = !(index.flags() & Qt::ItemIsSelectable);
            shown << (header ? "[" + index.data().toString() + "]" : index.data().toString());
        }
        QCOMPARE(shown, QStringList({"[Simple]", "Quick Clean", "[Analyze]", "Overview", "Explorer",
                                     "By Type", "Large & Old", "System Data", "[Apps]",
                                     "Applications", "App Leftovers", "Login Items", "[Clean Up]",
                                     "Junk", "Developer", "Duplicates", "History"}));
        QCOMPARE(w.root->sidebar()->row(AppSection::Large).data(Sidebar::symbolRole),
                 QVariant(QStringLiteral("arrow.up.left.and.arrow.down.right")));
        QCOMPARE(list->selectionModel()->selectedIndexes(),
                 QModelIndexList{w.root->sidebar()->row(AppSection::SmartClean)});
    }

    // A screen reader meets the sections first, as they are shown; History keeps the room of
    // a group of its own above it without an empty row; and no control it can stop on is
    // nameless, the area around the pages included.
    void noRowOrStopIsNameless() {
        ShellFixture f;
        Window w(f);
        QStringList met;
        QStringList nameless;
        // Visits the accessibility tree depth first, noting each object's name in visit order. Any
        // tree row, or any visible control that can take focus, whose name is blank is logged
        // under its class name, or "row" when it has no object.
        std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* face) {
            const QAccessible::State state = face->state();
            const bool row = face->role() == QAccessible::TreeItem;
            if (face->object() != nullptr) {
                met << face->object()->objectName();
            }
            if ((row || (state.focusable && !state.invisible)) &&
                face->text(QAccessible::Name).trimmed().isEmpty()) {
                nameless << QString::fromLatin1(
                    face->object() != nullptr ? face->object()->metaObject()->className() : "row");
            }
            for (int child = 0; child < face->childCount(); ++child) {
                visit(face->child(child));
            }
        };
        visit(QAccessible::queryAccessibleInterface(w.root));
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
        // In visit order, the sidebar must come before the page area named "detail".
        QVERIFY(met.indexOf(QStringLiteral("sidebar")) < met.indexOf(QStringLiteral("detail")));

        SectionedList* list = w.root->sidebar()->list();
        const QRect duplicates = list->visualRect(w.root->sidebar()->row(AppSection::Duplicates));
        const QRect history = list->visualRect(w.root->sidebar()->row(AppSection::History));
        // History starts on the pixel below Duplicates, so no row lies between them, yet its row
        // is taller to keep the room of a group header.
        QCOMPARE(history.top(), duplicates.bottom() + 1);
        QVERIFY(history.height() > duplicates.height());
    }

    // The pages' scrolling areas, those of Quick Clean's pages too, follow the focus of the
    // controls in them and take none.
    void noPageStopsOnItsScrollingArea() {
        ShellFixture f;
        Window w(f);
        test::AppStateAccess access(w.state);
        access.setScan(f.homeScan(), ScanTarget::home());
        // A scroll area passes when it takes no focus or, if it does, has a name for the screen
        // reader.
        const auto noAreaIsAStop = [&w] {
            for (const QScrollArea* area : w.root->findChildren<QScrollArea*>()) {
                QVERIFY2(area->focusPolicy() == Qt::NoFocus || !area->accessibleName().isEmpty(),
                         qPrintable(area->objectName()));
            }
        };
        for (const AppSection section : allAppSections) {
            w.state.setSection(section);
            noAreaIsAStop();
        }
        w.state.setSection(AppSection::SmartClean);
        // Quick Clean swaps its page by phase, so each phase is set in turn and its scroll areas
        // are checked too.
        for (const SmartPhase phase :
             {SmartPhase::Scanning, SmartPhase::Review, SmartPhase::Cleaning, SmartPhase::Done}) {
            access.setSmartPhase(phase);
            noAreaIsAStop();
        }
    }

    void clickingARowShowsItsSectionAndTheSameRowChangesNothing() {
        ShellFixture f;
        CountingPages pages;
        Window w(f, pages.factory());
        // Only the start section's page is built up front; the other pages are built when first
        // shown.
        QCOMPARE(pages.built, std::vector{AppSection::SmartClean});
        QSignalSpy changed(&w.state, &AppState::sectionChanged);
        w.click(AppSection::Duplicates);
        QCOMPARE(w.state.section(), AppSection::Duplicates);
        QCOMPARE(w.root->page()->objectName(), QStringLiteral("duplicates"));
        QCOMPARE(changed.count(), 1);

        // Clicking the row already selected emits no change and builds nothing new.
        w.click(AppSection::Duplicates);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(pages.built, (std::vector{AppSection::SmartClean, AppSection::Duplicates}));

        // A click on a group's header selects nothing and keeps the section.
        SectionedList* list = w.root->sidebar()->list();
        // Row 2 of the model is a group header, so this click hits no section.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(2, 0)).center());
        QCOMPARE(w.state.section(), AppSection::Duplicates);
        QCOMPARE(list->selectionModel()->selectedIndexes(),
                 QModelIndexList{w.root->sidebar()->row(AppSection::Duplicates)});
    }

    void theArrowKeysMoveFromRowToRowOverTheHeaders() {
        ShellFixture f;
        Window w(f);
        SectionedList* list = w.root->sidebar()->list();
        list->setFocus();
        // From Quick Clean, Down passes the Analyze header and lands on Overview.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w.state.section(), AppSection::Overview);
        // Setting the section from the state moves the list's current row, so the next key starts
        // from Duplicates.
        w.state.setSection(AppSection::Duplicates);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w.state.section(), AppSection::History);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(w.state.section(), AppSection::Duplicates);
    }

    // Return on the Quick Clean pages starts and cleans as soon as the section is picked in
    // the sidebar, while the focus is still there.
    void returnWorksOnQuickCleanRightAfterASidebarPick() {
        ShellFixture f;
        // A 4,096-byte file in a cache folder under the home folder gives Quick Clean something to
        // remove; it must be gone at the end.
        const std::string cache = f.fixture.tree.allocatedFile("Users/a/.cache/blob.cache", 4'096);
        // With both floors cleared, the phases move on without waiting out a minimum time.
        f.services.delays.smartScanFloor = {};
        f.services.delays.smartCleanFloor = {};
        f.makeState().setSection(AppSection::Overview);
        Window w(f);
        // Key presses only reach the list once the window is active.
        w.root->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root->window()));
        SectionedList* list = w.root->sidebar()->list();
        list->setFocus();

        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(w.state.section(), AppSection::SmartClean);
        // Return moves the phase to Scanning at once; Review comes later, so it is polled.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(w.state.smartPhase(), SmartPhase::Scanning);
        QTRY_COMPARE(w.state.smartPhase(), SmartPhase::Review);

        // Leaving the section and coming back keeps the focus in the list, and there Enter as well
        // as Return starts the clean.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(w.state.section(), AppSection::SmartClean);
        QVERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Enter);
        QCOMPARE(w.state.smartPhase(), SmartPhase::Cleaning);
        QTRY_COMPARE(w.state.smartPhase(), SmartPhase::Done);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(cache)));
    }

    void everySectionCanBeReachedFromTheSidebar() {
        ShellFixture f;
        CountingPages pages;
        Window w(f, pages.factory());
        for (const AppSection section : allAppSections) {
            w.click(section);
            QCOMPARE(w.state.section(), section);
            QCOMPARE(w.root->page()->objectName(), QString::fromLatin1(rawValue(section).data()));
            QVERIFY(w.root->page()->isVisible());
        }
        // Each page is built exactly once, the first one included, even though it is clicked again
        // in the loop.
        QCOMPARE(pages.built.size(), allAppSections.size());
    }

    // The section set from elsewhere moves the selection; setting the shown one again keeps
    // its page.
    void settingTheSectionMovesTheSelection() {
        ShellFixture f;
        CountingPages pages;
        Window w(f, pages.factory());
        w.state.setSection(AppSection::Large);
        QCOMPARE(w.root->sidebar()->list()->selectionModel()->selectedIndexes(),
                 QModelIndexList{w.root->sidebar()->row(AppSection::Large)});
        // Setting the shown section again must hand back the same page widget, with no second
        // build.
        QWidget* page = w.root->page();
        w.state.setSection(AppSection::Large);
        QCOMPARE(w.root->page(), page);
        QCOMPARE(pages.built, (std::vector{AppSection::SmartClean, AppSection::Large}));
    }

    void theStartSectionComesFromTheSettings() {
        ShellFixture f;
        // The stored start section, "history", picks History's row and page, built here from the
        // real pages.
        f.fixture.settings.setText(SettingsKeys::initialSection, "history");
        Window w(f);
        QCOMPARE(w.root->sidebar()->list()->selectionModel()->selectedIndexes(),
                 QModelIndexList{w.root->sidebar()->row(AppSection::History)});
        QCOMPARE(w.root->page()->findChild<PageHeader*>()->title(), QStringLiteral("History"));
    }

    // Until their screens exist, the pages that need a scan show the prompt until a result.
    void aPageThatNeedsAScanShowsThePromptUntilAResult() {
        ShellFixture f;
        Window w(f);
        w.click(AppSection::Overview);
        auto* prompt = w.root->page()->findChild<ScanPrompt*>();
        QVERIFY(prompt != nullptr && prompt->isVisible());
        QCOMPARE(prompt->findChild<QLabel*>(QStringLiteral("promptTitle"))->text(),
                 QStringLiteral("What’s taking up your disk?"));
        test::AppStateAccess(w.state).setScan(f.homeScan(), ScanTarget::home());
        // The same prompt widget is still there but hidden once a scan result is set, and the page
        // header shows instead.
        QVERIFY(!prompt->isVisible());
        QCOMPARE(w.root->page()->findChild<PageHeader*>()->title(), QStringLiteral("Overview"));

        w.click(AppSection::Junk);
        // Junk has no prompt at all, since it does not wait for a scan.
        QVERIFY(w.root->page()->findChild<ScanPrompt*>() == nullptr);
    }

    void theOnboardingRaisedBeforeTheWindowOpensWithIt() {
        ShellFixture f;
        // With no full disk access and a disk scan on start, the state flags the onboarding before
        // the view exists.
        f.fixture.fullDiskAccess = false;
        f.fixture.settings.setText(SettingsKeys::autoScan, "disk");
        AppState& state = f.makeState();
        QVERIFY(state.showAccessOnboarding());
        // The view built on that same state opens the sheet by itself, window-modal and of the
        // onboarding view's type.
        Window w(f);
        QVERIFY(w.onboarding() != nullptr);
        QTRY_VERIFY(w.onboarding()->isVisible());
        QCOMPARE(w.onboarding()->windowModality(), Qt::WindowModal);
        QVERIFY(qobject_cast<AccessOnboardingView*>(w.onboarding()) != nullptr);
    }

    // The skip is stored first, then the sheet closes, then the scan of the target that was
    // refused starts, and goes ahead without access.
    void scanWithoutAccessStoresTheSkipClosesAndScans() {
        ShellFixture f;
        f.fixture.fullDiskAccess = false;
        Window w(f);
        // Scanning the home folder without access raises the sheet instead of scanning.
        w.state.startScan(ScanTarget::home());
        QTRY_VERIFY(w.onboarding() != nullptr && w.onboarding()->isVisible());
        QDialog* sheet = w.onboarding();
        // Recording starts after the sheet is open, so only the signals caused by the click are
        // checked.
        const test::SignalRecorder recorder(w.state);
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("scanWithoutAccessButton")),
                          Qt::LeftButton);
        QCOMPARE(only(recorder.emitted(), {"accessOnboardingSkippedChanged",
                                           "showAccessOnboardingChanged", "isScanningChanged"}),
                 QList<QByteArray>({"accessOnboardingSkippedChanged", "showAccessOnboardingChanged",
                                    "isScanningChanged"}));
        QVERIFY(w.state.accessOnboardingSkipped());
        QVERIFY(!w.state.showAccessOnboarding());
        QVERIFY(!sheet->isVisible());
        QVERIFY(w.onboarding() == nullptr);
        QVERIFY(w.state.isScanning());
        // The scan runs in the background, so its single call is polled for, then checked to be
        // the home folder that was refused.
        QTRY_COMPARE(f.fixture.scans.calls().size(), std::size_t{1});
        QCOMPARE(f.fixture.scans.calls()[0].rootPath, f.fixture.locations.home);
    }

    void returnOpensTheSettingsAndLeavesTheSheetOpen() {
        ShellFixture f;
        int settingsOpened = 0;
        f.services.openPrivacySettings = [&settingsOpened] {
            ++settingsOpened;
        };
        f.fixture.fullDiskAccess = false;
        Window w(f);
        w.state.startScan(ScanTarget::wholeDisk());
        QTRY_VERIFY(w.onboarding() != nullptr && w.onboarding()->isVisible());
        // Wherever the focus is, Return is the default button's.
        w.onboarding()
            ->findChild<QPushButton*>(QStringLiteral("scanWithoutAccessButton"))
            ->setFocus();
        // Return goes to the sheet's default button even with the focus on the other button: the
        // privacy settings open once, and the sheet stays up with no scan and no skip stored.
        QTest::keyClick(w.onboarding(), Qt::Key_Return);
        QCOMPARE(settingsOpened, 1);
        QVERIFY(!w.state.accessOnboardingSkipped());
        QVERIFY(!w.state.isScanning());
        QVERIFY(w.state.showAccessOnboarding());
        QVERIFY(w.onboarding()->isVisible());
    }

    void aFolderScanNeverOpensTheSheet() {
        ShellFixture f;
        f.fixture.fullDiskAccess = false;
        Window w(f);
        // A single folder needs no full disk access, so the scan starts at once and no sheet is
        // raised.
        w.state.startScan(ScanTarget::folder(f.fixture.tree.folder("Users/a/Music")));
        QVERIFY(w.state.isScanning());
        QVERIFY(!w.state.showAccessOnboarding());
        QVERIFY(w.onboarding() == nullptr);
    }

    void comingBackWithAccessClosesTheSheetAndScans() {
        ShellFixture f;
        f.fixture.fullDiskAccess = false;
        Window w(f);
        w.state.startScan(ScanTarget::home());
        QTRY_VERIFY(w.onboarding() != nullptr);

        // Still no access: only the flag is refreshed, the sheet stays.
        w.root->applicationBecameActive();
        QVERIFY(!w.state.hasFullDiskAccess());
        QVERIFY(w.onboarding() != nullptr);
        QVERIFY(!w.state.isScanning());

        f.fixture.fullDiskAccess = true;
        // With access now granted, the sheet closes and the home scan that was refused starts.
        w.root->applicationBecameActive();
        QVERIFY(w.state.hasFullDiskAccess());
        QVERIFY(w.onboarding() == nullptr);
        QVERIFY(!w.state.showAccessOnboarding());
        QVERIFY(w.state.isScanning());
        QCOMPARE(w.state.scanTarget(), ScanTarget::home());
    }

    void comingBackWithoutTheSheetOnlyRefreshesAccess() {
        ShellFixture f;
        f.fixture.fullDiskAccess = false;
        Window w(f);
        f.fixture.fullDiskAccess = true;
        QSignalSpy refreshed(&w.state, &AppState::hasFullDiskAccessChanged);
        // With no sheet open, coming back only refreshes the access flag, emitting once, and
        // starts no scan.
        w.root->applicationBecameActive();
        QCOMPARE(refreshed.count(), 1);
        QVERIFY(w.state.hasFullDiskAccess());
        QVERIFY(!w.state.isScanning());
    }

    void closingTheOnboardingClearsItsFlag() {
        ShellFixture f;
        f.fixture.fullDiskAccess = false;
        Window w(f);
        w.state.startScan(ScanTarget::home());
        QTRY_VERIFY(w.onboarding() != nullptr);
        // Escape closes the sheet and clears its flag, but stores no skip and starts no scan.
        QTest::keyClick(w.onboarding(), Qt::Key_Escape);
        QVERIFY(!w.state.showAccessOnboarding());
        QVERIFY(!w.state.isScanning());
        QVERIFY(!w.state.accessOnboardingSkipped());
    }

    void thePlanSheetFollowsThePlan() {
        ShellFixture f;
        AppState& state = f.makeState();
        // The plan is set before the view exists, and the view opens its sheet on it.
        test::AppStateAccess(state).setPlan(plan(QStringLiteral("Delete 3 items")));
        Window w(f);
        QTRY_VERIFY(w.deletion() != nullptr && w.deletion()->isVisible());
        QDialog* first = w.deletion();
        QCOMPARE(first->windowModality(), Qt::WindowModal);
        QCOMPARE(first->windowTitle(), QStringLiteral("Delete 3 items"));

        // The same plan set again keeps its sheet; a new plan replaces it.
        test::AppStateAccess(state).setPlan(state.plan());
        QCOMPARE(w.deletion(), first);
        test::AppStateAccess(state).setPlan(plan(QStringLiteral("Delete the duplicates")));
        QDialog* second = w.deletion();
        QVERIFY(second != first);
        QVERIFY(!first->isVisible());
        QCOMPARE(second->windowTitle(), QStringLiteral("Delete the duplicates"));
        QVERIFY(state.plan());

        // Cancel clears the plan; a plan cleared elsewhere closes its sheet.
        QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                          Qt::LeftButton);
        QVERIFY(!state.plan());
        QVERIFY(w.deletion() == nullptr);
        test::AppStateAccess(state).setPlan(plan(QStringLiteral("Delete junk")));
        QDialog* third = w.deletion();
        QVERIFY(third != nullptr);
        state.dismissPlan();
        QVERIFY(w.deletion() == nullptr);
        QVERIFY(!third->isVisible());
    }

    // Closing the window to the tray takes its sheet along, and showing it again brings back
    // the same sheet, with whatever the user had ticked in it.
    void theSheetHidesWithItsWindowAndComesBack() {
        ShellFixture f;
        Window w(f);
        test::AppStateAccess(w.state).setPlan(plan(QStringLiteral("Delete 3 items")));
        QDialog* sheet = w.deletion();
        QVERIFY(sheet != nullptr && sheet->isVisible());

        // Hiding the window hides the sheet. A plan that comes in while it is hidden opens no
        // sheet until the window shows again.
        w.root->window()->hide();
        QVERIFY(!sheet->isVisible());
        test::AppStateAccess(w.state).setPlan(plan(QStringLiteral("Delete junk")));
        QVERIFY(w.deletion() == nullptr);

        w.root->window()->show();
        QVERIFY(w.deletion() != nullptr && w.deletion()->isVisible());
        sheet = w.deletion();
        // Hiding and showing with no new plan brings back the very same sheet object.
        w.root->window()->hide();
        w.root->window()->show();
        QCOMPARE(w.deletion(), sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Delete junk"));
    }

    void theWindowsSheetConfirmsAPlanOnce() {
        ShellFixture f;
        Window w(f);
        const std::string file = f.fixture.tree.allocatedFile("Users/a/Downloads/a.zip", 4'096);
        // A one-item plan for a real file, with the safety check's verdict on that file.
        test::AppStateAccess(w.state).requestDeletion(
            QStringLiteral("Delete"),
            {PlanItem{PlanCandidate{.path = file, .name = "a.zip", .size = 4'096},
                      f.fixture.safety.verdict(file)}});
        QTRY_VERIFY(w.deletion() != nullptr && w.deletion()->isVisible());
        QDialog* sheet = w.deletion();
        QVERIFY(qobject_cast<DeletionConfirmationSheet*>(sheet) != nullptr);
        QSignalSpy toast(&w.state, &AppState::toastChanged);
        // The first Return confirms and clears the plan; the second finds no sheet open, so
        // nothing is deleted twice.
        QTest::keyClick(sheet, Qt::Key_Return);
        QTest::keyClick(sheet, Qt::Key_Return);
        QVERIFY(!w.state.plan());
        QVERIFY(w.deletion() == nullptr);
        QVERIFY(!sheet->isVisible());
        // Waits for the first toast, then lets the background deletion finish within 30 seconds
        // and delivers its queued results, so any second toast or history entry would be counted.
        QVERIFY(toast.wait());
        QVERIFY(workerPool().waitForDone(30'000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(toast.count(), 1);
        QCOMPARE(w.state.history().entries().size(), std::size_t{1});
    }
};

DORVALE_QT_TEST(RootViewTest)

} // namespace dorvale

#include "RootViewTest.moc"
