/*
 * Drives FilterBar through its widgets and checks the FileFilter it writes back. Bar gives the bar
 * a getter and a setter over its own filter field and keeps every written filter, so tests can
 * count writes and compare the final value. Controls are found by object name. Tests click, type,
 * or emit activated on the combo boxes, then read both the stored filter and what the control now
 * shows.
 */
#include "analysis/files/FilterBar.hpp"

#include "analysis/types/KindChip.hpp"
#include "support/app/ShellFixture.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/IconButton.hpp"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace dorvale {

namespace {

using test::ShellFixture;

// A bar over a filter of the test's own, recording every filter written.
struct Bar {
    explicit Bar(ShellFixture& f, FilterBar::Options options = fileOptions(), FileFilter start = {})
        : filter(std::move(start)) {
        // The lambdas capture this, so a Bar must stay where it was built; a moved or copied Bar
        // would leave the bar reading and writing the old object.
        bar = f.show(new FilterBar({[this] { return filter; },
                                    [this](FileFilter written) {
                                        filter = written;
                                        writes.push_back(std::move(written));
                                    }},
                                   std::move(options), f.fixture.locations),
                     {900, 120});
    }

    static FilterBar::Options fileOptions() {
        // Size and age menus get the file option lists, and everything else stays at the Options
        // defaults.
        return {.sizeOptions = FilterBar::fileSizeOptions(),
                .ageOptions = FilterBar::fileAgeOptions()};
    }
    template <typename T>
    [[nodiscard]] T* find(const char* name) const {
        return bar->findChild<T*>(QString::fromLatin1(name));
    }

    FileFilter filter;
    std::vector<FileFilter> writes;
    FilterBar* bar;
};

} // namespace

class FilterBarTest : public QObject {
    Q_OBJECT

private slots:
    void typingWritesEachPrefixAndShowsTheClearButton() {
        ShellFixture f;
        Bar b(f);
        auto* clear = b.find<IconButton>("clearSearchButton");
        QVERIFY(!clear->isVisible());
        // Three keys give three writes, one per prefix, not a single write at the end.
        QTest::keyClicks(b.find<QLineEdit>("searchEdit"), "/Do");
        QCOMPARE(b.writes.size(), 3U);
        QCOMPARE(b.writes[0].query, "/");
        QCOMPARE(b.writes[2].query, "/Do");
        QVERIFY(clear->isVisible());
        // Clearing writes an empty query, empties the edit and hides the button again.
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(b.filter.query, "");
        QCOMPARE(b.find<QLineEdit>("searchEdit")->text(), "");
        QVERIFY(!clear->isVisible());
    }

    void aChipToggledTwiceLeavesNoKind() {
        ShellFixture f;
        Bar b(f);
        // Chips are named by index from 0, so the third is expected to be Video.
        auto* chip = b.find<KindChip>("kindChip2");
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(b.filter.kinds, std::set{FileKind::Video});
        QVERIFY(chip->isChecked());
        QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(b.filter.kinds.empty());
        QVERIFY(!chip->isChecked());
    }

    // A kind whose title has an "&" is read and shown with it, and the "&" makes no key of
    // the chip: Alt+Space stays the window's.
    void aChipKeepsTheAmpersandOfItsTitle() {
        ShellFixture f;
        Bar b(f);
        auto* chip = b.find<KindChip>("kindChip5");
        QCOMPARE(chip->kind(), FileKind::DiskImage);
        // The accessible name keeps the single & instead of treating it as a mnemonic.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(chip);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Disk Images & Installers"));
        // The window must be active for Alt+Space to reach it.
        QVERIFY(QTest::qWaitForWindowActive(chip->window()));
        // A button's key presses it at once and clicks it a moment later.
        QTest::keyClick(chip->window(), Qt::Key_Space, Qt::AltModifier);
        QVERIFY(!chip->isDown());
        QVERIFY(!chip->hasFocus());
    }

