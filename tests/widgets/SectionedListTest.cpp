/*
 * Tests the lazy tree that SectionedListModel builds under SectionedList. setSections gives the
 * top level, and entries, plus sub-entries in NestedModel, exist only once their parent is
 * expanded. A level of 301 items shows 300 of them plus a row reading "… and 1 more" that cannot
 * be selected. The two local subclasses name each entry "section.entry" for DisplayRole and return
 * nothing for other roles. NestedModel also reports sub-entry counts from its table.
 * test::ModelChecks is attached to each model before the model changes.
 */
#include "widgets/SectionedList.hpp"

#include "support/qt/ModelChecks.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/SectionedListModel.hpp"

#include <QtTest>

namespace dorvale {

namespace {

class NumberedModel : public SectionedListModel {
public:
    using SectionedListModel::SectionedListModel;

protected:
    QVariant entryData(int section, int entry, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("%1.%2").arg(section).arg(entry))
                                       : QVariant();
    }
};

// Sections of two entries each; entry e of section s has `counts[s][e]` sub-entries.
class NestedModel : public SectionedListModel {
public:
    // The constructor calls reset(), so the sections exist as soon as the model is built.
    explicit NestedModel(std::vector<std::vector<std::size_t>> counts)
        : m_counts(std::move(counts)) {
        reset();
    }

    // Each inner vector becomes one section titled "S" whose entry count is that vector's size.
    // Calling setSections again is expected to close the entries, while sections kept open by the
    // view stay open.
    void reset() {
        std::vector<Section> sections;
        for (const auto& entries : m_counts) {
            sections.push_back({QStringLiteral("S"), entries.size()});
        }
        setSections(std::move(sections));
    }

protected:
    QVariant entryData(int section, int entry, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("%1.%2").arg(section).arg(entry))
                                       : QVariant();
    }
    // The table is indexed without bounds checks, so section and entry must lie within m_counts.
    std::size_t subEntryCount(int section, int entry) const override {
        return m_counts[static_cast<std::size_t>(section)][static_cast<std::size_t>(entry)];
    }
    QVariant subEntryData(int section, int entry, int subEntry, int role) const override {
        return role == Qt::DisplayRole
                   ? QVariant(QStringLiteral("%1.%2.%3").arg(section).arg(entry).arg(subEntry))
                   : QVariant();
    }

private:
    std::vector<std::vector<std::size_t>> m_counts;
};

} // namespace

class SectionedListTest : public QObject {
    Q_OBJECT

private slots:
    void entriesAreMadeOnExpandingAndCappedWithACount() {
        NumberedModel model;
        test::ModelChecks tester(model);
        model.setSections({{QStringLiteral("Full"), 300},
                           {QStringLiteral("Over"), 301},
                           {QStringLiteral("Empty"), 0}});
        SectionedList view;
        view.setModel(&model);
        // Before any section is expanded, a section reports 0 rows. hasChildren is still true for
        // a section with entries and false for the empty one.
        QCOMPARE(model.rowCount(model.sectionIndex(0)), 0);
        QVERIFY(model.hasChildren(model.sectionIndex(0)));
        QVERIFY(!model.hasChildren(model.sectionIndex(2)));
        view.expandSections();
        QCOMPARE(model.rowCount(model.sectionIndex(0)), 300);
        QVERIFY(!model.isMoreRow(model.index(299, 0, model.sectionIndex(0))));
        QCOMPARE(model.rowCount(model.sectionIndex(1)), 301);
        // Section 1 has 301 entries, so row 300 is the "more" row. entryIndex(1, 300) is invalid
        // because that row is not an entry.
        const QModelIndex more = model.index(300, 0, model.sectionIndex(1));
        QVERIFY(model.isMoreRow(more));
        QCOMPARE(more.data().toString(), QStringLiteral("… and 1 more"));
        QVERIFY(!(more.flags() & Qt::ItemIsSelectable));
        QCOMPARE(model.index(299, 0, model.sectionIndex(1)).data().toString(),
                 QStringLiteral("1.299"));
        QVERIFY(!(model.sectionIndex(1).flags() & Qt::ItemIsSelectable));
        QVERIFY(!model.entryIndex(1, 300).isValid());
        // A reset closes every section again.
        model.setSections({{QStringLiteral("Again"), 2}});
        QCOMPARE(model.rowCount(model.sectionIndex(0)), 0);
    }

