/*
 * Tests the toast that RootView shows for the current AppState toast. Setting a toast in the state
 * makes RootView build a ToastView. A new toast replaces the old view, which plays its leaving
 * phase and is deleted, while an equal toast keeps its view. Tests cover placement, accessibility,
 * the optional detail and Undo, closing, the timed lifetime, `dismissIfCurrent` comparing against
 * the state's current toast, and clearing when the window goes.
 */
#include "shell/RootView.hpp"
#include "shell/ToastView.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"

#include <QAccessible>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace dorvale {

namespace {

using test::ShellFixture;

// Builds a Toast with only a message and an optional detail; leaving out the detail gives a toast
// that shows no detail label.
Toast toast(const QString& message, std::optional<QString> detail = std::nullopt) {
    return Toast{.message = message, .detail = std::move(detail)};
}

// Shows a RootView at 1040 by 680 so the toast has a page column to sit in.
struct Window {
    explicit Window(ShellFixture& f)
        : state(f.makeState())
        , root(f.show(new RootView(state), {1040, 680})) {}

    // Reads the current view's message label and dereferences both lookups, so it needs a toast to
    // be showing.
    [[nodiscard]] QString message() const {
        return root->toastView()->findChild<ElidedLabel*>(QStringLiteral("toastMessage"))->text();
    }

    AppState& state;
    RootView* root;
};

} // namespace

class ToastTest : public QObject {
    Q_OBJECT

private slots:
    void aToastShowsAtTheFootOfThePage() {
        ShellFixture f;
        Window w(f);
        // No view exists until the state holds a toast.
        QVERIFY(w.root->toastView() == nullptr);
        w.state.setToast(
            toast(QStringLiteral("Moved 3 items to the Trash"), QStringLiteral("1.2 GB freed")));
        ToastView* view = w.root->toastView();
        QVERIFY(view != nullptr && view->isVisible());
        QCOMPARE(w.message(), QStringLiteral("Moved 3 items to the Trash"));
        QCOMPARE(view->findChild<ElidedLabel*>(QStringLiteral("toastDetail"))->text(),
                 QStringLiteral("1.2 GB freed"));
        // Once in place, the panel sits 20 pixels above the page column's foot, centred.
        view->place();
        const QWidget* detail = view->parentWidget();
        // panelGeometry is in the view's own coordinates; translating by the view's position puts
        // it in the parent's.
        const QRect panel = view->panelGeometry().translated(view->pos());
        // QRect::bottom is inclusive, so the gap is height minus 1 minus bottom. For example, a
        // parent 600 high with the panel's bottom row at 579 leaves 20.
        QCOMPARE(detail->height() - 1 - panel.bottom(), 20);
        // A tolerance of one pixel absorbs the rounding of halving odd widths.
        QVERIFY(std::abs(panel.center().x() - detail->width() / 2) <= 1);
    }

    // The toast is a notification to assistive technology, named by its message.
    void aToastIsANotificationToAssistiveTechnology() {
        ShellFixture f;
        Window w(f);
        w.state.setToast(
            toast(QStringLiteral("Moved 3 items to the Trash"), QStringLiteral("1.2 GB freed")));
        // Qt's accessibility interface for the view exposes the Notification role, with the
        // message as Name and the detail as Description.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w.root->toastView());
        QCOMPARE(face->role(), QAccessible::Notification);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Moved 3 items to the Trash"));
        QCOMPARE(face->text(QAccessible::Description), QStringLiteral("1.2 GB freed"));
    }

    void aToastWithoutDetailOrEntriesShowsNeither() {
        ShellFixture f;
        Window w(f);
        // With no detail and no entries to undo, neither the detail label nor the Undo button is
        // created at all.
        w.state.setToast(toast(QStringLiteral("Nothing was deleted")));
        QVERIFY(w.root->toastView()->findChild<ElidedLabel*>(QStringLiteral("toastDetail")) ==
                nullptr);
        QVERIFY(w.root->toastView()->findChild<QPushButton*>(QStringLiteral("undoButton")) ==
                nullptr);
    }

