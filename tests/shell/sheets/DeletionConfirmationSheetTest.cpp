/*
 * Tests the deletion confirmation sheet against an AppState held by a ShellFixture, with real
 * files made in the fixture's tree. SheetFixture turns fixture paths into plan items and gives
 * each the verdict of the fixture's safety policy. It installs the plan in the state before
 * building the sheet over a bare window, and finds the sheet's controls by object name. Each test
 * clicks, presses keys or changes the state, then checks the model's rows and roles, the labels
 * and the buttons. After a deletion it checks the toast, the history and the files on disk.
 * Deletion runs on the worker pool, so settle() waits for it and delivers queued results before a
 * test checks that nothing more happened.
 */
#include "shell/sheets/DeletionConfirmationSheet.hpp"

#include "app/RunInBackground.hpp"
#include "platform/Paths.hpp"
#include "shell/sheets/DeletionPlanModel.hpp"
#include "support/FileChecks.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/ModelChecks.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/AcknowledgeBox.hpp"
#include "widgets/DestructiveButton.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace dorvale {

namespace {

using test::exists;
using test::ShellFixture;

// The exact notice expected when every removable item goes to the Trash; tests compare it
// character for character, so any change to the sheet's wording must be made here too.
const QString trashNotice = QStringLiteral(
    "They'll go to the Trash (regenerable caches are deleted directly). You can undo this from "
    "History.");
// The exact notice expected when every removable item is deleted outright, whether because of the
// setting or because of each item's own removal.
const QString permanentNotice =
    QStringLiteral("These will be deleted permanently. They can't be recovered.");

// A state with a plan to confirm, and the sheet open over a window for it.
struct SheetFixture {
    // Creates f.state, which open() and most tests dereference.
    SheetFixture() { f.makeState(); }

