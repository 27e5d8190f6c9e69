/*
 * Checks the deletion history page against a real app state, with the real deletion engine and a
 * Trash in the fixture's home folder. Each test builds a HistoryFixture and deletes fixture files
 * through one deletion run, which is the only way entries reach the page. It then reads the
 * HistoryModel's cells by column and role, the page's notes and buttons, and the history file on
 * disk. Whether an entry can be restored is checked after the page is shown again, because showing
 * it is what makes it look at the Trash again.
 */
#include "app/AppState.hpp"
#include "cleanup/FailuresCard.hpp"
#include "cleanup/history/HistoryModel.hpp"
#include "cleanup/history/HistoryView.hpp"
#include "platform/Formatters.hpp"
#include "style/Theme.hpp"
#include "support/FileChecks.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/ModelChecks.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/ListTable.hpp"
#include "widgets/SymbolNote.hpp"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <filesystem>

namespace dorvale {

namespace {

using test::contentsOf;

// The history page over a real state, with the real engine and Trash on the fixture home.
struct HistoryFixture {
    // The state is made before the view because HistoryView is built over it; shell.show takes the
    // new view and sizes its window.
    HistoryView* show(QSize size = {900, 640}) {
        AppState& made = shell.makeState();
        return shell.show(new HistoryView(made), size);
    }
    AppState& state() { return *shell.state; }

    // A file of the home folder with `contents`.
    std::string file(const std::string& name, std::string_view contents) {
        return shell.fixture.tree.file("Users/a/Documents/" + name, contents);
    }

    // Deletes each path in its way, as one silent run, and waits for its end.
    void remove(const std::vector<std::pair<std::string, Removal>>& items) {
        std::vector<DeletionRequest> requests;
        for (const auto& [path, removal] : items) {
            // Every request is confirmed at Review risk, so the run goes ahead without asking the
            // user.
            requests.push_back({.path = path, .removal = removal, .confirmedRisk = Risk::Review});
        }
        bool ended = false;
        // The callback only flips `ended`; QTRY_VERIFY keeps the event loop turning until it does,
        // so the page's rows are in place once remove returns.
        test::AppStateAccess(state()).runDeletion(
            std::move(requests), true, [&ended](const DeletionReport&) { ended = true; });
        QTRY_VERIFY(ended);
    }

