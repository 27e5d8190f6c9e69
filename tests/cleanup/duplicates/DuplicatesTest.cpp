/*
 * Tests the duplicates page, DuplicatesView with its DuplicatesModel, list and selection bar. Most
 * tests go through DuplicatesFixture, whose held search waits at a gate. RealCopies instead writes
 * real files and runs the real scan and finder. Most tests build a home tree with scanWithCopies,
 * publish its groups, tick entries through the model or the widgets, and check what the page
 * shows, what the bar counts and what plan the state holds. The rule that keeps one copy per
 * group, late results after a new scan, and deletions that shrink groups are checked from the
 * model's side. Changed kept copies are checked through performDeletion on disk.
 */
#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "cleanup/duplicates/DuplicateRowDelegate.hpp"
#include "cleanup/duplicates/DuplicatesFixture.hpp"
#include "cleanup/duplicates/DuplicatesModel.hpp"
#include "common/ScanPage.hpp"
#include "support/FileChecks.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/ModelChecks.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/SectionedList.hpp"
#include "widgets/SelectionBar.hpp"

#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <unistd.h>

namespace dorvale {

namespace {

using test::DuplicatesFixture;
using Files = std::unordered_set<const FileNode*>;

// Looks a widget up by object name among root's descendants. When none matches, qFatal stops the
// whole run, so no later step uses a null pointer.
template <typename Widget>
Widget* find(const QWidget* root, const char* name) {
    auto* found = root->findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("No widget named %s", name);
    }
    return found;
}

// Names what the page's body shows. With no content yet, that is the prompt's object name.
// Otherwise it is the object name of the stacked widget's current page, such as "duplicatesIdle"
// or "duplicatesResults". The static_cast takes the content to be a QStackedWidget.
QString bodyShown(const DuplicatesView* view) {
    const ScanPage* page = find<ScanPage>(view, "duplicatesPage");
    return page->content() == nullptr
               ? page->prompt()->objectName()
               : static_cast<QStackedWidget*>(page->content())->currentWidget()->objectName();
}

IconButton* findButton(const DuplicatesView* view) {
    return find<IconButton>(view, "findDuplicatesButton");
}

// Ticks or unticks one entry through the check-state role, as a click would; section is the group
// and entry the copy within it. A refusal records a failure, but the calling test keeps running,
// so tests that expect a refusal call setData themselves.
void tick(DuplicatesModel& model, int section, int entry, bool on = true) {
    QVERIFY(model.setData(model.entryIndex(section, entry), on ? Qt::Checked : Qt::Unchecked,
                          Qt::CheckStateRole));
}

SelectionBar* selectionBar(const DuplicatesView* view) {
    return find<SelectionBar>(view, "selectionBar");
}

// Copies of one content on disk, searched for by the real scan and the real finder.
struct RealCopies {
    // Three copies of `report.bin`, the oldest first: `oldest` (relative to the home folder),
    // then ".cache/tool/report.bin", then "Documents/report.bin".
    explicit RealCopies(const std::string& oldest) {
        // All three copies hold the same 1'100'000 bytes, so the finder groups them.
        const std::string content(1'100'000, 'r');
        const std::vector<std::string> copies = {oldest, ".cache/tool/report.bin",
                                                 "Documents/report.bin"};
        for (std::size_t i = 0; i < copies.size(); ++i) {
            tree().file("Users/a/" + copies[i], content);
            // Modification times a day apart make copies[0] the oldest and copies[2] the newest.
            tree().setTimes("Users/a/" + copies[i], 1'600'000'000.0 + double(i) * 86'400, 0);
        }
        // The scan is released to walk the home folder before it starts. The constructor then
        // waits up to 20 s for the scan and again for the search, whose progress is cleared when
        // it ends, so each test begins with the groups published.
        AppState& state = shell.makeState();
        view = shell.show(new DuplicatesView(state), {900, 640});
        shell.fixture.scans.releaseToWalk(shell.fixture.locations.home);
        state.startScan(ScanTarget::home());
        QTRY_VERIFY_WITH_TIMEOUT(state.scan() != nullptr && !state.isScanning(), 20'000);
        view->findDuplicates();
        QTRY_VERIFY_WITH_TIMEOUT(!state.duplicatesProgress().has_value(), 20'000);
    }

    test::FixtureTree& tree() { return shell.fixture.tree; }
    std::string home(const std::string& relative) const {
        return shell.fixture.locations.homePath(relative);
    }

    test::ShellFixture shell;
    DuplicatesView* view = nullptr;
};

} // namespace

class DuplicatesTest : public QObject {
    Q_OBJECT

private slots:
    void withoutAScanThePromptShowsAndNoButton() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        // With no scan published, the page shows only its prompt and keeps the search button
        // hidden.
        QCOMPARE(bodyShown(view), QString("duplicatesPrompt"));
        QVERIFY(!findButton(view)->isVisible());
    }