    // Through the real deletion road and Trash: the deletion's toast offers Undo, which puts
    // the file back, and the restore's own toast takes its place.
    void undoPutsTheItemsBackAndItsToastTakesThePlace() {
        ShellFixture f;
        Window w(f);
        const std::string file = f.fixture.tree.file("Users/a/Desktop/note.txt", "hello");
        // Runs a real deletion of the file on the fixture's tree, confirmed at Review risk.
        test::AppStateAccess(w.state).runDeletion(
            {DeletionRequest{.path = file, .confirmedRisk = Risk::Review}}, false);
        // The deletion finishes through the event loop, so the test waits for its toast to appear.
        QTRY_VERIFY(w.state.toast().has_value());
        QVERIFY(!QFileInfo::exists(QString::fromStdString(file)));
        // QPointer lets the test compare with the deletion's view even after a newer one replaces
        // it.
        QPointer<ToastView> deletion = w.root->toastView();
        auto* undo = deletion->findChild<QPushButton*>(QStringLiteral("undoButton"));
        QVERIFY(undo != nullptr && undo->isVisible());
        QTest::mouseClick(undo, Qt::LeftButton);
        // Undo puts the file back before the click returns, and its toast replaces the deletion's
        // with no Undo of its own.
        QVERIFY(QFileInfo::exists(QString::fromStdString(file)));
        QVERIFY(w.root->toastView() != deletion);
        QCOMPARE(w.message(), QStringLiteral("1 item restored"));
        QVERIFY(w.root->toastView()->findChild<QPushButton*>(QStringLiteral("undoButton")) ==
                nullptr);
    }

    void aNewToastReplacesTheOld() {
        ShellFixture f;
        Window w(f);
        w.state.setToast(toast(QStringLiteral("First")));
        // Kept as QPointer because the replaced view deletes itself later, which nulls the
        // pointer.
        QPointer<ToastView> first = w.root->toastView();
        w.state.setToast(toast(QStringLiteral("Second")));
        QCOMPARE(w.message(), QStringLiteral("Second"));
        QVERIFY(w.root->toastView() != first);
        // The old view is not destroyed at once: it is marked leaving while it moves out.
        QVERIFY(first->isLeaving());
        // The old one moves out and goes.
        QTRY_VERIFY(first.isNull());
        // Setting the same toast again keeps its view.
        ToastView* second = w.root->toastView();
        // Setting a toast equal to the current one keeps the existing view, so a no-op set causes
        // no flicker.
        w.state.setToast(w.state.toast());
        QCOMPARE(w.root->toastView(), second);
    }

    void closingClearsTheToast() {
        ShellFixture f;
        Window w(f);
        w.state.setToast(toast(QStringLiteral("Restored 1 item")));
        QPointer<ToastView> view = w.root->toastView();
        auto* close = view->findChild<QToolButton*>(QStringLiteral("closeToastButton"));
        QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!w.state.toast());
        QVERIFY(w.root->toastView() == nullptr);
        QTRY_VERIFY(view.isNull());
    }

    // With a short lifetime: a toast replaced at once never gets cleared by the first one's
    // wait, and clears itself once its own wait is over.
    void aToastClearsItselfAfterItsLifetime() {
        ShellFixture f;
        // A 150 ms lifetime keeps the wait short enough for QTRY_VERIFY.
        f.services.delays.toastLifetime = std::chrono::milliseconds(150);
        Window w(f);
        QSignalSpy changed(&w.state, &AppState::toastChanged);
        w.state.setToast(toast(QStringLiteral("First")));
        w.state.setToast(toast(QStringLiteral("Second")));
        QTRY_VERIFY(!w.state.toast());
        // Exactly three changes: setting First, setting Second, and the clear when Second's own
        // wait ends. A clear left over from First's wait would add one more.
        QCOMPARE(changed.count(), 3);
        QVERIFY(w.root->toastView() == nullptr);
    }

    void anOlderWaitLeavesANewerToastAlone() {
        ShellFixture f;
        AppState& state = f.makeState();
        // An unshown parent gives the view an owner without RootView, so the test drives
        // `dismissIfCurrent` directly.
        QWidget parent;
        const Toast first = toast(QStringLiteral("First"));
        ToastView firstView(state, first, &parent);
        state.setToast(first);
        state.setToast(toast(QStringLiteral("Second")));
        // The state now holds Second, which differs from the view's toast, so nothing is cleared.
        firstView.dismissIfCurrent();
        QCOMPARE(state.toast()->message, QStringLiteral("Second"));
        state.setToast(first);
        // First is current again, being equal to the view's toast, so this time the state is
        // cleared.
        firstView.dismissIfCurrent();
        QVERIFY(!state.toast());
    }

    void aToastShownWhenTheWindowGoesIsCleared() {
        ShellFixture f;
        Window w(f);
        w.state.setToast(toast(QStringLiteral("Moved 1 item to the Trash")));
        // Destroying the window clears the state's toast, so no toast outlives its window.
        f.window.reset();
        QVERIFY(!w.state.toast());
    }
};

DORVALE_QT_TEST(ToastTest)

} // namespace dorvale

#include "ToastTest.moc"