    // A plan item for a file or folder of the fixture, with the verdict the policy gives it.
    PlanItem item(const std::string& path, std::int64_t size, Removal removal = Removal::Trash) {
        // The verdict comes from the fixture's policy for the real path, so a row's group follows
        // the policy and not the test. The size given here is what the sheet totals, independent
        // of the bytes allocated on disk.
        return PlanItem{PlanCandidate{.path = path,
                                      .name = std::string(lastComponent(path)),
                                      .size = size,
                                      .removal = removal},
                        f.fixture.safety.verdict(path)};
    }
    // A file in the Downloads folder, which the policy calls safe.
    PlanItem safe(const std::string& name, std::int64_t size, Removal removal = Removal::Trash) {
        // The file really exists on disk, so a test can check with exists() that the run removed
        // it.
        return item(f.fixture.tree.allocatedFile("Users/a/Downloads/" + name, 4'096), size,
                    removal);
    }
    // A file in a folder of the user's own, which needs review.
    PlanItem review(const std::string& name, std::int64_t size) {
        return item(f.fixture.tree.allocatedFile("Users/a/Projects/" + name, 4'096), size);
    }
    // A folder of the home that is never deleted.
    PlanItem locked(const std::string& name) {
        // The 1,000 bytes never reach the total. In the first test the total is 2,000 + 3,000 = 5
        // KB: it leaves out this folder and the unaccepted 500-byte review file.
        return item(f.fixture.tree.folder("Users/a/" + name), 1'000);
    }

    DeletionConfirmationSheet& open(std::vector<PlanItem> items) {
        // The plan must be in the state first, because the sheet's constructor dereferences
        // state->plan(). Calling requestDeletion again later replaces the plan the open sheet
        // shows.
        test::AppStateAccess(*f.state).requestDeletion(QStringLiteral("Delete Things"),
                                                       std::move(items));
        // Shows a bare widget as the fixture's window, so the sheet has a parent to open over.
        f.show(new QWidget);
        // The window is the sheet's parent; the fixture keeps only a raw pointer to the sheet.
        sheet = new DeletionConfirmationSheet(*f.state, *f.state->plan(), f.window.get());
        sheet->open();
        return *sheet;
    }

    // Looks a control up by object name. A missing one aborts the whole run with qFatal instead of
    // returning null, so a renamed objectName in the sheet fails loudly.
    template <typename T>
    T* child(const char* name) const {
        T* found = sheet->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) {
            qFatal("No child %s", name);
        }
        return found;
    }

    QPushButton* deleteButton() const { return child<QPushButton>("deleteButton"); }
    AcknowledgeBox* acknowledgement() const {
        return child<AcknowledgeBox>("reviewAcknowledgement");
    }
    QString total() const { return child<ElidedLabel>("totalLabel")->text(); }
    QString notice() const { return child<WrappingLabel>("removalNotice")->text(); }

    // Sends Return where the keyboard is: the sheet's focused control, or the sheet.
    void pressReturn(bool autoRepeat = false) const {
        // Falling back to the sheet lets the sheet's own key handling receive Return when no
        // control has focus.
        QWidget* target = sheet->focusWidget() != nullptr ? sheet->focusWidget() : sheet;
        // Only a press is sent, never a release. autoRepeat = true stands for the repeats of a
        // held key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(target, &press);
    }

    // Lets every deletion run end and publish.
    static void settle() {
        // On a timeout QVERIFY records the failure and returns from settle() only, so the calling
        // test keeps running.
        QVERIFY(workerPool().waitForDone(30'000));
        // Delivers the results the worker threads queued to the main thread, so the toast and the
        // history are up to date before the test checks them.
        QCoreApplication::sendPostedEvents();
    }

    ShellFixture f;
    DeletionConfirmationSheet* sheet = nullptr;
};

// Lets a view's own delegate paint and measure, counting how often the view asks for a row's
// size.
class CountingDelegate final : public QStyledItemDelegate {
public:
    // Keeps the view's earlier delegate and forwards all painting and measuring to it; m_inner is
    // never deleted here.
    CountingDelegate(QAbstractItemDelegate* inner, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_inner(inner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_inner->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Mutable because sizeHint is const; the test resets the count before the action it
        // measures.
        ++sizeHints;
        return m_inner->sizeHint(option, index);
    }

    mutable int sizeHints = 0;

private:
    QAbstractItemDelegate* m_inner;
};

// Items that need review, made up without files: the sheet shows them as given.
std::vector<PlanItem> manyToReview(int count) {
    // The paths are never created and the verdicts are set directly to Review without asking the
    // policy. Each item is 1,000 bytes.
    std::vector<PlanItem> items;
    for (int i = 0; i < count; ++i) {
        const std::string path = "/home/a/Projects/draft-" + std::to_string(i) + ".txt";
        items.push_back(PlanItem{
            PlanCandidate{.path = path, .name = std::string(lastComponent(path)), .size = 1'000},
            SafetyVerdict{.risk = Risk::Review, .reason = "Personal file."}});
    }
    return items;
}

// One value per row in row order, header rows included.
std::vector<qreal> opacities(const DeletionPlanModel& model) {
    std::vector<qreal> result;
    for (int row = 0; row < model.rowCount(); ++row) {
        result.push_back(model.index(row).data(DeletionPlanModel::OpacityRole).toReal());
    }
    return result;
}

} // namespace

// Each slot builds its own SheetFixture, so no plan, setting or file carries over from one test to
// the next.
class DeletionConfirmationSheetTest : public QObject {
    Q_OBJECT

private slots:
    // The items go in mixed; the rows come out grouped Safe, Review, Protected, each group under a
    // header, with items keeping their input order within the group.
    void theListGroupsThePlanBySafetyWithAHeaderPerGroup() {
        SheetFixture s;
        const PlanItem first = s.safe("a.zip", 2'000);
        const PlanItem kept = s.locked("Documents");
        const PlanItem second = s.safe("b.zip", 3'000);
        const PlanItem doubtful = s.review("c.txt", 500);
        DeletionConfirmationSheet& sheet = s.open({first, kept, second, doubtful});
        DeletionPlanModel& model = *sheet.model();
        test::ModelChecks tester(model);
        // Sets the same plan again with ModelChecks attached, so the checker sees the signals the
        // model emits on setPlan.
        model.setPlan(s.f.state->plan().value());

        const QStringList expected = {"Safe",  "a.zip",     "b.zip",    "Review",
                                      "c.txt", "Protected", "Documents"};
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            shown.append(model.index(row).data().toString());
        }
        QCOMPARE(shown, expected);
        // A header's detail is its item count and size: 2 items and 2,000 + 3,000 bytes, shown as
        // "2 · 5 KB".
        QCOMPARE(model.index(0).data(DeletionPlanModel::DetailRole).toString(),
                 QString("2 · 5 KB"));
        QCOMPARE(model.index(1).data(DeletionPlanModel::DetailRole).toString(), QString("2 KB"));
        // The home folder is shown as "~".
        QCOMPARE(model.index(2).data(DeletionPlanModel::PathRole).toString(),
                 QString("~/Downloads/b.zip"));
        QCOMPARE(model.index(6).data(DeletionPlanModel::ReasonRole).toString(),
                 QString::fromStdString(kept.verdict.reason));
        QVERIFY(model.index(3).data(DeletionPlanModel::IsHeaderRole).toBool());
        // Headers stand out in full; protected rows are dimmed, review rows until accepted.
        QCOMPARE(opacities(model), (std::vector<qreal>{1, 1, 1, 1, 0.55, 1, 0.55}));
        QVERIFY(model.index(6).data(Qt::AccessibleTextRole).toString().startsWith("Documents, "));

        QVERIFY(s.child<QWidget>("reviewAcknowledgement")->isVisible());
        QCOMPARE(s.child<WrappingLabel>("protectedNoticeText")->text(),
                 QString("1 protected item won’t be touched."));
        // Only the two safe files count: the review file waits for the acknowledgement and the
        // protected folder never counts.
        QCOMPARE(s.total(), QString("Total: 5 KB"));
        QCOMPARE(sheet.windowTitle(), QString("Delete Things"));
        QCOMPARE(s.child<ElidedLabel>("deletionSheetTitle")->text(), QString("Delete Things"));
    }

    // Each row's value picks one of the cancel actions listed in the test below.
    void onlyProtectedItemsCanOnlyBeCancelled_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("closing the window") << 2;
    }

    void onlyProtectedItemsCanOnlyBeCancelled() {
        QFETCH(int, way);
        SheetFixture s;
        const PlanItem kept = s.locked("Documents");
        DeletionConfirmationSheet& sheet = s.open({kept});
        QVERIFY(!s.child<QWidget>("reviewAcknowledgement")->isVisible());
        QVERIFY(s.child<QWidget>("protectedNotice")->isVisible());
        QCOMPARE(s.total(), QString("Total: 0 bytes"));
        // With nothing removable, Delete stays disabled, and Return must not confirm: the plan is
        // still there afterwards.
        QVERIFY(!s.deleteButton()->isEnabled());
        s.pressReturn();
        QVERIFY(s.f.state->plan().has_value());

        QSignalSpy toast(s.f.state.get(), &AppState::toastChanged);
        const std::vector<std::function<void()>> cancel = {
            [&] { QTest::mouseClick(s.child<QPushButton>("cancelButton"), Qt::LeftButton); },
            [&] { QTest::keyClick(&sheet, Qt::Key_Escape); },
            [&] { sheet.close(); },
        };
        // Whichever way is taken, the plan must be cleared and the sheet hidden.
        cancel[static_cast<std::size_t>(way)]();
        QVERIFY(!s.f.state->plan().has_value());
        QVERIFY(!sheet.isVisible());
        // Waits for any run that might have started, then shows that none did: no toast, no
        // history and the folder still on disk.
        SheetFixture::settle();
        QCOMPARE(toast.count(), 0);
        QVERIFY(s.f.state->history().entries().empty());
        QVERIFY(exists(kept.path));
    }

    void reviewItemsWaitForTheAcknowledgement() {
        SheetFixture s;
        const PlanItem first = s.review("a.txt", 1'000'000);
        const PlanItem second = s.review("b.txt", 2'500'000);
        DeletionConfirmationSheet& sheet = s.open({first, second});
        // The shown text marks "Review" in bold with markup; the check box's accessible name
        // carries the same words without tags.
        QCOMPARE(s.acknowledgement()->text(),
                 QString("I’ve reviewed the 2 items marked <b>Review</b> and want to delete them"));
        QCheckBox* box = s.acknowledgement()->box();
        QCOMPARE(box->accessibleName(),
                 QString("I’ve reviewed the 2 items marked Review and want to delete them"));
        QVERIFY(!box->isChecked());
        QVERIFY(!s.deleteButton()->isEnabled());
        // Both items need review, so nothing counts toward the total until the box is ticked.
        QCOMPARE(s.total(), QString("Total: 0 bytes"));
        QCOMPARE(opacities(*sheet.model()), (std::vector<qreal>{1, 0.55, 0.55}));

        // The text toggles the box as a check box's own text would, and the view hears that
        // the review rows' dimming changed.
        QSignalSpy changed(sheet.model(), &QAbstractItemModel::dataChanged);
        // Clicks the label next to the box, not the box itself.
        QTest::mouseClick(s.acknowledgement()->findChild<QLabel*>("acknowledgeText"),
                          Qt::LeftButton);
        QVERIFY(box->isChecked());
        QCOMPARE(changed.count(), 1);
        // A single dataChanged whose range covers both review rows; it may start at the header in
        // row 0.
        QVERIFY(changed[0][0].toModelIndex().row() <= 1 && changed[0][1].toModelIndex().row() >= 2);
        QVERIFY(s.deleteButton()->isEnabled());
        // 1,000,000 + 2,500,000 bytes come to 3.5 MB once the review items count.
        QCOMPARE(s.total(), QString("Total: 3.5 MB"));
        QCOMPARE(opacities(*sheet.model()), (std::vector<qreal>{1, 1, 1}));

        QSignalSpy toast(s.f.state.get(), &AppState::toastChanged);
        QTest::mouseClick(s.deleteButton(), Qt::LeftButton);
        // Deletion runs in the background, so the test waits for the toast before looking at the
        // disk.
        QVERIFY(toast.wait());
        QVERIFY(!exists(first.path));
        QVERIFY(!exists(second.path));
    }

    // The list of a long plan stays as quick to tick as a short one: the model announces one
    // change for all review rows, and the view does not measure them again.
    void theAcknowledgementRedrawsALongPlanWithoutMeasuringIt() {
        // The rows are one header at row 0 and the items at rows 1 to 3,000, so the last item sits
        // at row reviewItems.
        constexpr int reviewItems = 3'000;
        SheetFixture s;
        DeletionConfirmationSheet& sheet = s.open(manyToReview(reviewItems));
        auto* list = s.child<QTreeView>("planList");
        // Installed after the sheet opens and parented to the list, so it wraps whatever delegate
        // the sheet set.
        auto* counting = new CountingDelegate(list->itemDelegate(), list);
        list->setItemDelegate(counting);
        // Lets the first layout finish, including measuring done from posted events, before the
        // count is reset to zero.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCoreApplication::sendPostedEvents();

        QSignalSpy changed(sheet.model(), &QAbstractItemModel::dataChanged);
        counting->sizeHints = 0;
        s.acknowledgement()->box()->click();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed[0][0].toModelIndex().row() <= 1);
        // The announced range must reach the last item row.
        QCOMPARE(changed[0][1].toModelIndex().row(), reviewItems);
        // The change must name only OpacityRole, so the view has no reason to measure the rows
        // again.
        QCOMPARE(changed[0][2].value<QList<int>>(), QList<int>{DeletionPlanModel::OpacityRole});
        // Fewer than 10 size hints for 3,000 rows; the message prints the actual count when the
        // check fails.
        QVERIFY2(counting->sizeHints < 10, qPrintable(QString::number(counting->sizeHints)));
        QCOMPARE(sheet.model()->index(reviewItems).data(DeletionPlanModel::OpacityRole).toReal(),
                 1.0);
    }

    // A long plan's verdicts are made on a worker: the sheet opens on one row saying so, with
    // nothing to confirm, and the finished plan fills it in.
    void aPlanStillLoadingShowsThatItsItemsAreBeingChecked() {
        SheetFixture s;
        std::vector<PlanCandidate> candidates;
        // The loop includes largePlan itself, making largePlan + 1 candidates; with the header
        // that gives largePlan + 2 rows once loaded. Their one-byte sizes add up to a total shown
        // as "1 KB".
        for (std::size_t i = 0; i <= AppState::largePlan; ++i) {
            candidates.push_back(
                {.path = s.f.fixture.locations.home + "/Downloads/file-" + std::to_string(i),
                 .name = "file",
                 .size = 1});
        }
        // planDeletion with a plan this large leaves its loading flag set; requestDeletion is not
        // used, as it sets ready items.
        s.f.state->planDeletion(QStringLiteral("Delete Items"), std::move(candidates));
        s.f.show(new QWidget);
        // Built as in open(), but over the plan while it is still loading.
        s.sheet = new DeletionConfirmationSheet(*s.f.state, *s.f.state->plan(), s.f.window.get());
        s.sheet->open();
        DeletionPlanModel& model = *s.sheet->model();
        test::ModelChecks tester(model);
        QVERIFY(s.sheet->plan().loading);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(model.index(0).data(DeletionPlanModel::IsLoadingRole).toBool());
        QCOMPARE(model.index(0).data().toString(), QString("Checking the items…"));
        QCOMPARE(s.sheet->windowTitle(), QString("Delete Items"));
        QVERIFY(!s.deleteButton()->isEnabled());
        QVERIFY(!s.child<QWidget>("reviewAcknowledgement")->isVisible());
        // While loading, the total label is empty rather than "0 bytes".
        QCOMPARE(s.total(), QString());

        // It fills in even while hidden with its window, to be shown again later.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        s.sheet->hide();
        // QTRY_VERIFY runs the event loop until the worker's result arrives; the model must reset
        // exactly once, although the sheet is hidden.
        QTRY_VERIFY(!s.sheet->plan().loading);
        QCOMPARE(reset.count(), 1);
        s.sheet->open();
        QCOMPARE(model.rowCount(), static_cast<int>(AppState::largePlan) + 2);
        QVERIFY(!model.index(1).data(DeletionPlanModel::IsLoadingRole).toBool());
        QVERIFY(s.deleteButton()->isEnabled());
        QCOMPARE(s.total(), QString("Total: 1 KB"));
    }

    void theNoticeAndTheButtonFollowPermanentDeletion() {
        SheetFixture s;
        // Set in the stored settings before the sheet opens; the later toggles go through
        // setPermanentDelete on the open sheet.
        s.f.fixture.settings.setBool("permanentDelete", true);
        s.open({s.safe("a.zip", 1'000)});
        QCOMPARE(s.deleteButton()->text(), QString("Delete Permanently"));
        QCOMPARE(s.notice(), permanentNotice);

        s.f.state->setPermanentDelete(false);
        QCOMPARE(s.deleteButton()->text(), QString("Delete"));
        QCOMPARE(s.notice(), trashNotice);
        s.f.state->setPermanentDelete(true);
        QCOMPARE(s.deleteButton()->text(), QString("Delete Permanently"));
        QCOMPARE(s.notice(), permanentNotice);
    }

    // The sheet says what the run will do with each item: the setting, else the item's own
    // way; Undo is promised only for what goes to the Trash, and the run keeps the promise.
    void theSheetWordsEachItemAsTheRunRemovesIt_data() {
        // Each item's own way: "p" deleted outright, "t" to the Trash.
        QTest::addColumn<QString>("removals");
        QTest::addColumn<bool>("permanentDelete");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("rowTexts");
        // Rows are worded only in a mix; when every item goes the same way, the notice says it
        // once and each row's text is empty.
        QTest::newRow("all to the Trash")
            << "tt" << false << trashNotice << "Delete" << QStringList{"", ""};
        QTest::newRow("all for good")
            << "pp" << false << permanentNotice << "Delete Permanently" << QStringList{"", ""};
        QTest::newRow("the setting overrides the Trash")
            << "tt" << true << permanentNotice << "Delete Permanently" << QStringList{"", ""};
        QTest::newRow("a mix")
            << "ptp" << false
            << "2 items will be deleted permanently and can't be recovered. 1 item will go to the "
               "Trash; you can undo that from History."
            << "Delete"
            << QStringList{"Deleted immediately", "Moved to Trash", "Deleted immediately"};
    }

    void theSheetWordsEachItemAsTheRunRemovesIt() {
        QFETCH(QString, removals);
        QFETCH(bool, permanentDelete);
        QFETCH(QString, notice);
        QFETCH(QString, button);
        QFETCH(QStringList, rowTexts);
        SheetFixture s;
        s.f.fixture.settings.setBool("permanentDelete", permanentDelete);
        std::vector<PlanItem> items;
        // The running size of items numbers the files: file0.zip, file1.zip and so on.
        for (const QChar way : removals) {
            items.push_back(s.safe("file" + std::to_string(items.size()) + ".zip", 1'000,
                                   way == 'p' ? Removal::Permanent : Removal::Trash));
        }
        // A protected item is never removed, so it says nothing of the way items go.
        items.push_back(s.locked("Documents"));
        DeletionConfirmationSheet& sheet = s.open(items);
        QCOMPARE(s.notice(), notice);
        QCOMPARE(s.deleteButton()->text(), button);
        QStringList shown;
        for (int row = 1; row <= int(removals.size()); ++row) {
            shown << sheet.model()->index(row).data(DeletionPlanModel::RemovalRole).toString();
        }
        QCOMPARE(shown, rowTexts);

        QSignalSpy toast(s.f.state.get(), &AppState::toastChanged);
        QTest::mouseClick(s.deleteButton(), Qt::LeftButton);
        QVERIFY(toast.wait());
        // Undo is offered only when the setting is off and at least one item went to the Trash;
        // the notice mentions History in the same cases.
        const bool anyToTrash = !permanentDelete && removals.contains('t');
        QCOMPARE(!s.f.state->toast()->undoable.empty(), anyToTrash);
        QCOMPARE(notice.contains("History"), anyToTrash);
        for (const HistoryEntry& entry : s.f.state->history().entries()) {
            // Each history entry is matched to its planned item by path; it has a trash path
            // exactly when that item went to the Trash.
            const auto planned = std::ranges::find(items, entry.originalPath, &PlanItem::path);
            QVERIFY(planned != items.end());
            const Removal wanted = permanentDelete ? Removal::Permanent : planned->removal;
            QCOMPARE(entry.trashPath.has_value(), wanted == Removal::Trash);
        }
        // One entry per removable item; the protected folder never appears in the history.
        QCOMPARE(s.f.state->history().entries().size(), std::size_t(removals.size()));
    }

    // Turning permanent deletion on or off while a mixed plan shows rewords its rows, and the
    // view hears of it.
    void theRowsFollowTheSettingAndAreAnnounced() {
        SheetFixture s;
        DeletionConfirmationSheet& sheet =
            s.open({s.safe("a.zip", 1'000, Removal::Permanent), s.safe("b.zip", 1'000)});
        test::ModelChecks tester(*sheet.model());
        // Row 1 is a.zip, deleted outright; row 2 is b.zip, moved to the Trash.
        QCOMPARE(sheet.model()->index(2).data(DeletionPlanModel::RemovalRole).toString(),
                 QString("Moved to Trash"));
        QSignalSpy changed(sheet.model(), &QAbstractItemModel::dataChanged);
        s.f.state->setPermanentDelete(true);
        // Turning the setting on makes every item go the same way, so row 2's text becomes empty,
        // announced in one dataChanged that names RemovalRole.
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed[0][2].value<QList<int>>().contains(DeletionPlanModel::RemovalRole));
        QCOMPARE(sheet.model()->index(2).data(DeletionPlanModel::RemovalRole).toString(),
                 QString());
        QCOMPARE(s.notice(), permanentNotice);
    }

    // An application its installer removes goes neither to the Trash nor is it deleted by
    // the program: alone, it promises no Undo; beside its data, the data is what is worded.
    void anApplicationItsInstallerRemovesIsWordedByItsRow() {
        SheetFixture s;
        PlanItem app = s.safe("Editor", 1'000);
        // With an installer set, the run does not remove the item itself; the notice promises no
        // Undo, and the button keeps the plain "Delete" text.
        app.installer = InstallerRemoval{"Flatpak", {"/usr/bin/flatpak", "uninstall"}};
        DeletionConfirmationSheet& sheet = s.open({app});
        QCOMPARE(s.notice(),
                 QString("Its installer removes it. This can't be undone from History."));
        QCOMPARE(s.deleteButton()->text(), QString("Delete"));
        QCOMPARE(sheet.model()->index(1).data(DeletionPlanModel::RemovalRole).toString(),
                 QString("Uninstalled by Flatpak"));

        // Requesting a new plan while the sheet is open replaces the one it shows. Next to the
        // data file, the notice speaks of the data, and the row keeps its installer wording even
        // when the setting is on.
        test::AppStateAccess(*s.f.state)
            .requestDeletion(QStringLiteral("Uninstall Editor"),
                             {app, s.safe("editor-data", 1'000)});
        QCOMPARE(s.notice(), trashNotice);
        s.f.state->setPermanentDelete(true);
        QCOMPARE(s.notice(), permanentNotice);
        QCOMPARE(s.deleteButton()->text(), QString("Delete Permanently"));
        QCOMPARE(sheet.model()->index(1).data(DeletionPlanModel::RemovalRole).toString(),
                 QString("Uninstalled by Flatpak"));
    }

    void oneConfirmationDeletesOnce_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("held Return") << false;
        QTest::newRow("double click") << true;
    }

    void oneConfirmationDeletesOnce() {
        QFETCH(bool, doubleClick);
        SheetFixture s;
        const PlanItem file = s.safe("a.zip", 1'000'000);
        DeletionConfirmationSheet& sheet = s.open({file});
        QSignalSpy toast(s.f.state.get(), &AppState::toastChanged);
        QSignalSpy finished(&sheet, &QDialog::finished);
        // Click, double click, release: the second press of the double click must not start a
        // second run.
        if (doubleClick) {
            // The second press of a double click comes as a double-click event.
            QTest::mouseClick(s.deleteButton(), Qt::LeftButton);
            QTest::mouseDClick(s.deleteButton(), Qt::LeftButton);
            QTest::mouseRelease(s.deleteButton(), Qt::LeftButton);
        } else {
            s.pressReturn();
            s.pressReturn(true);
            s.pressReturn(true);
        }
        // After the first confirmation both buttons are disabled, the plan is cleared and the
        // sheet has finished once, with Accepted.
        QVERIFY(!s.deleteButton()->isEnabled());
        QVERIFY(!s.child<QPushButton>("cancelButton")->isEnabled());
        QVERIFY(!s.f.state->plan().has_value());
        QVERIFY(!sheet.isVisible());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.front().front().toInt(), int(QDialog::Accepted));
        QVERIFY(toast.wait());
        SheetFixture::settle();
        // After settling, there is still only one toast and one history entry, so no second run
        // ever started.
        QCOMPARE(toast.count(), 1);
        QCOMPARE(s.f.state->history().entries().size(), std::size_t{1});
        QVERIFY(!exists(file.path));
    }

    void theSheetFollowsTheStatesPlan() {
        SheetFixture s;
        DeletionConfirmationSheet& sheet = s.open({s.review("a.txt", 1'000)});
        s.acknowledgement()->box()->click();
        QVERIFY(sheet.model()->reviewAccepted());

        // A new plan takes the shown one's place, acknowledgement off again.
        test::AppStateAccess(*s.f.state)
            .requestDeletion(QStringLiteral("Uninstall Tool"),
                             {s.review("b.txt", 2'000), s.review("c.txt", 2'000)});
        QVERIFY(sheet.isVisible());
        // The sheet follows the state's current plan, compared by id.
        QCOMPARE(sheet.plan().id, s.f.state->plan()->id);
        QCOMPARE(sheet.windowTitle(), QString("Uninstall Tool"));
        QVERIFY(!s.acknowledgement()->box()->isChecked());
        QVERIFY(!sheet.model()->reviewAccepted());
        QVERIFY(!s.deleteButton()->isEnabled());
        // One Review header and the two new review rows.
        QCOMPARE(sheet.model()->rowCount(), 3);

        // No plan closes it, and closing then leaves the state alone.
        QSignalSpy planChanged(s.f.state.get(), &AppState::planChanged);
        // dismissPlan emits planChanged once; the sheet closing in response adds no further change
        // to the state, and its result is Rejected.
        s.f.state->dismissPlan();
        QVERIFY(!sheet.isVisible());
        QCOMPARE(planChanged.count(), 1);
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
    }
};

DORVALE_QT_TEST(DeletionConfirmationSheetTest)

} // namespace dorvale

#include "DeletionConfirmationSheetTest.moc"