    // A third level: an entry's sub-entries are made when the entry opens, with the same cap,
    // and every index finds its way back to its section and entry.
    void subEntriesAreMadeOnExpandingTheirEntry() {
        // Section 0 has two entries with 300 and 301 sub-entries. Section 1 has two entries with 0
        // and 2. keepSectionsOpen makes the entries exist before any of them is expanded.
        NestedModel model({{300, 301}, {0, 2}});
        test::ModelChecks tester(model);
        SectionedList view;
        view.setModel(&model);
        view.keepSectionsOpen();
        const QModelIndex full = model.entryIndex(0, 0);
        const QModelIndex over = model.entryIndex(0, 1);
        QVERIFY(model.hasChildren(full));
        QVERIFY(!model.hasChildren(model.entryIndex(1, 0)));
        QCOMPARE(model.rowCount(full), 0);
        QVERIFY(!model.subEntryIndex(0, 0, 0).isValid());

        view.expand(full);
        view.expand(over);
        view.expand(model.entryIndex(1, 1));
        QCOMPARE(model.rowCount(full), 300);
        QCOMPARE(model.rowCount(over), 301);
        const QModelIndex last = model.subEntryIndex(0, 1, 299);
        QCOMPARE(last.data().toString(), QStringLiteral("0.1.299"));
        QCOMPARE(last.parent(), over);
        QVERIFY(SectionedListModel::isSubEntry(last));
        QCOMPARE(SectionedListModel::sectionOf(last), 0);
        QCOMPARE(SectionedListModel::entryOf(last), 1);
        QCOMPARE(SectionedListModel::entryOf(over), 1);
        // For a section index, entryOf returns -1.
        QCOMPARE(SectionedListModel::entryOf(model.sectionIndex(1)), -1);
        QVERIFY(!model.hasChildren(last));
        const QModelIndex more = model.index(300, 0, over);
        QVERIFY(model.isMoreRow(more));
        QCOMPARE(more.data().toString(), QStringLiteral("… and 1 more"));
        QVERIFY(!(more.flags() & Qt::ItemIsSelectable));
        QVERIFY(!model.subEntryIndex(0, 1, 300).isValid());
        // Entry 0 of section 0 has exactly 300 sub-entries, so its row 299 is a real sub-entry,
        // not a "more" row.
        QVERIFY(!model.isMoreRow(model.subEntryIndex(0, 0, 299)));
        QCOMPARE(model.subEntryIndex(1, 1, 1).data().toString(), QStringLiteral("1.1.1"));
        QCOMPARE(SectionedListModel::sectionOf(model.subEntryIndex(1, 1, 1)), 1);

        // A reset closes the entries; the sections stay open.
        model.reset();
        QVERIFY(view.isExpanded(model.sectionIndex(0)));
        QCOMPARE(model.rowCount(model.sectionIndex(0)), 2);
        QCOMPARE(model.rowCount(model.entryIndex(0, 1)), 0);
    }

    void keptOpenSectionsDoNotCollapse() {
        // One section holding one entry with one sub-entry. Once sections are kept open,
        // collapsing a section is ignored, but entries still collapse.
        NestedModel model(std::vector<std::vector<std::size_t>>{{1}});
        SectionedList view;
        view.setModel(&model);
        view.keepSectionsOpen();
        view.collapse(model.sectionIndex(0));
        QVERIFY(view.isExpanded(model.sectionIndex(0)));
        view.expand(model.entryIndex(0, 0));
        view.collapse(model.entryIndex(0, 0));
        QVERIFY(!view.isExpanded(model.entryIndex(0, 0)));
    }
};

DORVALE_QT_TEST(SectionedListTest)

} // namespace dorvale

#include "SectionedListTest.moc"
