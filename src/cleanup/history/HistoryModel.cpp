/*
 * Presents deletion-history entries as five columns over `KeyedRowsModel`, keyed by the raw bytes
 * of each entry's id. `setEntries` checks the disk once per entry and stores the result in
 * `m_restorable`, parallel to the source rows, before the rows are set. `cellData` then serves
 * each column from the entry and that stored flag. `sortKeys` gives no keys for any column.
 */
#include "cleanup/history/HistoryModel.hpp"

#include "app/ByteText.hpp"
#include "app/PathText.hpp"
#include "model/MatchingPath.hpp"
#include "platform/Formatters.hpp"
#include "platform/Paths.hpp"
#include "style/Theme.hpp"
#include "widgets/ListRoles.hpp"

#include <QColor>

#include <sys/stat.h>

namespace dorvale {

namespace {

// Whether anything, a dangling link included, stands at `path`.
bool somethingAt(const std::string& path) {
    // `lstat` does not follow links, so a dangling symlink counts as something there. Any failure,
    // such as a missing path or no permission, counts as nothing there.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::vector<SortedRowsModel::Column> columns() {
    const auto trailing = Qt::AlignRight | Qt::AlignVCenter;
    // Size is right-aligned; the last column has no title and holds the Restore text.
    return {{HistoryModel::tr("Date"), false},
            {HistoryModel::tr("Item"), false},
            {HistoryModel::tr("Size"), false, trailing},
            {HistoryModel::tr("Method"), false},
            {QString(), false}};
}

} // namespace

HistoryModel::HistoryModel(const Locations& locations, QObject* parent)
    : KeyedRowsModel(columns(), parent)
    , m_locations(locations) {}

void HistoryModel::setEntries(std::vector<HistoryEntry> entries) {
    // The flags are rebuilt before `setRows`, in the same order as the entries, so the rows arrive
    // with matching restore states.
    m_restorable.clear();
    m_restorable.reserve(entries.size());
    for (const HistoryEntry& entry : entries) {
        m_restorable.push_back(canRestore(entry));
    }
    setRows(std::move(entries));
}

bool HistoryModel::canRestore(const HistoryEntry& entry) {
    // Short-circuiting skips the disk for restored entries and for entries with no trash path. An
    // entry whose original path is taken again cannot be restored.
    return !entry.restored && entry.trashPath && somethingAt(*entry.trashPath) &&
           !somethingAt(entry.originalPath);
}

std::string HistoryModel::keyFor(const HistoryEntry& entry) {
    // The key copies the id bytes as they are, including any zero bytes, since it is built from
    // iterators.
    return {entry.id.bytes.begin(), entry.id.bytes.end()};
}

std::vector<std::int64_t> HistoryModel::sortKeys(int) const {
    return {};
}

QVariant HistoryModel::cellData(std::size_t source, int column, int role) const {
    const HistoryEntry& entry = this->source(source);
    switch (column) {
    case Date:
        return role == Qt::DisplayRole
                   ? QVariant(QString::fromStdString(shortDateTimeText(entry.date)))
                   : QVariant();
    case Item:
        return itemData(entry, role);
    case Size:
        return role == Qt::DisplayRole ? QVariant(byteText(entry.size)) : QVariant();
    case Method:
        return methodData(entry, role);
    case Restore:
        // The bounds check and the flag together decide whether the cell has a text; when it does
        // not, the cell is empty.
        return (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) &&
                       source < m_restorable.size() && m_restorable[source]
                   ? QVariant(tr("Restore"))
                   : QVariant();
    default:
        return {};
    }
}

QVariant HistoryModel::itemData(const HistoryEntry& entry, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        // The row shows only the last path component; `DetailRole` and the accessible text give
        // the shown path.
        return pathText(lastComponent(entry.originalPath));
    case DetailRole:
        return shownPath(entry.originalPath, m_locations);
    case Qt::ToolTipRole:
        return pathText(
            MatchingPath::ofRealPath(entry.originalPath, m_locations.dataVolume).text());
    case Qt::AccessibleTextRole:
        return shownPath(entry.originalPath, m_locations);
    default:
        return {};
    }
}

QVariant HistoryModel::methodData(const HistoryEntry& entry, int role) {
    switch (role) {
    case Qt::DisplayRole:
        if (entry.restored) {
            return tr("Restored");
        }
        // Restored wins over the other labels; an entry with no trash path was deleted outright.
        return entry.trashPath ? tr("Trash") : tr("Deleted");
    case Qt::ForegroundRole:
        // Only restored entries get the `Theme::safe()` colour; the others keep the default.
        return entry.restored ? QVariant(Theme::safe()) : QVariant();
    default:
        return {};
    }
}

} // namespace dorvale
