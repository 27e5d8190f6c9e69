/*
 * Tests the recommendations card, which starts a junk search when shown unless one is held or
 * running, shows a spinner until findings arrive, then lists one row per recommendation or a
 * "nothing urgent" label. FakeSearch replaces the junk scan service with one that blocks on a Gate
 * and counts its runs, so a test decides when findings arrive and how many searches ran. Clicking
 * a row performs its action on the state: it builds a deletion plan or starts or shows the smart
 * clean. Each test makes its own fixture and state, so nothing is shared between tests.
 */
#include "analysis/overview/RecommendationsCard.hpp"

#include "support/TestValues.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/app/Gate.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ActivitySpinner.hpp"
#include "widgets/RowButton.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>

namespace dorvale {

namespace {

using test::Gate;
using test::ShellFixture;

// Each of the `items` items gets size / items bytes by integer division, and any remainder is
// dropped. For example, 2,000,000,000 over 12 gives 166,666,666 each. Ids are "/t/" + rule +
// index.
JunkFinding finding(const char* rule, std::int64_t size, int items = 1) {
    JunkFinding found{.rule = test::catalogueRule(rule)};
    for (int i = 0; i < items; ++i) {
        found.items.push_back(JunkItem{.id = "/t/" + std::string(rule) + std::to_string(i),
                                       .ruleID = rule,
                                       .size = size / items,
                                       .fileCount = 1});
    }
    return found;
}

// A junk search held on a gate that counts its runs and finds `findings`.
struct FakeSearch {
    // The lambda holds its own copies of the gate's pass and the runs pointer, so it can still run
    // after the FakeSearch on the test's stack is gone. A run is counted before it waits at the
    // gate, so a blocked search already shows in runs. The same findings come back whatever rules
    // are passed.
    void install(AppServices& services, std::vector<JunkFinding> findings) {
        services.scanJunk = [pass = gate.pass(), runs = runs,
                             findings](std::span<const JunkRule>, const Locations&, const Clock&) {
            ++*runs;
            pass();
            return findings;
        };
    }

    Gate gate;
    // Atomic because the count is raised inside the service, which may run on another thread while
    // the test reads it.
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
};

// Collects each row's "recommendation" property in row order, so tests compare both which rows
// exist and their order.
QStringList ids(const RecommendationsCard& card) {
    QStringList list;
    for (const RowButton* row : card.rows()) {
        list.append(row->property("recommendation").toString());
    }
    return list;
}

} // namespace

class RecommendationsCardTest : public QObject {
    Q_OBJECT

private slots:
    void searchesForJunkWhenShownThenListsTheRows() {
        ShellFixture f;
        FakeSearch search;
        // Equal sizes keep the table's order: the Trash before the installers.
        search.install(f.services,
                       {finding("old-installers", 60'000'000), finding("trash", 60'000'000)});
        AppState& state = f.makeState();
        test::AppStateAccess(state).setScan(f.homeScan(), ScanTarget::home());
        auto* card = f.show(new RecommendationsCard(state));
        auto* spinner = card->findChild<ActivitySpinner*>(QStringLiteral("junkSpinner"));
        auto* empty = card->findChild<WrappingLabel*>(QStringLiteral("nothingUrgent"));
        // Showing the card has already started the search, since loading is on before the gate
        // opens.
        QVERIFY(state.junkLoading());
        QVERIFY(spinner->isVisible());
        QVERIFY(!empty->isVisible());
        QVERIFY(card->rows().empty());

        // With the gate open the two findings arrive; the row ids "trash" and "installers" come
        // from the rules "trash" and "old-installers".
        search.gate.open();
        QTRY_COMPARE(ids(*card), (QStringList{"trash", "installers"}));
        QVERIFY(!spinner->isVisible());
        QVERIFY(!empty->isVisible());
        QCOMPARE(search.runs->load(), 1);

        // The first row is the Trash, so its action sets a plan with that title.
        QTest::mouseClick(card->rows().front(), Qt::LeftButton);
        QVERIFY(state.plan().has_value());
        QCOMPARE(state.plan()->title, QStringLiteral("Empty the Trash"));
    }

