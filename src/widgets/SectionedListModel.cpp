/*
 * A lazy three-level tree model: sections at the top, entries under them and sub-entries under
 * entries, each level capped at maxShown rows plus a trailing row that counts the rest. There are
 * no node objects; each index carries its kind and its ancestry in its internal id, which parent
 * and sectionOf decode. Entry and sub-entry rows exist only once makeEntries or makeSubEntries
 * inserts them, normally when the view expands their parent. Subclasses supply data, counts and
 * flags through the virtual hooks.
 */
#include "widgets/SectionedListModel.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace dorvale {

namespace {

// A header's internal id is 0; an entry's is its section plus one; a sub-entry's has the top
// bit set, its section in the bits above 32 and its entry in those below.
static_assert(sizeof(quintptr) == sizeof(std::uint64_t), "sub-entry ids need 64 bits");
constexpr quintptr headerId = 0;
constexpr quintptr subEntryFlag = quintptr{1} << 63;
constexpr int sectionShift = 32;
constexpr quintptr entryMask = (quintptr{1} << sectionShift) - 1;

// For section 2, entry 5 the id is the top bit, then 2 << 32, then 5; sectionOf clears the flag
// and shifts back to 2, and entryOf keeps the low 32 bits, 5. A sub-entry's own place is its row,
// not part of the id.
quintptr subEntryId(int section, int entry) {
    return subEntryFlag | (static_cast<quintptr>(section) << sectionShift) |
           static_cast<quintptr>(entry);
}

} // namespace

void SectionedListModel::setSections(std::vector<Section> sections,
                                     const std::function<void()>& change) {
    beginResetModel();
    // change runs inside the reset, so no view sees the state it alters half updated.
    if (change) {
        change();
    }
    m_sections = std::move(sections);
    // Each section starts made or unmade according to keepSectionsOpen; sections made here report
    // their rows within this same reset, with no later insertion.
    m_made.assign(m_sections.size(), m_sectionsOpen);
    // All sub-entries are dropped, so each entry must be expanded again to show them.
    m_subMade.clear();
    endResetModel();
}

void SectionedListModel::keepSectionsOpen() {
    m_sectionsOpen = true;
    for (int section = 0; section < static_cast<int>(m_sections.size()); ++section) {
        // makeEntries skips sections already made, so a second call inserts nothing.
        makeEntries(section);
    }
}

QModelIndex SectionedListModel::sectionIndex(int section) const {
    return index(section, 0);
}

QModelIndex SectionedListModel::entryIndex(int section, int entry) const {
    // Row maxShown would be the count row, so an entry at or past the cap yields an invalid index.
    return entry < std::min(maxShown, shownRows(section)) ? index(entry, 0, sectionIndex(section))
                                                          : QModelIndex();
}

QModelIndex SectionedListModel::subEntryIndex(int section, int entry, int subEntry) const {
    return subEntry < std::min(maxShown, shownSubRows(section, entry))
               ? index(subEntry, 0, entryIndex(section, entry))
               : QModelIndex();
}

int SectionedListModel::sectionOf(const QModelIndex& index) {
    if (isHeader(index)) {
        return index.row();
    }
    if (isSubEntry(index)) {
        // The flag is cleared first so that it does not end up in the shifted section number.
        return static_cast<int>((index.internalId() & ~subEntryFlag) >> sectionShift);
    }
    // An entry's id is its section plus one, which keeps 0 free for headers: id 3 means section 2.
    return static_cast<int>(index.internalId()) - 1;
}

int SectionedListModel::entryOf(const QModelIndex& index) {
    if (!index.isValid() || isHeader(index)) {
        return -1;
    }
    return isSubEntry(index) ? static_cast<int>(index.internalId() & entryMask) : index.row();
}

bool SectionedListModel::isHeader(const QModelIndex& index) {
    return index.isValid() && index.internalId() == headerId;
}

bool SectionedListModel::isSubEntry(const QModelIndex& index) {
    return index.isValid() && (index.internalId() & subEntryFlag) != 0;
}

bool SectionedListModel::isMoreRow(const QModelIndex& index) const {
    // The count row sits at row maxShown at both levels; headers never qualify.
    return index.isValid() && !isHeader(index) && index.row() == maxShown;
}

QModelIndex SectionedListModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) {
        return {};
    }
    if (!parent.isValid()) {
        return row < static_cast<int>(m_sections.size()) ? createIndex(row, 0, headerId)
                                                         : QModelIndex();
    }
    if (isHeader(parent)) {
        return row < shownRows(parent.row())
                   ? createIndex(row, 0, static_cast<quintptr>(parent.row()) + 1)
                   : QModelIndex();
    }
    // Sub-entries have no children, so the tree stops at three levels.
    if (isSubEntry(parent) || row >= shownSubRows(sectionOf(parent), parent.row())) {
        return {};
    }
    return createIndex(row, 0, subEntryId(sectionOf(parent), parent.row()));
}

QModelIndex SectionedListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || isHeader(child)) {
        return {};
    }
    const int section = sectionOf(child);
    if (isSubEntry(child)) {
        // A sub-entry's parent is rebuilt from the id: the entry number gives the row, and that
        // entry's section plus one gives the id.
        return createIndex(entryOf(child), 0, static_cast<quintptr>(section) + 1);
    }
    return createIndex(section, 0, headerId);
}