    // The idle text before a search; the bar from 0 with the button off while it runs;
    // the idle text again after a search that found nothing.
    void aSearchShowsItsProgressThenWhatItFound() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        // An empty scan has no groups, so the page is idle and the button usable.
        f.scanWithCopies({}, {});
        QCOMPARE(bodyShown(view), QString("duplicatesIdle"));
        QVERIFY(findButton(view)->isVisible());
        QVERIFY(findButton(view)->isEnabled());

        // The search waits at the fixture's gate, so the comparing page and a bar still at 0 can
        // be seen before it reports half done.
        QTest::mouseClick(findButton(view), Qt::LeftButton);
        QCOMPARE(bodyShown(view), QString("duplicatesComparing"));
        QCOMPARE(find<QProgressBar>(view, "comparingProgress")->value(), 0);
        QVERIFY(!findButton(view)->isEnabled());

        // Opening the gate lets the held search end with the fixture's groups, which are empty
        // here, so the idle text returns.
        f.search.gate.open();
        QTRY_COMPARE(bodyShown(view), QString("duplicatesIdle"));
        QVERIFY(findButton(view)->isEnabled());
    }

    void aGroupShowsItsCopiesWithTheOldestSuggested() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        // Group 0 has three copies of 4'096'000 bytes and group 1 two of 1'000'000. The copies sit
        // in copy0, copy1 and copy2 with times a day apart, so entry 0 is the oldest and the only
        // one suggested to keep.
        f.scanWithCopies({3, 2}, {4'096'000, 1'000'000});
        QCOMPARE(bodyShown(view), QString("duplicatesResults"));
        DuplicatesModel& model = view->model();
        QCOMPARE(model.data(model.sectionIndex(0), Qt::DisplayRole).toString(),
                 QString("3 copies · %1 each").arg(byteText(4'096'000)));
        QCOMPARE(model.rowCount(model.sectionIndex(0)), 3);
        for (int entry = 0; entry < 3; ++entry) {
            QCOMPARE(model.entryIndex(0, entry).data(DuplicatesModel::SuggestedRole).toBool(),
                     entry == 0);
        }
        // Entry 1 lies in copy1 and was modified at 1'600'000'000 + 86'400 seconds, shown by the
        // date role as the expected day.
        QCOMPARE(model.entryIndex(0, 1).data(DetailRole).toString(), QString("~/copy1/file0.bin"));
        QCOMPARE(model.entryIndex(0, 1).data(DuplicatesModel::DateRole).toString(),
                 QString("Sep 14, 2020"));
        // Recoverable bytes count every copy but one in each group: 2 × 4'096'000 + 1 × 1'000'000.
        QCOMPARE(find<ElidedLabel>(view, "duplicatesSummary")->text(),
                 QString("2 groups · %1 recoverable").arg(byteText(2 * 4'096'000 + 1'000'000)));
    }

    // Select All Copies ticks all but the first of each group, whatever was ticked; the bar
    // counts the ticked files and their sizes on disk; a click on a box or Space on a row
    // ticks it.
    void selectAllCopiesReplacesTheTicks() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        const std::vector<DuplicateGroup> groups = f.scanWithCopies({2, 3}, {3'000'000, 5'000'000});
        DuplicatesModel& model = view->model();
        // One tick, on the first copy of group 0, which Select All Copies must clear.
        tick(model, 0, 0);
        QCOMPARE(selectionBar(view)->count(), 1);

        QTest::mouseClick(find<QPushButton>(view, "selectAllCopiesButton"), Qt::LeftButton);
        // Afterwards only later copies stay ticked: one from the two-copy group and two from the
        // three-copy group. The earlier tick on groups[0].files[0] is gone.
        QCOMPARE(model.selection().keys(),
                 (Files{groups[0].files[1], groups[1].files[1], groups[1].files[2]}));
        QCOMPARE(model.entryIndex(1, 2).data(Qt::CheckStateRole).value<Qt::CheckState>(),
                 Qt::Checked);
        QCOMPARE(selectionBar(view)->count(), 3);

        auto* list = find<SectionedList>(view, "duplicatesList");
        const auto* delegate = qobject_cast<DuplicateRowDelegate*>(list->itemDelegate());
        const QModelIndex second = model.entryIndex(1, 1);
        // A click inside the check rect the delegate gives for the row unticks it. A click on the
        // row's centre, outside that rect, leaves it unticked.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          delegate->checkRect(list->visualRect(second), second).center());
        QVERIFY(!model.selection().contains(groups[1].files[1]));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
        QVERIFY(!model.selection().contains(groups[1].files[1]));
        // Space toggles the current row, so two presses tick and then untick the first copy of
        // group 1.
        list->setFocus();
        list->setCurrentIndex(model.entryIndex(1, 0));
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(model.selection().contains(groups[1].files[0]));
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!model.selection().contains(groups[1].files[0]));
    }

    // Ticking the last unticked live copy of a group is refused at once, even when a deleted
    // copy of it is not ticked: the box stays empty and the group says why, until its ticks
    // change. Nothing claims a success.
    void theLastLiveCopyOfAGroupIsNeverTicked() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        std::vector<DuplicateGroup> groups =
            f.scanWithCopies({3, 2}, {2'000'000, 2'000'000}, false);
        // The third copy of group 0 is marked deleted before the groups are published, so the
        // model lists only two live entries in that group.
        QVERIFY(f.scan->markDeleted(*groups[0].files[2]));
        test::AppStateAccess(f.state()).setDuplicates(groups);
        DuplicatesModel& model = view->model();
        QCOMPARE(model.rowCount(model.sectionIndex(0)), 2);
        const auto note = [&model](int group) {
            return model.sectionIndex(group).data(DuplicatesModel::NoteRole).toString();
        };
        // With entry 0 ticked, ticking entry 1 would leave no live copy. setData returns false,
        // and the group's note, which is also its accessible description, says why. Group 1 gets
        // no note and no toast appears.
        tick(model, 0, 0);
        QVERIFY(!model.setData(model.entryIndex(0, 1), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(model.entryIndex(0, 1).data(Qt::CheckStateRole).value<Qt::CheckState>(),
                 Qt::Unchecked);
        QCOMPARE(note(0), QString("Keep at least one copy in each group"));
        QCOMPARE(model.sectionIndex(0).data(Qt::AccessibleDescriptionRole).toString(), note(0));
        QCOMPARE(note(1), QString());
        QVERIFY(!f.state().toast().has_value());
        QCOMPARE(selectionBar(view)->count(), 1);

        // Any change to the group's ticks clears its note.
        tick(model, 0, 0, false);
        QCOMPARE(note(0), QString());
    }

    // Copies ticked while a third one was there take their whole group once it is deleted:
    // "Delete…" makes no plan, says so beside the group and keeps the ticks.
    void aGroupLeftWholeTickedIsNotDeleted() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        std::vector<DuplicateGroup> groups =
            f.scanWithCopies({3, 2}, {2'000'000, 2'000'000}, false);
        test::AppStateAccess(f.state()).setDuplicates(groups);
        DuplicatesModel& model = view->model();
        // Two of group 0's three copies are ticked while all three are live. Marking the third
        // deleted and publishing again leaves those ticks covering the whole group.
        tick(model, 0, 0);
        tick(model, 0, 1);
        tick(model, 1, 1);
        QVERIFY(f.scan->markDeleted(*groups[0].files[2]));
        test::AppStateAccess(f.state()).setDuplicates(groups);
        const Files ticked = model.selection().keys();

        // The request makes no plan and no toast and puts the note on group 0 only. All three
        // ticks stay, group 1's included.
        selectionBar(view)->actionRequested();
        QVERIFY(!f.state().plan().has_value());
        QVERIFY(!f.state().toast().has_value());
        QCOMPARE(model.sectionIndex(0).data(DuplicatesModel::NoteRole).toString(),
                 QString("Keep at least one copy in each group"));
        QCOMPARE(model.sectionIndex(1).data(DuplicatesModel::NoteRole).toString(), QString());
        QCOMPARE(model.selection().keys(), ticked);
    }

    // The copy kept is never one the program itself offers to clean while a copy elsewhere
    // exists, however old; the sheet says which copy stays.
    void theCopyKeptLiesOutsideWhatTheProgramCleans() {
        // The oldest copy lies in the Trash's files folder, yet the group's first entry, the one
        // suggested to keep, is the Documents copy.
        RealCopies copies(".local/share/Trash/files/report.bin");
        const std::vector<DuplicateGroup>& groups = copies.shell.state->duplicates();
        QCOMPARE(groups.size(), std::size_t{1});
        QCOMPARE(groups[0].files.front()->path(), copies.home("Documents/report.bin"));
        QVERIFY(
            copies.view->model().entryIndex(0, 0).data(DuplicatesModel::SuggestedRole).toBool());

        QTest::mouseClick(find<QPushButton>(copies.view, "selectAllCopiesButton"), Qt::LeftButton);
        selectionBar(copies.view)->actionRequested();
        QTRY_VERIFY(copies.shell.state->plan() && !copies.shell.state->plan()->loading);
        QStringList kept;
        // Each of the two planned copies names exactly one kept copy, and both name the Documents
        // file.
        for (const PlanItem& item : copies.shell.state->plan()->items) {
            QCOMPARE(item.keptCopies.size(), std::size_t{1});
            kept << QString::fromStdString(item.keptCopies.front().path);
        }
        const QString documents = QString::fromStdString(copies.home("Documents/report.bin"));
        QCOMPARE(kept, (QStringList{documents, documents}));
    }

    // A plan confirmed after the copy kept changed removes none of its group's copies, and
    // says which file changed.
    void aChangedKeptCopyStopsTheWholeGroup_data() {
        // Each row changes the kept copy in a different way between planning and deletion.
        QTest::addColumn<QString>("change");
        QTest::newRow("edited") << "edited";
        QTest::newRow("replaced by a link") << "link";
        QTest::newRow("removed") << "removed";
    }

    void aChangedKeptCopyStopsTheWholeGroup() {
        QFETCH(QString, change);
        RealCopies copies(".npm/_cacache/report.bin");
        QTest::mouseClick(find<QPushButton>(copies.view, "selectAllCopiesButton"), Qt::LeftButton);
        selectionBar(copies.view)->actionRequested();
        QTRY_VERIFY(copies.shell.state->plan() && !copies.shell.state->plan()->loading);
        // The plan is copied here, before the files change, and confirmed later.
        const DeletionPlan plan = *copies.shell.state->plan();
        QCOMPARE(plan.items.size(), std::size_t{2});

        const std::string kept = copies.home("Documents/report.bin");
        if (change == "edited") {
            // Same size as the other copies, but different bytes.
            copies.tree().file("Users/a/Documents/report.bin", std::string(1'100'000, 'e'));
        } else {
            // For the other two rows the kept file is unlinked. The link row then puts a symbolic
            // link to the npm-cache copy at its path.
            QCOMPARE(::unlink(kept.c_str()), 0);
            if (change == "link") {
                QCOMPARE(::symlink(copies.home(".npm/_cacache/report.bin").c_str(), kept.c_str()),
                         0);
            }
        }
        // The toast signal marks the end of the deletion, so the checks after wait() see its
        // outcome.
        QSignalSpy toast(copies.shell.state.get(), &AppState::toastChanged);
        copies.shell.state->performDeletion(plan, true);
        QVERIFY(toast.wait());

        // Both copies planned for removal still exist, and each gives a failure naming the changed
        // file.
        QVERIFY(test::exists(copies.home(".npm/_cacache/report.bin")));
        QVERIFY(test::exists(copies.home(".cache/tool/report.bin")));
        const std::vector<DeletionFailure>& failures = copies.shell.state->failures();
        QCOMPARE(failures.size(), std::size_t{2});
        QCOMPARE(QString::fromStdString(failures.front().reason),
                 QString("“report.bin” changed since the search; search again."));
    }

    void oneTickedCopyMakesAPlanOfOne() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        // Two groups of two. Ticking the second copy of group 1 gives a one-item plan with that
        // file's path, name and size, removal to the Trash and the safety verdict for its path.
        // The tick stays afterwards.
        const auto groups = f.scanWithCopies({2, 2}, {2'000'000, 3'000'000});
        tick(view->model(), 1, 1);
        selectionBar(view)->actionRequested();
        QVERIFY(!f.state().toast().has_value());
        const std::optional<DeletionPlan>& plan = f.state().plan();
        QVERIFY(plan.has_value());
        QCOMPARE(plan->title, QString("Delete Duplicate Copies"));
        QCOMPARE(plan->items.size(), std::size_t{1});
        const PlanItem& item = plan->items.front();
        QCOMPARE(item.path, groups[1].files[1]->path());
        QCOMPARE(item.name, std::string("file1.bin"));
        QCOMPARE(item.size, groups[1].files[1]->size());
        QCOMPARE(item.removal, Removal::Trash);
        QCOMPARE(item.verdict, f.shell.fixture.safety.verdict(item.path));
        QCOMPARE(view->model().selection().keys().size(), std::size_t{1});
    }

    // Delete in the list, made again for each scan, plans the ticked copies as the bar does.
    void deleteInTheListPlansTheTickedCopies() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        f.scanWithCopies({2}, {2'000'000});
        auto* list = view->findChild<QAbstractItemView*>(QStringLiteral("duplicatesList"));
        QVERIFY(list != nullptr);
        // The key reaches the list only once its window is active.
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        list->setFocus();
        // Delete with nothing ticked makes no plan; after one tick it plans that one copy.
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY(!f.state().plan().has_value());
        tick(view->model(), 0, 1);
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY(f.state().plan().has_value());
        QCOMPARE(f.state().plan()->items.size(), std::size_t{1});
    }

    // A node of the old tree may share its address with one of the new.
    void aNewScanClearsTheTicks() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        f.scanWithCopies({2}, {2'000'000});
        tick(view->model(), 0, 1);
        // Publishing a fresh home scan empties the selection and the bar and returns the page to
        // idle.
        test::AppStateAccess(f.state()).setScan(f.shell.homeScan(), std::nullopt);
        QVERIFY(view->model().selection().keys().empty());
        QCOMPARE(selectionBar(view)->count(), 0);
        QCOMPARE(bodyShown(view), QString("duplicatesIdle"));
    }

    // Deleted copies leave their group, and a group left with one file goes; a tick on a
    // deleted copy counts nowhere.
    void aDeletionTakesOutCopiesAndGroups() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        const auto groups = f.scanWithCopies({3, 2}, {2'000'000, 2'000'000});
        DuplicatesModel& model = view->model();
        // The ticked copy, group 0's third, is one of the two paths removed. Group 1 loses one of
        // its two copies and so goes, leaving group 0 with two entries and a summary of one copy's
        // size.
        tick(model, 0, 2);
        test::AppStateAccess(f.state()).removeDeleted(
            {groups[0].files[2]->path(), groups[1].files[1]->path()});
        QCOMPARE(model.groups().size(), std::size_t{1});
        QCOMPARE(model.rowCount(model.sectionIndex(0)), 2);
        QCOMPARE(selectionBar(view)->count(), 0);
        QCOMPARE(find<ElidedLabel>(view, "duplicatesSummary")->text(),
                 QString("1 group · %1 recoverable").arg(byteText(2'000'000)));
    }

    // A search over a tree that was replaced publishes nothing, and a report after the
    // result leaves no bar behind.
    void lateResultsAndReportsAreDropped() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        // The held search answers with groups of a tree that is replaced before the gate opens, so
        // its result must not be published.
        f.search.answer(f.scanWithCopies({2}, {2'000'000}, false));
        view->findDuplicates();
        test::AppStateAccess(f.state()).setScan(f.shell.homeScan(), std::nullopt);
        f.search.gate.open();
        QTRY_VERIFY(findButton(view)->isEnabled());
        QCOMPARE(bodyShown(view), QString("duplicatesIdle"));
        QVERIFY(f.state().duplicates().empty());

        // A second search over the current tree publishes. A later call of the kept progress
        // callback with 0.75, delivered by sending posted events, must neither bring back the
        // comparing page nor disable the button.
        f.search.answer(f.scanWithCopies({2}, {2'000'000}, false));
        view->findDuplicates();
        QTRY_COMPARE(bodyShown(view), QString("duplicatesResults"));
        f.search.shared->progress(0.75);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(bodyShown(view), QString("duplicatesResults"));
        QVERIFY(findButton(view)->isEnabled());
    }

    void showInFinderRevealsTheFile() {
        DuplicatesFixture f;
        DuplicatesView* view = f.show();
        const auto groups = f.scanWithCopies({2}, {2'000'000});
        QMenu menu;
        // The row menu for group 0's second copy holds a reveal action. Triggering it asks the
        // workspace to reveal exactly that one path once.
        view->populateRowMenu(menu, view->model().fileAt(view->model().entryIndex(0, 1)));
        auto* reveal = menu.findChild<QAction*>(QStringLiteral("revealAction"));
        QVERIFY(reveal != nullptr);
        QCOMPARE(reveal->text(), QString("Show in Finder"));
        reveal->trigger();
        QCOMPARE(f.shell.fixture.workspace.revealed(),
                 (std::vector<std::vector<std::string>>{{groups[0].files[1]->path()}}));
    }

    void theModelKeepsToTheRules() {
        DuplicatesFixture f;
        f.shell.makeState();
        DuplicatesModel model(f.shell.fixture.locations);
        test::ModelChecks tester(model);
        // The third group has 400 copies, and its section holds maxShown + 1 rows. Select All
        // Copies still ticks every copy but the first of each group: 1 + 2 + 399.
        const auto groups = f.scanWithCopies({2, 3, 400}, {2'000'000, 3'000'000, 1'100'000});
        model.setGroups(f.scan, groups);
        QCOMPARE(model.rowCount(model.sectionIndex(2)), SectionedListModel::maxShown + 1);
        model.selectAllCopies();
        QCOMPARE(model.selection().keys().size(), std::size_t{1 + 2 + 399});
        // Setting no groups leaves no rows.
        model.setGroups(f.scan, {});
        QCOMPARE(model.rowCount(), 0);
    }
};

DORVALE_QT_TEST(DuplicatesTest)

} // namespace dorvale

#include "DuplicatesTest.moc"
