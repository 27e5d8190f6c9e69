/*
 * Checks that a ScanPage shows its prompt until the app state holds a scan, then fills itself with
 * a widget from the factory it was given. A new result always rebuilds that widget, and a revision
 * change rebuilds it only when the options ask the page to follow the revision. Each test builds
 * its state through ShellFixture, changes it through AppStateAccess, and checks visibility, layout
 * and how many times the factory ran. A local label counts pointer enters, which shows whether
 * content rebuilt under a still pointer is told the pointer is over it.
 */
#include "common/ScanPage.hpp"

#include "support/app/AppStateAccess.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"

#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QtTest>

namespace dorvale {

namespace {

// Content that counts the times the pointer entered it.
class EnteredLabel : public QLabel {
public:
    // The counter belongs to the test and must outlive the label, since every enter writes through
    // this pointer.
    explicit EnteredLabel(int* entered)
        : QLabel(QStringLiteral("content"))
        , m_entered(entered) {}

protected:
    void enterEvent(QEnterEvent* event) override {
        // Counts first, then hands the event to QLabel so the label's own enter handling still
        // runs.
        ++*m_entered;
        QLabel::enterEvent(event);
    }

private:
    int* m_entered;
};

} // namespace

class ScanPageTest : public QObject {
    Q_OBJECT

private slots:
    void showsThePromptUntilAScanThenContentMadeFromEachResult() {
        test::ShellFixture f;
        AppState& state = f.makeState();
        test::AppStateAccess access(state);
        // Keeps the raw pointer of each result the factory receives, so a call can be matched to
        // the result the state holds.
        std::vector<const ScanResult*> madeFrom;
        auto* page = f.show(new ScanPage(state, *ScanPrompt::textsFor(AppSection::Large),
                                         [&](std::shared_ptr<const ScanResult> scan) {
                                             madeFrom.push_back(scan.get());
                                             return new QLabel(QStringLiteral("content"));
                                         }));
        QVERIFY(page->prompt()->isVisible());
        QVERIFY(page->content() == nullptr);
        QVERIFY(madeFrom.empty());

        // The first scan hides the prompt and runs the factory once.
        access.setScan(f.homeScan(), ScanTarget::home());
        QVERIFY(!page->prompt()->isVisible());
        QPointer<QWidget> first = page->content();
        QVERIFY(first && first->isVisible());
        // Exactly one call, and it was given the very result the state now holds, compared by
        // pointer.
        QCOMPARE(madeFrom, std::vector<const ScanResult*>{state.scan().get()});

        // Only a new result rebuilds the content; the old content goes.
        access.setRevision(state.revision() + 1);
        // This page was built without followsRevision, so a revision bump alone leaves the factory
        // count at one.
        QCOMPARE(madeFrom.size(), std::size_t{1});
        access.setScan(f.homeScan(), ScanTarget::home());
        QCOMPARE(madeFrom.size(), std::size_t{2});
        QVERIFY(page->content() != first);
        // QTRY_VERIFY polls while events run, so the old widget may be removed after setScan
        // returns.
        QTRY_VERIFY(first.isNull());
    }

    // A deletion announces the same result changed: only a page that follows the revision
    // makes its content anew. The header stays above the prompt and the content throughout.
    void aDeletionRemakesOnlyContentThatFollowsTheRevision_data() {
        QTest::addColumn<bool>("followsRevision");
        // Each row runs the test once, with followsRevision set to true in one row and false in
        // the other.
        QTest::newRow("follows") << true;
        QTest::newRow("keeps") << false;
    }

    void aDeletionRemakesOnlyContentThatFollowsTheRevision() {
        QFETCH(const bool, followsRevision);
        test::ShellFixture f;
        AppState& state = f.makeState();
        auto* header = new QLabel(QStringLiteral("header"));
        int made = 0;
        auto* page = f.show(new ScanPage(state, *ScanPrompt::textsFor(AppSection::Large),
                                         [&](const std::shared_ptr<const ScanResult>&) {
                                             ++made;
                                             return new QLabel(QStringLiteral("content"));
                                         },
                                         {.header = header, .followsRevision = followsRevision}));
        QVERIFY(header->isVisible());
        // Before any scan, the header is laid out above the prompt.
        QVERIFY(header->geometry().bottom() < page->prompt()->geometry().top());

        test::AppStateAccess(state).setScan(f.homeScan(), ScanTarget::home());
        QCOMPARE(made, 1);
        // Polled, because the layout around the newly made content may settle only after events
        // run.
        QTRY_VERIFY(header->geometry().bottom() < page->content()->geometry().top());
        // Removing one deleted file is enough to bump the revision, which rebuilds only in the
        // "follows" row.
        test::AppStateAccess(state).removeDeleted({f.fixture.locations.homePath("movie.mov")});
        QCOMPARE(made, followsRevision ? 2 : 1);
        QVERIFY(header->isVisible());
    }

    // Content made anew for a revision under a pointer that did not move is told the pointer
    // is over it, unscrolled as well.
    void contentMadeAnewForARevisionLearnsThePointerIsOverIt() {
        test::ShellFixture f;
        AppState& state = f.makeState();
        int entered = 0;
        auto* page = f.show(new ScanPage(
            state, *ScanPrompt::textsFor(AppSection::Overview),
            [&](const std::shared_ptr<const ScanResult>&) { return new EnteredLabel(&entered); },
            {.followsRevision = true, .scrolls = true}));
        test::AppStateAccess access(state);
        access.setScan(f.homeScan(), ScanTarget::home());
        // Parks the real cursor at the centre of the current content, where the rebuilt content
        // will also appear.
        QCursor::setPos(page->content()->mapToGlobal(page->content()->rect().center()));
        // The first content may already have counted an enter from the cursor move, so the count
        // restarts here.
        entered = 0;
        access.setRevision(state.revision() + 1);
        // The rebuilt content got exactly one enter although the pointer never moved.
        QCOMPARE(entered, 1);
    }
};

// Registers the class as a Qt test case.
DORVALE_QT_TEST(ScanPageTest)

} // namespace dorvale

#include "ScanPageTest.moc"