    void startsNoSecondSearch() {
        // Two cases: a search already running when the card shows, and findings already held. In
        // neither case may showing the card emit junkLoadingChanged. The runs expected are 1 for
        // the earlier load and 0 for the held findings.
        for (const bool running : {true, false}) {
            ShellFixture f;
            FakeSearch search;
            search.install(f.services, {finding("trash", 60'000'000)});
            AppState& state = f.makeState();
            if (running) {
                state.loadJunk();
            } else {
                test::AppStateAccess(state).setJunk({finding("trash", 60'000'000)});
            }
            QSignalSpy loading(&state, &AppState::junkLoadingChanged);
            f.show(new RecommendationsCard(state));
            QCOMPARE(loading.count(), 0);
            search.gate.open();
            QTRY_VERIFY(!state.junkLoading());
            QCOMPARE(search.runs->load(), running ? 1 : 0);
        }
    }

    void saysWhenNothingIsWorthCleaning() {
        ShellFixture f;
        FakeSearch search;
        // A 50,000,000-byte Trash finding yields no row, unlike the 60,000,000-byte one above, so
        // only the label shows once the search ends.
        search.install(f.services, {finding("trash", 50'000'000)});
        AppState& state = f.makeState();
        auto* card = f.show(new RecommendationsCard(state));
        auto* empty = card->findChild<WrappingLabel*>(QStringLiteral("nothingUrgent"));
        QVERIFY(!empty->isVisible());
        search.gate.open();
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("Nothing urgent. Nice work!"));
        QVERIFY(card->rows().empty());
    }

    void aLongDetailMakesItsRowTaller() {
        ShellFixture f;
        AppState& state = f.makeState();
        // Twelve installer items over 2 GB give a detail long enough to wrap when the card is
        // narrow.
        test::AppStateAccess(state).setJunk({finding("old-installers", 2'000'000'000, 12)});
        auto* card = f.show(new RecommendationsCard(state), {900, 600});
        QTRY_COMPARE(card->rows().size(), std::size_t{1});
        RowButton* installers = card->rows().front();
        auto* detail = installers->findChild<WrappingLabel*>(QStringLiteral("detail"));
        QTRY_VERIFY(installers->height() > 0);
        const int wide = installers->height();

        // Both the window and the card are narrowed so the card's width really shrinks; the row
        // then grows as its detail wraps onto more lines.
        f.window->resize(260, 600);
        card->resize(260, 600);
        QTRY_VERIFY(installers->height() > wide);
        // The detail is at least as tall as heightForWidth asks, and that is more than one line of
        // its font.
        QVERIFY(detail->height() >= detail->heightForWidth(detail->width()));
        QVERIFY(detail->heightForWidth(detail->width()) > QFontMetrics(detail->font()).height());
    }

    // The guard lies in the state; the card only asks for the smart clean.
    void safeJunkOnlyShowsTheSmartCleanWhileItIsBusy() {
        ShellFixture f;
        FakeSearch search;
        search.install(f.services, {});
        AppState& state = f.makeState();
        // A user-caches finding shows as the single row "junk", and the empty search installed
        // above finds nothing.
        test::AppStateAccess(state).setJunk({finding("user-caches", 60'000'000)});
        test::AppStateAccess(state).setSmartPhase(SmartPhase::Cleaning);
        auto* card = f.show(new RecommendationsCard(state));
        QTRY_COMPARE(ids(*card), QStringList{"junk"});
        QSignalSpy loading(&state, &AppState::junkLoadingChanged);
        QTest::mouseClick(card->rows().front(), Qt::LeftButton);
        QCOMPARE(state.section(), AppSection::SmartClean);
        QCOMPARE(state.smartPhase(), SmartPhase::Cleaning);
        // Clicking while cleaning only shows the section; no new search starts and the phase stays
        // Cleaning.
        QCOMPARE(loading.count(), 0);

        test::AppStateAccess(state).setSmartPhase(SmartPhase::Done);
        // Once Done, the same click starts a new smart clean: the phase turns to Scanning, the
        // junk loads again, and it reaches Review when the gate opens.
        QTest::mouseClick(card->rows().front(), Qt::LeftButton);
        QCOMPARE(state.smartPhase(), SmartPhase::Scanning);
        QVERIFY(state.junkLoading());
        search.gate.open();
        QTRY_COMPARE(state.smartPhase(), SmartPhase::Review);
    }
};

DORVALE_QT_TEST(RecommendationsCardTest)

} // namespace dorvale

#include "RecommendationsCardTest.moc"
