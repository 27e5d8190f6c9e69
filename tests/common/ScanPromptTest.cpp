/*
 * Checks ScanPrompt: its title and message for each section that needs a scan, the scan buttons
 * with and without full disk access, the switch to the scanning ring with its progress text, and
 * the access banner. The Prompt helper makes state through ShellFixture and shows a prompt with
 * the Overview texts at 900 by 700. Tests then reach child widgets by object name through find.
 * Settings on the fixture, such as fullDiskAccess, are changed before Prompt is built, so the new
 * state starts with them.
 */
#include "common/ScanPrompt.hpp"

#include "common/FullDiskAccessBanner.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/ScanningRing.hpp"

#include <QPushButton>
#include <QtTest>

namespace dorvale {

namespace {

using test::ShellFixture;

// Members are initialised in declaration order, so state (declared first) is ready before the
// prompt constructor receives it.
struct Prompt {
    explicit Prompt(ShellFixture& f)
        : state(f.makeState())
        , prompt(f.show(new ScanPrompt(state, ScanPrompt::textsFor(AppSection::Overview)->title,
                                       ScanPrompt::textsFor(AppSection::Overview)->message),
                        {900, 700})) {}

    // With the default type, find("name") returns the named QPushButton. findChild yields null
    // when no child has that name and type.
    template <typename Widget = QPushButton>
    [[nodiscard]] Widget* find(const char* name) const {
        return prompt->findChild<Widget*>(QString::fromLatin1(name));
    }
    [[nodiscard]] ScanningRing* ring() const { return find<ScanningRing>("scanningRing"); }
    [[nodiscard]] FullDiskAccessBanner* banner() const {
        return find<FullDiskAccessBanner>("fullDiskAccessBanner");
    }

    AppState& state;
    ScanPrompt* prompt;
};

} // namespace

class ScanPromptTest : public QObject {
    Q_OBJECT

private slots:
    void eachPageThatNeedsAScanHasItsTexts() {
        // Expected titles; a section missing from this table must have no texts at all.
        const std::vector<std::pair<AppSection, QString>> titles = {
            {AppSection::Overview, QStringLiteral("What’s taking up your disk?")},
            {AppSection::Explorer, QStringLiteral("Folder explorer")},
            {AppSection::Types, QStringLiteral("Files by type")},
            {AppSection::Large, QStringLiteral("Large and old files")},
            {AppSection::Duplicates, QStringLiteral("Scan your disk first")},
        };
        for (const AppSection section : allAppSections) {
            const auto texts = ScanPrompt::textsFor(section);
            const auto wanted = std::find_if(titles.begin(), titles.end(),
                                             [&](const auto& row) { return row.first == section; });
            // Presence must match both ways: a listed section has texts and an unlisted one has
            // none.
            QCOMPARE(texts.has_value(), wanted != titles.end());
            if (texts) {
                QCOMPARE(texts->title, wanted->second);
                QVERIFY(!texts->message.isEmpty());
            }
        }
        QCOMPARE(ScanPrompt::textsFor(AppSection::Duplicates)->message,
                 QStringLiteral("Duplicates are found among the files from the last scan."));
        QCOMPARE(ScanPrompt::textsFor(AppSection::Types)->message,
                 QStringLiteral("Videos, photos, documents, installers, archives… Scan your "
                                "disk to see them grouped."));
    }

    void scanningTheDiskWithoutAccessRaisesTheOnboardingAndStaysIdle() {
        ShellFixture f;
        // Set before Prompt is built, so the state starts without full disk access and the banner
        // shows.
        f.fixture.fullDiskAccess = false;
        Prompt p(f);
        QVERIFY(p.banner()->isVisible());
        // Without access, the whole-disk button raises the onboarding instead of starting a scan.
        QTest::mouseClick(p.find("scanDiskButton"), Qt::LeftButton);
        QVERIFY(p.state.showAccessOnboarding());
        QVERIFY(!p.state.isScanning());
        QVERIFY(p.find("scanDiskButton")->isVisible());
        QVERIFY(!p.ring()->isVisible());
    }

    void aScanTurnsThePromptIntoTheRingAndBack() {
        ShellFixture f;
        Prompt p(f);
        QVERIFY(!p.banner()->isVisible());
        QTest::mouseClick(p.find("scanHomeButton"), Qt::LeftButton);
        QVERIFY(p.state.isScanning());
        QVERIFY(p.ring()->isVisible());
        QVERIFY(p.ring()->isSpinning());
        QVERIFY(!p.find("scanHomeButton")->isVisible());
        // Before any progress arrives, both the file count and the size read zero.
        QCOMPARE(p.ring()->progressText(), QStringLiteral("0 files"));
        QCOMPARE(p.ring()->detail(), QStringLiteral("0 bytes"));

        // A 300-character folder forces the path label to elide; "/end" marks the tail that must
        // stay visible.
        const std::string deep = f.fixture.locations.home + "/" + std::string(300, 'x') + "/end";
        // Progress of 12,345 files and 3,000,000 bytes at the deep path, then a result of nullopt,
        // so the scan ends empty.
        f.fixture.scans.releaseWithResult(f.fixture.locations.home, std::nullopt,
                                          {{12'345, 3'000'000, deep}});
        QTRY_COMPARE(p.ring()->progressText(), QStringLiteral("12,345 files"));
        // 3,000,000 bytes is shown as "3 MB", so sizes are counted in units of 1000.
        QCOMPARE(p.ring()->detail(), QStringLiteral("3 MB"));
        auto* path = p.find<ElidedLabel>("promptPath");
        // The path label stays within 420 pixels and elides while keeping the end of the path.
        QVERIFY(path->width() <= 420);
        QVERIFY(path->isElided());
        QVERIFY(path->visibleLines().constFirst().endsWith(QStringLiteral("/end")));

        // The scan gave nothing: the prompt is back, the ring stops.
        QTRY_VERIFY(!p.state.isScanning());
        QVERIFY(p.find("scanHomeButton")->isVisible());
        QVERIFY(!p.ring()->isVisible());
        QVERIFY(!p.ring()->isSpinning());
    }

    void theBannerOpensSettingsAndRechecksAccess() {
        ShellFixture f;
        int settingsOpened = 0;
        // Counts calls instead of opening the system settings.
        f.services.openPrivacySettings = [&settingsOpened] {
            ++settingsOpened;
        };
        f.fixture.fullDiskAccess = false;
        Prompt p(f);
        QTest::mouseClick(p.find("openPrivacySettingsButton"), Qt::LeftButton);
        QCOMPARE(settingsOpened, 1);
        // Opening the settings alone grants nothing; access is read again only on a recheck.
        QVERIFY(!p.state.hasFullDiskAccess());

        // Pressed before access was granted, the check finds none and the banner stays.
        QTest::mouseClick(p.find("recheckAccessButton"), Qt::LeftButton);
        QVERIFY(!p.state.hasFullDiskAccess());
        QVERIFY(p.banner()->isVisible());

        // Access is granted now, so the next recheck finds it and hides the banner.
        f.fixture.fullDiskAccess = true;
        QTest::mouseClick(p.find("recheckAccessButton"), Qt::LeftButton);
        QVERIFY(p.state.hasFullDiskAccess());
        QVERIFY(!p.banner()->isVisible());
        // Gaining access does not start a scan by itself.
        QVERIFY(!p.state.isScanning());
    }
};

DORVALE_QT_TEST(ScanPromptTest)

} // namespace dorvale

#include "ScanPromptTest.moc"
