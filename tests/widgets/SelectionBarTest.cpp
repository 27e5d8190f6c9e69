/*
 * Tests SelectionBar at the foot of a shown page. The bar stays hidden until setSelection gives a
 * non-zero count, then shows the count and the size in named ElidedLabel children. Its two named
 * buttons emit clearRequested and actionRequested, and takeDeleteKeyOf lets Delete in a list run
 * the action. The Page fixture shows a 640×400 window with a stretch above the bar.
 */
#include "widgets/SelectionBar.hpp"

#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace dorvale {

namespace {

struct Page {
    explicit Page(const QString& actionTitle = QStringLiteral("Move to Trash")) {
        window.resize(640, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->addStretch();
        // The window's layout owns the bar, so the bar is freed when the Page goes out of scope.
        bar = new SelectionBar(actionTitle);
        layout->addWidget(bar);
        window.show();
    }

    [[nodiscard]] QString text(const char* name) const {
        // The label is found by object name and used without a check, so the name must be one of
        // the bar's labels.
        return bar->findChild<ElidedLabel*>(QString::fromLatin1(name))->text();
    }

    QWidget window;
    SelectionBar* bar = nullptr;
};

} // namespace

class SelectionBarTest : public QObject {
    Q_OBJECT

private slots:
    void theBarShowsOnlyWithASelection() {
        Page page;
        QVERIFY(!page.bar->isVisible());
        // 2,500,000 bytes is shown as "2.5 MB", so a megabyte here is 1,000,000 bytes. A count of
        // 0 hides the bar again.
        page.bar->setSelection(1, 2'500'000);
        QVERIFY(page.bar->isVisible());
        QCOMPARE(page.text("selectionCount"), QStringLiteral("1 selected"));
        QCOMPARE(page.text("selectionSize"), QStringLiteral("2.5 MB"));
        page.bar->setSelection(0, 0);
        QVERIFY(!page.bar->isVisible());
    }

    void aZeroOrNegativeSizeShowsZeroBytes() {
        Page page;
        page.bar->setSelection(3, 0);
        QCOMPARE(page.text("selectionSize"), QStringLiteral("0 bytes"));
        // A negative size is shown as 0 bytes, the same as zero.
        page.bar->setSelection(3, -5);
        QCOMPARE(page.text("selectionSize"), QStringLiteral("0 bytes"));
    }

    void theButtonsReportTheirClicks() {
        Page page;
        page.bar->setSelection(2, 10);
        QSignalSpy cleared(page.bar, &SelectionBar::clearRequested);
        QSignalSpy acted(page.bar, &SelectionBar::actionRequested);
        QTest::mouseClick(page.bar->findChild<QPushButton*>(QStringLiteral("deselectButton")),
                          Qt::LeftButton);
        QTest::mouseClick(page.bar->findChild<QPushButton*>(QStringLiteral("selectionAction")),
                          Qt::LeftButton);
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(acted.count(), 1);
    }

    // A long action title is cut, so the bar never grows wider than its page.
    void aLongActionTitleKeepsTheBarWithinThePage() {
        const QString title = QStringLiteral("Move 1,234,567 selected files and folders from "
                                             "every scanned volume to the Trash right now");
        Page page(title);
        // The count is formatted with thousands separators, as under the en_US locale that the
        // shared main sets.
        page.bar->setSelection(1'234'567, 9'876'543'210'000);
        auto* action = page.bar->findChild<QPushButton*>(QStringLiteral("selectionAction"));
        // The button keeps the full title as its text and as its tool tip. Its width must still
        // stay within 320 pixels, half the window, and the bar's minimum width within the window's
        // width.
        QCOMPARE(action->text(), title);
        QCOMPARE(action->toolTip(), title);
        QVERIFY(action->width() <= 320);
        QVERIFY(page.bar->minimumSizeHint().width() <= page.window.width());
        QCOMPARE(page.text("selectionCount"), QStringLiteral("1,234,567 selected"));
    }

    // Delete in the bar's list runs its action, as its button does, only while there is a
    // selection to act on; Delete in a field beside the list edits the field.
    void deleteInTheListRunsTheAction() {
        Page page;
        auto* list = new QListWidget;
        auto* field = new QLineEdit(QStringLiteral("name"));
        page.window.layout()->addWidget(field);
        page.window.layout()->addWidget(list);
        // The sequence checks Delete in the list in four states. With no selection, nothing is
        // emitted. With a selection, the action is emitted once. With the action button disabled,
        // nothing more is emitted. With the field focused, the key edits the field instead: with
        // the cursor at 0, "name" becomes "ame".
        page.bar->takeDeleteKeyOf(*list);
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        QSignalSpy acted(page.bar, &SelectionBar::actionRequested);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(acted.count(), 0);
        page.bar->setSelection(2, 10);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(acted.count(), 1);
        page.bar->findChild<QPushButton*>(QStringLiteral("selectionAction"))->setEnabled(false);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(acted.count(), 1);
        page.bar->findChild<QPushButton*>(QStringLiteral("selectionAction"))->setEnabled(true);
        field->setFocus();
        field->setCursorPosition(0);
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(acted.count(), 1);
        QCOMPARE(field->text(), QStringLiteral("ame"));
    }

    // A bar not yet placed in its page stays hidden instead of opening as a window.
    void aBarWithoutItsPageNeverOpensAWindow() {
        // The bar has no parent yet, so unique_ptr owns it. Once it is in the page's layout the
        // page owns it, and release() keeps it from being deleted twice.
        auto bar = std::make_unique<SelectionBar>(QStringLiteral("Delete"));
        bar->setSelection(2, 100);
        QVERIFY(!bar->isVisible());
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(bar.get());
        SelectionBar* placed = bar.release();
        page.show();
        // QTRY_VERIFY keeps polling, since the bar may only become visible after the page is
        // shown.
        QTRY_VERIFY(placed->isVisible());
    }
};

DORVALE_QT_TEST(SelectionBarTest)

} // namespace dorvale

#include "SelectionBarTest.moc"