    test::ShellFixture shell;
};

// An index outside the model gives an empty QVariant, so this returns an empty string instead of
// failing.
QString cell(const HistoryView* view, int row, int column, int role = Qt::DisplayRole) {
    return view->model().index(row, column).data(role).toString();
}

// The row of the entry whose original path ends in `name`.
int rowOf(const HistoryView* view, const QString& name) {
    // A linear scan over the Item column, which shows only the file name; -1 means no row matched,
    // so callers check it before using it.
    for (int row = 0; row < view->model().rowCount(); ++row) {
        if (cell(view, row, HistoryModel::Item) == name) {
            return row;
        }
    }
    return -1;
}

// Found by object name, which must match the name the view gives its widget, or this returns null.
QPushButton* clearButton(const HistoryView* view) {
    return view->findChild<QPushButton*>(QStringLiteral("clearHistoryButton"));
}

SymbolNote* note(const HistoryView* view, const char* name) {
    return view->findChild<SymbolNote*>(QLatin1String(name));
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    void withoutEntriesTheTableIsEmpty() {
        HistoryFixture f;
        HistoryView* view = f.show();
        QCOMPARE(view->model().rowCount(), 0);
        QVERIFY(!clearButton(view)->isEnabled());
        QVERIFY(!view->findChild<FailuresCard*>()->isVisible());
    }

    // Only an entry still in the Trash, whose original place is free, offers a restore; a
    // forced restore of one whose place is taken leaves both items as they are and says why.
    void entriesOfferARestoreOnlyWhenItCanWork() {
        HistoryFixture f;
        HistoryView* view = f.show();
        // Four files: one deleted for good and three sent to the Trash, so the page has 4 entries
        // and Clear is enabled.
        const std::string gone = f.file("gone.txt", "gone");
        const std::string trashed = f.file("trashed.txt", "trashed");
        const std::string emptied = f.file("emptied.txt", "emptied");
        const std::string occupied = f.file("occupied.txt", "old");
        f.remove({{gone, Removal::Permanent},
                  {trashed, Removal::Trash},
                  {emptied, Removal::Trash},
                  {occupied, Removal::Trash}});
        QCOMPARE(view->model().rowCount(), 4);
        QVERIFY(clearButton(view)->isEnabled());
        const int emptiedRow = rowOf(view, "emptied.txt");
        // Removing the Trash copy of emptied.txt leaves its entry with nothing to restore.
        std::filesystem::remove(*view->model().rowAt(emptiedRow).trashPath);
        // A new occupied.txt now takes the original place of the trashed one.
        f.file("occupied.txt", "new");
        // The page looks at the Trash again each time it is shown.
        view->hide();
        view->show();

        // Each case gives the Method text and whether the Restore cell reads "Restore" (an empty
        // string means no button).
        const struct {
            const char* name;
            const char* method;
            bool restorable;
        } cases[] = {{"gone.txt", "Deleted", false},
                     {"trashed.txt", "Trash", true},
                     {"emptied.txt", "Trash", false},
                     {"occupied.txt", "Trash", false}};
        for (const auto& c : cases) {
            const int row = rowOf(view, c.name);
            QVERIFY2(row >= 0, c.name);
            QCOMPARE(cell(view, row, HistoryModel::Method), QString(c.method));
            QCOMPARE(cell(view, row, HistoryModel::Restore),
                     c.restorable ? QString("Restore") : QString());
        }
        const int row = rowOf(view, "trashed.txt");
        // DetailRole gives the full original path with the home folder written as "~".
        QCOMPARE(cell(view, row, HistoryModel::Item, DetailRole),
                 QString("~/Documents/trashed.txt"));
        QCOMPARE(cell(view, row, HistoryModel::Date),
                 QString::fromStdString(shortDateTimeText(f.shell.fixture.clock.now())));

        const int occupiedRow = rowOf(view, "occupied.txt");
        const std::string inTrash = *view->model().rowAt(occupiedRow).trashPath;
        // A forced restore onto the taken place must keep the new file, keep the Trash copy, and
        // report through the page's note instead of a toast.
        view->restoreRow(occupiedRow);
        QCOMPARE(contentsOf(occupied), std::string("new"));
        QCOMPARE(contentsOf(inTrash), std::string("old"));
        QVERIFY(!view->model().rowAt(rowOf(view, "occupied.txt")).restored);
        QVERIFY(!f.state().toast().has_value());
        SymbolNote* why = note(view, "historyRestoreFailure");
        QVERIFY(why->isVisible());
        QCOMPARE(why->text(), QString("“occupied.txt” wasn’t restored. Something now stands at the "
                                      "item’s original place, so it stays in the Trash."));
        QCOMPARE(why->accessibleName(), why->text());

        // A successful restore hides the earlier failure note.
        view->restoreRow(rowOf(view, "trashed.txt"));
        QVERIFY(!why->isVisible());
    }

    // A history that cannot be written says so on the page, with the reason, until a write
    // succeeds; what it holds is kept meanwhile.
    void aFailedSaveIsShownUntilAWriteSucceeds() {
        HistoryFixture f;
        bool refuse = false;
        // While `refuse` is set, every history write fails with ENOSPC; otherwise it writes the
        // file atomically as usual.
        f.shell.services.writeHistory = [&refuse](std::string_view path,
                                                  std::string_view contents) {
            return refuse ? Result<void>(FileError{.code = ENOSPC,
                                                   .operation = FileOperation::Write,
                                                   .path = std::string(path)})
                          : writeFileAtomically(path, contents);
        };
        HistoryView* view = f.show();
        SymbolNote* failure = note(view, "historySaveFailure");
        QVERIFY(!failure->isVisible());
        refuse = true;
        f.remove({{f.file("kept.txt", "kept"), Removal::Trash}});
        QVERIFY(failure->isVisible());
        QCOMPARE(failure->text(),
                 QString("Deletion history couldn't be saved: No space left on device"));
        QCOMPARE(view->model().rowCount(), 1);

        refuse = false;
        // An empty run still writes the history, and since that write succeeds it clears the note;
        // the row count of 1 shows the entry was kept while saving failed.
        f.remove({});
        QVERIFY(!failure->isVisible());
        QCOMPARE(view->model().rowCount(), 1);
    }

    void theFailuresCardShowsTheFirstEight() {
        HistoryFixture f;
        HistoryView* view = f.show();
        std::vector<DeletionFailure> failures;
        // Eleven failures, but the card lists eight: paths start at item0 and the last reason
        // shown is "Reason 7", the one at index 7.
        for (int i = 0; i < 11; ++i) {
            failures.push_back(
                {.path = f.shell.fixture.locations.home + "/item" + std::to_string(i),
                 .reason = "Reason " + std::to_string(i)});
        }
        test::AppStateAccess(f.state()).setFailures(failures);
        auto* card = view->findChild<FailuresCard*>();
        QVERIFY(card->isVisible());
        QCOMPARE(card->findChild<ElidedLabel*>(QStringLiteral("failuresHeading"))->text(),
                 QString("Couldn’t be deleted in the last operation"));
        const auto paths = card->findChildren<ElidedLabel*>(QStringLiteral("failurePath"));
        QCOMPARE(paths.size(), 8);
        // The home folder prefix is shown as "~".
        QCOMPARE(paths.front()->text(), QString("~/item0"));
        QCOMPARE(card->findChildren<ElidedLabel*>(QStringLiteral("failureReason")).back()->text(),
                 QString("Reason 7"));

        test::AppStateAccess(f.state()).setFailures({});
        QVERIFY(!card->isVisible());
    }

    void clearingForgetsTheEntriesButNotTheTrash() {
        HistoryFixture f;
        HistoryView* view = f.show();
        f.remove({{f.file("kept.txt", "kept"), Removal::Trash}});
        // The Trash path is taken before clearing, because the row holding it goes away when the
        // history is cleared.
        const std::string inTrash = *view->model().rowAt(0).trashPath;
        QTest::mouseClick(clearButton(view), Qt::LeftButton);
        QCOMPARE(view->model().rowCount(), 0);
        QVERIFY(!clearButton(view)->isEnabled());
        QCOMPARE(contentsOf(inTrash), std::string("kept"));
        // Clearing rewrites the history file as an empty JSON array.
        QCOMPARE(contentsOf(f.state().history().fileLocation()), std::string("[]"));
    }

    // A click on the button brings the item back byte for byte, and the file records it.
    void aRestoreBringsTheItemBack() {
        HistoryFixture f;
        HistoryView* view = f.show();
        // The length 15 is given explicitly so the bytes after the embedded NUL are kept: "bytes"
        // (5) + NUL (1) + "and" (3) + 0xff (1) + " more" (5).
        const std::string contents("bytes\0and\xff more", 15);
        const std::string path = f.file("back.bin", contents);
        f.remove({{path, Removal::Trash}});
        QVERIFY(!std::filesystem::exists(path));
        QTableView& table = view->table();
        // The click lands at the centre of the Restore cell, as a user's click would.
        const QRect button = table.visualRect(view->model().index(0, HistoryModel::Restore));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, button.center());

        QCOMPARE(contentsOf(path), contents);
        QCOMPARE(cell(view, 0, HistoryModel::Method), QString("Restored"));
        QCOMPARE(
            view->model().index(0, HistoryModel::Method).data(Qt::ForegroundRole).value<QColor>(),
            Theme::safe());
        QCOMPARE(cell(view, 0, HistoryModel::Restore), QString());
        QVERIFY(!f.state().toast().has_value());
        QVERIFY(QString::fromStdString(contentsOf(f.state().history().fileLocation()))
                    .contains("\"restored\":true"));
    }

    void theModelKeepsToTheRules() {
        HistoryFixture f;
        f.shell.makeState();
        // The model is fed entries directly, without a view, while ModelChecks watches the signals
        // it emits through the reset and the emptying that follow.
        HistoryModel model(f.shell.fixture.locations);
        test::ModelChecks tester(model);
        model.setEntries(
            {HistoryEntry{.originalPath = "/a/b"}, HistoryEntry{.originalPath = "/a/c"}});
        // Sorting is refused: the sort column stays -1 and "/a/b" is still first, in the order the
        // entries were given.
        model.sort(HistoryModel::Date, Qt::DescendingOrder);
        QCOMPARE(model.sortColumn(), -1);
        QCOMPARE(model.rowAt(0).originalPath, std::string("/a/b"));
        model.setEntries({});
    }
};

DORVALE_QT_TEST(HistoryTest)

} // namespace dorvale

#include "HistoryTest.moc"
