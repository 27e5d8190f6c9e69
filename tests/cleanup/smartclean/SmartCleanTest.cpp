/*
 * Tests the smart clean flow through its phases Idle, Scanning, Review, Cleaning and Done.
 * SmartCleanFixture supplies chosen junk findings and zero delay floors, and a test sets a floor
 * to an hour to hold a phase. Tests drive AppState directly (startSmartClean, setSmartSelection,
 * cleanJunk) or click and key widgets found by object name. They check that the view's stage, step
 * indicator, cards, badges and buttons follow. Data-driven cases check the step indicator's looks
 * and the report lines, and AppStateAccess sets a report or a scan directly so DoneStage can be
 * shown without a real clean.
 */
#include "app/AppState.hpp"
#include "cleanup/smartclean/DoneStage.hpp"
#include "cleanup/smartclean/GroupCard.hpp"
#include "cleanup/smartclean/IdleStage.hpp"
#include "cleanup/smartclean/Promise.hpp"
#include "cleanup/smartclean/ReviewStage.hpp"
#include "cleanup/smartclean/SmartCleanFixture.hpp"
#include "cleanup/smartclean/SmartStartButton.hpp"
#include "cleanup/smartclean/StepIndicator.hpp"
#include "cleanup/smartclean/WorkingStage.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/AcknowledgeBox.hpp"
#include "widgets/DiskRing.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/GradientLabel.hpp"
#include "widgets/PrimaryButton.hpp"
#include "widgets/RiskBadge.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>

namespace dorvale {

namespace {

using namespace std::chrono_literals;
using test::SmartCleanFixture;

// qFatal ends the whole run at once when a name is missing, instead of letting a test go on with a
// null pointer. The widget type defaults to QPushButton.
template <typename Widget = QPushButton>
Widget* find(const QWidget* root, const char* name) {
    auto* found = root->findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("No widget named %s", name);
    }
    return found;
}

// Reads the text of a WrappingLabel found by name, through find.
QString textOf(const QWidget* root, const char* name) {
    return find<WrappingLabel>(root, name)->text();
}

// The rule ids of the cards' checkboxes, card by card, "on" or "off" after each.
QStringList cardRows(const QWidget* view) {
    // findChildren returns cards, and checkboxes within each card, in creation order, so the rows
    // follow the page. Each entry is the checkbox text and its state, for example "App caches on".
    QStringList rows;
    for (const GroupCard* card : view->findChildren<GroupCard*>()) {
        for (const QCheckBox* box : card->findChildren<QCheckBox*>()) {
            rows << QStringLiteral("%1 %2").arg(box->text(), box->isChecked() ? "on" : "off");
        }
    }
    return rows;
}

} // namespace

class SmartCleanTest : public QObject {
    Q_OBJECT

private slots:
    // The phase travels as an int and is cast back to SmartPhase in the test. Each step string
    // joins the letters of its set flags in the order r, t, c, a.
    void stepsFollowThePhase_data() {
        QTest::addColumn<int>("phase");
        // Per step: r reached, t ticked, c current, a ahead; then the two connectors.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("connectors");
        const auto row = [](const char* name, SmartPhase phase, QStringList steps,
                            QList<bool> connectors) {
            QTest::newRow(name) << static_cast<int>(phase) << steps << connectors;
        };
        // Idle and Scanning look alike: Scan is reached and current, the rest ahead, and no
        // connector is reached.
        row("idle", SmartPhase::Idle, {"rc", "a", "a"}, {false, false});
        row("scanning", SmartPhase::Scanning, {"rc", "a", "a"}, {false, false});
        // In Review, Scan is reached and ticked, Review is reached and current, and the first
        // connector is reached.
        row("review", SmartPhase::Review, {"rt", "rc", "a"}, {true, false});
        row("cleaning", SmartPhase::Cleaning, {"rt", "rt", "rc"}, {true, true});
        // Done differs from Cleaning only in that the last step is ticked as well as current.
        row("done", SmartPhase::Done, {"rt", "rt", "rtc"}, {true, true});
    }