    void menusWriteTheirFieldsAndShowNothingForAnUnmatchedValue() {
        ShellFixture f;
        // 12345 bytes matches no size option while 90 days matches one, so one menu shows nothing
        // and the other shows its entry.
        Bar b(f, Bar::fileOptions(), FileFilter{.minSize = 12345, .modifiedOlderThanDays = 90});
        auto* size = b.find<QComboBox>("sizeMenu");
        auto* age = b.find<QComboBox>("ageMenu");
        auto* category = b.find<QComboBox>("categoryMenu");
        // -1 means no entry is shown, not the first one.
        QCOMPARE(size->currentIndex(), -1);
        QCOMPARE(age->currentText(), "> 3 months");
        QCOMPARE(category->currentText(), "All categories");
        // Emitting activated stands for a user's pick without opening the popup; index 1 is > 1
        // MB, which is 1'048'576 bytes.
        emit size->activated(1);
        QCOMPARE(b.filter.minSize, std::int64_t{1'048'576});
        QCOMPARE(size->currentText(), "> 1 MB");
        // Index 0 clears the age limit altogether.
        emit age->activated(0);
        QVERIFY(!b.filter.modifiedOlderThanDays);
        emit category->activated(2);
        QVERIFY(b.filter.bucket == StorageBucket::Applications);
        QCOMPARE(category->currentIndex(), 2);
    }

    void optionsOffLeaveTheSearchMenusAndSummary() {
        ShellFixture f;
        Bar b(f, {.showKinds = false,
                  .showBucket = false,
                  .showExport = false,
                  .sizeOptions = FilterBar::fileSizeOptions(),
                  .ageOptions = FilterBar::fileAgeOptions()});
        // Switched-off controls are not created at all, while the path chip exists but is hidden
        // because no path prefix is set.
        QVERIFY(!b.find<QComboBox>("categoryMenu"));
        QVERIFY(!b.find<KindChip>("kindChip0"));
        QVERIFY(!b.find<QPushButton>("exportButton"));
        QVERIFY(!b.find<QWidget>("pathChip")->isVisible());
        QVERIFY(b.find<QComboBox>("sizeMenu")->isVisible());
        // One file and a negative byte count: the summary uses the singular and shows the bytes as
        // 0.
        b.bar->setResult(1, -5);
        QCOMPARE(b.find<ElidedLabel>("resultSummary")->text(), "1 file · 0 bytes");
    }

    void clearingThePathChipKeepsTheRest() {
        ShellFixture f;
        const FileFilter start{.query = "pdf",
                               .kinds = {FileKind::Document},
                               .bucket = StorageBucket::Documents,
                               .minSize = 1'048'576,
                               .modifiedOlderThanDays = 30,
                               .pathPrefix = f.fixture.locations.home + "/Downloads"};
        Bar b(f, Bar::fileOptions(), start);
        QVERIFY(b.find<QWidget>("pathChip")->isVisible());
        // The prefix under the home folder is shown with ~ in place of the home.
        QCOMPARE(b.find<ElidedLabel>("pathPrefix")->text(), "~/Downloads");
        QTest::mouseClick(b.find<IconButton>("clearPathButton"), Qt::LeftButton);
        FileFilter expected = start;
        expected.pathPrefix.reset();
        // Only pathPrefix is cleared; the query, kinds, category, size and age survive.
        QVERIFY(b.filter == expected);
        QVERIFY(!b.find<QWidget>("pathChip")->isVisible());
        QSignalSpy exports(b.bar, &FilterBar::exportRequested);
        // The export button exists with the default options, and one click emits exportRequested
        // once.
        QTest::mouseClick(b.find<QPushButton>("exportButton"), Qt::LeftButton);
        QCOMPARE(exports.count(), 1);
    }
};

DORVALE_QT_TEST(FilterBarTest)

} // namespace dorvale

#include "FilterBarTest.moc"