bool SectionedListModel::hasSection(int section) const {
    return section >= 0 && section < static_cast<int>(m_sections.size());
}

int SectionedListModel::shownRows(int section) const {
    if (!hasSection(section) || !m_made[static_cast<std::size_t>(section)]) {
        return 0;
    }
    return rowsOfEntries(m_sections[static_cast<std::size_t>(section)].entries);
}

int SectionedListModel::shownSubRows(int section, int entry) const {
    if (!m_subMade.contains({section, entry})) {
        return 0;
    }
    return rowsOfEntries(subEntryCount(section, entry));
}

// The shown entries and, past the cap, the row that counts the others.
int SectionedListModel::rowsOfEntries(std::size_t entries) {
    // With a cap of 50, 120 entries give 51 rows (50 entries and the count row), and 30 entries
    // give 30.
    return entries > static_cast<std::size_t>(maxShown) ? maxShown + 1 : static_cast<int>(entries);
}

int SectionedListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return static_cast<int>(m_sections.size());
    }
    if (isHeader(parent)) {
        return shownRows(parent.row());
    }
    return isSubEntry(parent) ? 0 : shownSubRows(sectionOf(parent), parent.row());
}

int SectionedListModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool SectionedListModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return !m_sections.empty();
    }
    if (isHeader(parent)) {
        // Answers from the section's entry count even before its rows are made, so the view offers
        // an expander and expanding it triggers makeEntries.
        return m_sections[static_cast<std::size_t>(parent.row())].entries > 0;
    }
    return !isSubEntry(parent) && !isMoreRow(parent) &&
           subEntryCount(sectionOf(parent), parent.row()) > 0;
}

void SectionedListModel::makeEntries(int section) {
    if (!hasSection(section) || m_made[static_cast<std::size_t>(section)]) {
        return;
    }
    const int rows = rowsOfEntries(m_sections[static_cast<std::size_t>(section)].entries);
    // A section with no entries is marked made with no insertion, since an empty range cannot be
    // inserted.
    if (rows == 0) {
        m_made[static_cast<std::size_t>(section)] = true;
        return;
    }
    beginInsertRows(sectionIndex(section), 0, rows - 1);
    // The flag flips between begin and end, so rowCount reports the new rows only once the view
    // has been told of them.
    m_made[static_cast<std::size_t>(section)] = true;
    endInsertRows();
}

void SectionedListModel::makeSubEntries(int section, int entry) {
    const QModelIndex parent = entryIndex(section, entry);
    // An entry past the cap, or the count row, yields an invalid parent and so never gets
    // sub-entries.
    if (!parent.isValid() || m_subMade.contains({section, entry})) {
        return;
    }
    const int rows = rowsOfEntries(subEntryCount(section, entry));
    if (rows == 0) {
        m_subMade.insert({section, entry});
        return;
    }
    beginInsertRows(parent, 0, rows - 1);
    m_subMade.insert({section, entry});
    endInsertRows();
}

QVariant SectionedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const int section = sectionOf(index);
    if (isHeader(index)) {
        // Headers show their section's title; any other role goes to the headerData hook.
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole
                   ? QVariant(m_sections[static_cast<std::size_t>(section)].title)
                   : headerData(section, role);
    }
    if (isSubEntry(index)) {
        const int entry = entryOf(index);
        // At either level the count row reports how many rows are hidden; other rows go to the
        // subclass hooks.
        return isMoreRow(index) ? moreRowData(subEntryCount(section, entry), role)
                                : subEntryData(section, entry, index.row(), role);
    }
    if (isMoreRow(index)) {
        return moreRowData(m_sections[static_cast<std::size_t>(section)].entries, role);
    }
    return entryData(section, index.row(), role);
}

QVariant SectionedListModel::moreRowData(std::size_t entries, int role) const {
    // The difference is taken in qint64 so that counts too large for int stay exact.
    const auto hidden = static_cast<qint64>(entries) - maxShown;
    return role == Qt::DisplayRole || role == Qt::AccessibleTextRole
               ? QVariant(tr("… and %1 more").arg(hidden))
               : QVariant();
}

QVariant SectionedListModel::headerData(int, int) const {
    return {};
}

Qt::ItemFlags SectionedListModel::headerFlags(int) const {
    return Qt::ItemIsEnabled;
}

Qt::ItemFlags SectionedListModel::entryFlags(int, int) const {
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

std::size_t SectionedListModel::subEntryCount(int, int) const {
    return 0;
}

QVariant SectionedListModel::subEntryData(int, int, int, int) const {
    return {};
}

Qt::ItemFlags SectionedListModel::subEntryFlags(int, int, int) const {
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

Qt::ItemFlags SectionedListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (isHeader(index)) {
        return headerFlags(index.row());
    }
    if (isMoreRow(index)) {
        // The count row is enabled but not selectable.
        return Qt::ItemIsEnabled;
    }
    const int section = sectionOf(index);
    return isSubEntry(index) ? subEntryFlags(section, entryOf(index), index.row())
                             : entryFlags(section, index.row());
}

} // namespace dorvale