    void stepsFollowThePhase() {
        QFETCH(int, phase);
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, connectors);
        // steps() and connectorReached() are static, so the looks are checked without building a
        // widget.
        const auto shown = StepIndicator::steps(static_cast<SmartPhase>(phase));
        QStringList looks;
        for (const StepIndicator::Step& step : shown) {
            looks << QString::fromLatin1("%1%2%3%4")
                         .arg(step.reached ? "r" : "", step.ticked ? "t" : "",
                              step.current ? "c" : "", step.ahead ? "a" : "");
        }
        QCOMPARE(looks, steps);
        QCOMPARE(shown[0].title, QStringLiteral("Scan"));
        QCOMPARE(shown[2].title, QStringLiteral("Clean"));
        // Connector 0 joins the first and second steps, and connector 1 joins the second and
        // third.
        QCOMPARE((QList<bool>{StepIndicator::connectorReached(static_cast<SmartPhase>(phase), 0),
                              StepIndicator::connectorReached(static_cast<SmartPhase>(phase), 1)}),
                 connectors);
    }

    // The flow keeps its place in the state: a view made in any phase shows that phase's stage.
    void aViewShowsTheStageOfThePhaseItIsMadeIn() {
        SmartCleanFixture f;
        // Both floors are set to an hour so the flow stays in Scanning however fast the scan
        // returns.
        f.shell.services.delays.smartScanFloor = 1h;
        f.shell.services.delays.smartCleanFloor = 1h;
        SmartCleanView* view = f.show();
        QVERIFY(qobject_cast<IdleStage*>(view->stage()) != nullptr);

        f.state().startSmartClean();
        auto* working = qobject_cast<WorkingStage*>(view->stage());
        QVERIFY(working != nullptr);
        QCOMPARE(working->title(), QStringLiteral("Looking for files you don’t need…"));
        QCOMPARE(view->stepIndicator()->phase(), SmartPhase::Scanning);
        // Coming back to the section while it searches: a new view of the same phase.
        SmartCleanView again(f.state());
        QVERIFY(qobject_cast<WorkingStage*>(again.stage()) != nullptr);
        // The working stage offers no buttons while the search runs.
        QCOMPARE(view->stage()->findChildren<QAbstractButton*>().size(), 0);
    }

    // With an hour's floor and an instant scan, junkLoadingChanged fires twice, once on start and
    // once on end. The phase still stays in Scanning after pending events are processed.
    void anInstantSearchWaitsForTheFloor() {
        SmartCleanFixture f;
        f.shell.services.delays.smartScanFloor = 1h;
        f.show();
        QSignalSpy loading(&f.state(), &AppState::junkLoadingChanged);
        f.state().startSmartClean();
        QTRY_COMPARE(loading.count(), 2);
        // Flushes any queued phase change, so the comparison below sees what the events would have
        // done.
        QCoreApplication::processEvents();
        QCOMPARE(f.state().smartPhase(), SmartPhase::Scanning);
    }

    void aSlowSearchMovesOnWhenItEnds() {
        SmartCleanFixture f;
        // The scan is held, and with a zero floor the phase can only advance once release() lets
        // the result through.
        f.junk.hold();
        SmartCleanView* view = f.show();
        std::optional<SmartPhase> phaseAtResult;
        QObject::connect(&f.state(), &AppState::junkChanged, view,
                         [&] { phaseAtResult = f.state().smartPhase(); });
        f.state().startSmartClean();
        QTRY_COMPARE(f.junk.scans(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(f.state().smartPhase(), SmartPhase::Scanning);
        f.junk.release();
        QTRY_COMPARE(f.state().smartPhase(), SmartPhase::Review);
        QCOMPARE(phaseAtResult, SmartPhase::Scanning);
        QVERIFY(qobject_cast<ReviewStage*>(view->stage()) != nullptr);
        QCOMPARE(view->stepIndicator()->phase(), SmartPhase::Review);
    }

    void theStartPageShowsTheVolumeOnlyWhenItIsKnown() {
        // Each round builds a fresh fixture. Resetting volume makes the volume unknown, which
        // hides the ring and the sentence but keeps the button, the headline and all three
        // promises.
        for (const bool known : {true, false}) {
            SmartCleanFixture f;
            if (!known) {
                f.shell.fixture.volume.reset();
            }
            SmartCleanView* view = f.show();
            QCOMPARE(find<DiskRing>(view, "diskRing")->isVisible(), known);
            QCOMPARE(find<WrappingLabel>(view, "freeSpaceSentence")->isVisible(), known);
            QVERIFY(find<SmartStartButton>(view, "startButton")->isVisible());
            QVERIFY(find<WrappingLabel>(view, "idleHeadline")->isVisible());
            QCOMPARE(view->findChildren<Promise*>().size(), 3);
            if (known) {
                // The fixture volume has 120 GB free of 500 GB, so used is 500e9 − 120e9 = 380e9
                // bytes.
                QCOMPARE(find<DiskRing>(view, "diskRing")->used(), 380'000'000'000);
                QCOMPARE(textOf(view, "freeSpaceSentence"),
                         QStringLiteral("You have 120 GB free of 500 GB. Dorvale only looks for "
                                        "files that macOS and your apps can recreate."));
            }
        }
    }

    // The three reassurances go onto more lines where they do not fit side by side, also in
    // a desktop's larger font: none is cut short, and none covers another.
    void thePromisesWrapRatherThanBeCut() {
        const QFont before = QApplication::font();
        // The guard restores the application font even when a failed check returns early, so later
        // tests keep their font.
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        for (const qreal scale : {1.0, 1.4}) {
            QFont font = before;
            font.setPointSizeF(before.pointSizeF() * scale);
            QApplication::setFont(font);
            // Each width gets a fresh fixture and view. Every promise must be unelided and inside
            // the view, and must not intersect any promise checked before it.
            for (const int width : {560, 900, 1500}) {
                SmartCleanFixture f;
                SmartCleanView* view = f.show({width, 900});
                const QList<Promise*> promises = view->findChildren<Promise*>();
                QCOMPARE(promises.size(), 3);
                QList<QRect> areas;
                for (const Promise* promise : promises) {
                    const QString where =
                        QStringLiteral("%1 at %2").arg(promise->title()).arg(width);
                    QVERIFY2(!promise->findChild<ElidedLabel*>()->isElided(), qPrintable(where));
                    const QRect area(promise->mapTo(view, QPoint()), promise->size());
                    QVERIFY2(view->rect().contains(area), qPrintable(where));
                    for (const QRect& other : areas) {
                        QVERIFY2(!other.intersects(area), qPrintable(where));
                    }
                    areas << area;
                }
            }
        }
    }

    void theStartButtonStartsTheSearch() {
        SmartCleanFixture f;
        f.shell.services.delays.smartScanFloor = 1h;
        SmartCleanView* view = f.show();
        // The click moves the phase to Scanning at once, while the scan itself starts later, hence
        // QTRY_COMPARE for the count.
        QTest::mouseClick(find<SmartStartButton>(view, "startButton"), Qt::LeftButton);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Scanning);
        QTRY_COMPARE(f.junk.scans(), 1);
    }

    // Return clicks the page's main button, and only while that button can be clicked: the
    // start button starts the search; the clean button cleans once something is chosen.
    void returnClicksTheStagesButtonOnlyWhileItIsEnabled() {
        SmartCleanFixture f;
        const JunkFinding caches = f.finding("user-caches", 1, 4096);
        test::ChosenJunk::writeItems(f.shell.fixture.tree, caches);
        f.junk.answer({caches});
        SmartCleanView* view = f.show();
        f.shell.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.shell.window.get()));
        // An empty selection keeps the clean button disabled on the review page that follows.
        f.state().setSmartSelection({});
        find<SmartStartButton>(view, "startButton")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Scanning);
        QTRY_COMPARE(f.state().smartPhase(), SmartPhase::Review);

        // Focus sits on the start over button, yet Return neither starts over nor cleans. Return
        // goes to the stage's main button, which stays disabled while nothing is chosen.
        find(view, "startOverButton")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Review);
        f.state().setSmartSelection({"user-caches"});
        // Once the selection holds the finding, Enter on the same focus starts the clean, which
        // reaches Done with zero floors.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Cleaning);
        QTRY_COMPARE(f.state().smartPhase(), SmartPhase::Done);
    }

    void reviewWithoutJunk() {
        SmartCleanFixture f;
        // A finding a deletion emptied counts as nothing found.
        JunkFinding emptied = f.finding("user-caches", 0);
        f.junk.answer({emptied});
        SmartCleanView* view = f.show();
        f.reachReview();
        QCOMPARE(find<GradientLabel>(view, "selectedBytes")->text(), QStringLiteral("0 bytes"));
        QVERIFY(find<ElidedLabel>(view, "nothingFound")->isVisible());
        QCOMPARE(find<ElidedLabel>(view, "nothingFound")->text(),
                 QStringLiteral("Your Mac is clean. No junk found."));
        QVERIFY(view->findChildren<GroupCard*>().isEmpty());
        QVERIFY(!find<PrimaryButton>(view, "cleanButton")->isEnabled());
        // Asking the state to clean with nothing found leaves the phase in Review.
        f.state().cleanJunk(false);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Review);

        // See details switches the section to Junk but keeps the phase, so Start over still works
        // on the same view.
        QTest::mouseClick(find(view, "seeDetailsButton"), Qt::LeftButton);
        QCOMPARE(f.state().section(), AppSection::Junk);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Review);
        QTest::mouseClick(find(view, "startOverButton"), Qt::LeftButton);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Idle);
        QVERIFY(qobject_cast<IdleStage*>(view->stage()) != nullptr);
    }

    // Groups in their fixed order whatever the order of the findings; totals of every finding;
    // badges only for rules that are not safe; the header and the button only for the chosen.
    void reviewShowsTheGroupsAndTheChosenBytes() {
        SmartCleanFixture f;
        // The findings arrive out of group order. A size is per item: user-logs counts 2 ×
        // 1,000,000, so System Junk totals 2 MB + 3 MB + 0.3 MB = 5.3 MB.
        f.junk.answer({f.finding("old-installers", 1, 7'000'000),
                       f.finding("user-logs", 2, 1'000'000), f.finding("trash", 1, 500'000),
                       f.finding("user-caches", 1, 3'000'000),
                       f.finding("system-logs", 1, 300'000)});
        SmartCleanView* view = f.show();
        // "no-such-rule" stays in the selection but matches no finding, so it adds no bytes.
        f.state().setSmartSelection({"user-caches", "no-such-rule"});
        f.reachReview();

        QStringList groups;
        QStringList totals;
        for (const GroupCard* card : view->findChildren<GroupCard*>()) {
            groups << card->accessibleName();
            totals << find<QLabel>(card, "groupTotal")->text();
        }
        QCOMPARE(groups, (QStringList{"System Junk", "Trash", "Downloads"}));
        QCOMPARE(totals, (QStringList{"5.3 MB", "500 KB", "7 MB"}));
        QCOMPARE(cardRows(view),
                 (QStringList{"Logs and crash reports off", "App caches on", "System logs off",
                              "Trash off", "Installers in Downloads off"}));
        QStringList badged;
        for (const RiskBadge* badge : view->findChildren<RiskBadge*>()) {
            QVERIFY(badge->isCompact());
            badged << RiskBadge::riskTitle(badge->risk());
        }
        // Exactly two badges are shown, both compact and both titled Review.
        QCOMPARE(badged, (QStringList{"Review", "Review"}));

        auto* clean = find<PrimaryButton>(view, "cleanButton");
        QCOMPARE(find<GradientLabel>(view, "selectedBytes")->text(), QStringLiteral("3 MB"));
        QCOMPARE(clean->text(), QStringLiteral("Clean 3 MB"));
        QVERIFY(clean->isEnabled());

        auto* card = view->findChildren<GroupCard*>().front();
        card->checkBox("user-caches")->click();
        // Unticking App caches leaves only the unknown id selected, which counts for 0 bytes and
        // disables the button.
        QCOMPARE(f.state().smartSelection(), (std::set<std::string>{"no-such-rule"}));
        QVERIFY(!clean->isEnabled());
        QCOMPARE(clean->text(), QStringLiteral("Clean 0 bytes"));
        card->checkBox("user-logs")->click();
        // Ticking user-logs selects 2 items of 1,000,000 bytes each, hence "Clean 2 MB".
        QCOMPARE(clean->text(), QStringLiteral("Clean 2 MB"));
        QVERIFY(clean->isEnabled());
    }

    // The review page is this road's confirmation: each rule says how its items go, a rule
    // that needs review waits for the acknowledgement (Return too), choosing another such
    // rule takes it back, and the pages after it say what was really done.
    void reviewRulesWaitForTheAcknowledgement() {
        SmartCleanFixture f;
        const JunkFinding caches = f.finding("user-caches", 1, 4096);
        const JunkFinding tools = f.finding("dot-cache", 2, 8192);
        const JunkFinding installers = f.finding("old-installers", 1, 4096);
        for (const JunkFinding& finding : {caches, tools, installers}) {
            // The items are written to the tree so the clean has real files to delete or trash,
            // and the test can check them afterwards.
            test::ChosenJunk::writeItems(f.shell.fixture.tree, finding);
        }
        f.junk.answer({tools, caches, installers});
        SmartCleanView* view = f.show();
        f.shell.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.shell.window.get()));
        f.state().setSmartSelection({"user-caches"});
        f.reachReview();
        QStringList removals;
        for (const GroupCard* card : view->findChildren<GroupCard*>()) {
            for (const ElidedLabel* label : card->findChildren<ElidedLabel*>("ruleRemoval")) {
                removals << label->text();
            }
        }
        // Removals are read card by card. The installers are the only ones moved to the Trash.
        QCOMPARE(removals,
                 (QStringList{"Deleted immediately", "Deleted immediately", "Moved to Trash"}));
        auto* review = qobject_cast<ReviewStage*>(view->stage());
        auto* clean = find<PrimaryButton>(view, "cleanButton");
        AcknowledgeBox* acknowledgement = review->acknowledgement();
        QVERIFY(!acknowledgement->isVisible());
        QVERIFY(clean->isEnabled());

        // The second card holds the dot-cache rule. Ticking it brings up the acknowledgement,
        // which names its 2 items, and disables Clean.
        auto* developer = view->findChildren<GroupCard*>()[1];
        developer->checkBox("dot-cache")->click();
        QVERIFY(acknowledgement->isVisible());
        QCOMPARE(acknowledgement->text(),
                 QStringLiteral("I’ve reviewed the 2 items marked <b>Review</b> and want to "
                                "delete them"));
        QVERIFY(!clean->isEnabled());
        clean->setFocus();
        // Return on the disabled clean button does nothing: the phase stays and both files remain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Review);
        QVERIFY(QFileInfo::exists(QString::fromStdString(tools.items[0].id)));
        QVERIFY(QFileInfo::exists(QString::fromStdString(caches.items[0].id)));

        acknowledgement->box()->click();
        QVERIFY(clean->isEnabled());
        // Choosing another rule that needs review unticks the acknowledgement again.
        view->findChildren<GroupCard*>()[2]->checkBox("old-installers")->click();
        QVERIFY(!acknowledgement->isChecked());
        QVERIFY(!clean->isEnabled());
        // Clicking the acknowledgement's text ticks it, just as clicking the box does.
        QTest::mouseClick(acknowledgement->findChild<QLabel*>("acknowledgeText"), Qt::LeftButton);
        QVERIFY(acknowledgement->isChecked());
        QVERIFY(clean->isEnabled());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Cleaning);
        // Permanent deletion covers 4096 + 2 × 8192 = 20480 bytes, shown as "20 KB", and the
        // installers' 4096 bytes show as "4 KB" moved to the Trash.
        QCOMPARE(qobject_cast<WorkingStage*>(view->stage())->subtitle(),
                 QStringLiteral("20 KB is being deleted permanently and 4 KB moved to the Trash."));
        QTRY_COMPARE(f.state().smartPhase(), SmartPhase::Done);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(tools.items[1].id)));
        QVERIFY(find<WrappingLabel>(view, "deletedLine")->isVisible());
        QVERIFY(find<WrappingLabel>(view, "trashLine")->isVisible());
    }

    // From the start page through a clean to the report and round again: the second review
    // shows what the renewed search found, with the user's choice kept.
    void aWholeRoundKeepsTheSelection() {
        SmartCleanFixture f;
        // Two cache items of 4096 bytes each give the "8 KB cleaned" line after the clean.
        const JunkFinding caches = f.finding("user-caches", 2, 4096);
        test::ChosenJunk::writeItems(f.shell.fixture.tree, caches);
        f.junk.answer({caches, f.finding("user-logs", 1, 4096)});
        SmartCleanView* view = f.show();
        f.state().setSmartSelection({"user-caches"});
        f.reachReview();
        // The answer is replaced before cleaning, so the renewed search finds only the logs.
        f.junk.answer({f.finding("user-logs", 1, 4096)});

        QTest::mouseClick(find<PrimaryButton>(view, "cleanButton"), Qt::LeftButton);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Cleaning);
        QCOMPARE(qobject_cast<WorkingStage*>(view->stage())->title(), QStringLiteral("Cleaning…"));
        QCOMPARE(qobject_cast<WorkingStage*>(view->stage())->subtitle(),
                 QStringLiteral("The items you chose are being deleted permanently."));
        QTRY_COMPARE(f.state().smartPhase(), SmartPhase::Done);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(caches.items[0].id)));
        QCOMPARE(textOf(view, "cleanedLine"), QStringLiteral("8 KB cleaned"));
        QVERIFY(!find<WrappingLabel>(view, "trashLine")->isVisible());

        QTest::mouseClick(find(view, "doneButton"), Qt::LeftButton);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Idle);
        QTest::mouseClick(find<SmartStartButton>(view, "startButton"), Qt::LeftButton);
        QTRY_COMPARE(f.state().smartPhase(), SmartPhase::Review);
        // The second review shows only the logs card. The selection still names user-caches, but
        // nothing found matches it, so Clean is disabled.
        QCOMPARE(cardRows(view), (QStringList{"Logs and crash reports off"}));
        QCOMPARE(f.state().smartSelection(), (std::set<std::string>{"user-caches"}));
        QVERIFY(!find<PrimaryButton>(view, "cleanButton")->isEnabled());
    }

    // The tray's Quick Clean and the overview's card start the flow through the state; while
    // it cleans they only show the section, so no second search can end mid-deletion.
    void aQuickCleanWhileCleaningOnlyShowsTheSection() {
        SmartCleanFixture f;
        // An hour's clean floor keeps the flow in Cleaning while Quick Clean is tried.
        f.shell.services.delays.smartCleanFloor = 1h;
        const JunkFinding caches = f.finding("user-caches", 1, 4096);
        test::ChosenJunk::writeItems(f.shell.fixture.tree, caches);
        f.junk.answer({caches});
        SmartCleanView* view = f.show();
        f.reachReview();
        f.state().cleanJunk(false);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Cleaning);
        QWidget* cleaning = view->stage();
        f.state().setSection(AppSection::Overview);
        // From the Overview section, starting the flow again only switches back to the smart clean
        // section. The stage widget stays the same object, and no second scan runs.
        f.state().startSmartClean();
        QCOMPARE(f.state().section(), AppSection::SmartClean);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Cleaning);
        QCOMPARE(view->stage(), cleaning);
        QCOMPARE(f.junk.scans(), 1);
    }

    void aQuickCleanWhileScanningOnlyShowsTheSection() {
        SmartCleanFixture f;
        // An hour's scan floor holds the flow in Scanning after the first scan has run.
        f.shell.services.delays.smartScanFloor = 1h;
        SmartCleanView* view = f.show();
        f.state().startSmartClean();
        QTRY_COMPARE(f.junk.scans(), 1);
        QWidget* scanning = view->stage();
        f.state().setSection(AppSection::Overview);
        f.state().startSmartClean();
        QCOMPARE(f.state().section(), AppSection::SmartClean);
        QCOMPARE(f.state().smartPhase(), SmartPhase::Scanning);
        QCOMPARE(view->stage(), scanning);
        // Lets any queued work run, so a second scan would be counted before the check.
        QCoreApplication::processEvents();
        QCOMPARE(f.junk.scans(), 1);
    }

    void theReportShowsItsLines_data() {
        QTest::addColumn<qint64>("freed");
        QTest::addColumn<qint64>("trashed");
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("volume");
        QTest::addColumn<QStringList>("lines");
        // The cleaned line counts freed plus trashed bytes. The permanent, trash and untouched
        // lines appear only when their counts are above zero, and the free-space line only when
        // the volume is known.
        QTest::newRow("permanent only")
            << qint64{5'000'000} << qint64{0} << 0 << true
            << QStringList{"5 MB cleaned", "5 MB was deleted permanently and can't be recovered.",
                           "You now have 120 GB free."};
        QTest::newRow("trash only")
            << qint64{0} << qint64{2'000'000} << 1 << true
            << QStringList{"2 MB cleaned", "2 MB is in the Trash until you empty it.",
                           "1 item was in use or protected and was left untouched.",
                           "You now have 120 GB free."};
        QTest::newRow("no volume")
            << qint64{1'000} << qint64{0} << 2 << false
            << QStringList{"1 KB cleaned", "1 KB was deleted permanently and can't be recovered.",
                           "2 items were in use or protected and were left untouched."};
    }

    void theReportShowsItsLines() {
        QFETCH(qint64, freed);
        QFETCH(qint64, trashed);
        QFETCH(int, failures);
        QFETCH(bool, volume);
        QFETCH(QStringList, lines);
        SmartCleanFixture f;
        if (!volume) {
            f.shell.fixture.volume.reset();
        }
        AppState& state = f.shell.makeState();
        // Only the counts matter. The failures are default-constructed entries resized to the
        // row's number.
        DeletionReport report{.freed = freed, .movedToTrash = trashed};
        report.failures.resize(static_cast<std::size_t>(failures));
        // What the protected skips count is left out of the report's line.
        report.skippedProtected.resize(3);
        // Sets the state's last report directly, so DoneStage shows it without running a clean.
        test::AppStateAccess(state).setLastReport(report);
        DoneStage* stage = f.shell.show(new DoneStage(state), {900, 700});
        QStringList shown;
        // The names are listed in page order, so the shown lines compare in order with the
        // expected ones.
        for (const char* name :
             {"cleanedLine", "deletedLine", "trashLine", "untouchedLine", "freeNowLine"}) {
            if (find<WrappingLabel>(stage, name)->isVisible()) {
                shown << textOf(stage, name);
            }
        }
        QCOMPARE(shown, lines);
    }

    void seeWhatElseScansTheDiskOnlyWithoutAScan() {
        // Each round builds a fresh fixture. With a scan of home already set, See more only shows
        // the overview; without one, it starts a single scan, titled "Entire disk".
        for (const bool scanned : {true, false}) {
            SmartCleanFixture f;
            AppState& state = f.shell.makeState();
            if (scanned) {
                test::AppStateAccess(state).setScan(f.shell.homeScan(), ScanTarget::home());
            }
            DoneStage* stage = f.shell.show(new DoneStage(state));
            QTest::mouseClick(find(stage, "seeMoreButton"), Qt::LeftButton);
            QCOMPARE(state.section(), AppSection::Overview);
            QCOMPARE(state.isScanning(), !scanned);
            QTRY_COMPARE(f.shell.fixture.scans.calls().size(), scanned ? 0U : 1U);
            if (!scanned) {
                QCOMPARE(state.scanTarget().title(), QStringLiteral("Entire disk"));
            }
            QCOMPARE(state.smartPhase(), SmartPhase::Idle);
            // Cancels any scan the click started before the fixture of this round goes away.
            state.cancelScan();
        }
    }
};

DORVALE_QT_TEST(SmartCleanTest)

} // namespace dorvale

#include "SmartCleanTest.moc"
