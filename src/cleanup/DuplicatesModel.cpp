/*
 * Shows duplicate-file groups as sections of a checkable list, one section for each group that
 * still has at least two copies not deleted. setGroups holds the shared scan, filters each group
 * to its live copies and builds the headers and entries. Every other method finds a file as
 * m_groups at the section and files at the row. The selection is a set of file pointers: setData
 * changes one row, while setSelected and selectAllCopies replace it whole, and each of them emits
 * selectionChanged. The first file of each group is offered as the suggested original.
 */
#include "cleanup/DuplicatesModel.hpp"

#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "model/MatchingPath.hpp"
#include "platform/Formatters.hpp"
#include "style/FileIcon.hpp"

#include <algorithm>
#include <utility>

namespace dorvale {

namespace {

// Keeps the group's id, size and versions, and only the files whose deleted() is false, in their
// order.
DuplicateGroup liveCopies(const DuplicateGroup& group) {
    DuplicateGroup live{
        .id = group.id, .size = group.size, .files = {}, .versions = group.versions};
    std::copy_if(group.files.begin(), group.files.end(), std::back_inserter(live.files),
                 [](const FileNode* file) { return !file->deleted(); });
    return live;
}

} // namespace

DuplicatesModel::DuplicatesModel(const Locations& locations, QObject* parent)
    : SectionedListModel(parent)
    , m_locations(locations) {}

void DuplicatesModel::setGroups(std::shared_ptr<const ScanResult> scan,
                                const std::vector<DuplicateGroup>& groups) {
    m_scan = std::move(scan);
    m_groups.clear();
    std::vector<Section> sections;
    for (const DuplicateGroup& group : groups) {
        DuplicateGroup live = liveCopies(group);
        // A group left with one live copy or none is no longer a duplicate, so it gets no section:
        // three files with two deleted are dropped.
        if (live.files.size() < 2) {
            continue;
        }
        // The header counts live copies, for example "3 copies · <size> each", and the section
        // holds that many entries.
        sections.push_back({tr("%n copies · %1 each", nullptr, pluralCount(std::ssize(live.files)))
                                .arg(byteText(live.size)),
                            live.files.size()});
        m_groups.push_back(std::move(live));
    }
    setSections(std::move(sections));
    // Entries are made only after setSections, one call for each kept group, so section i always
    // matches m_groups[i].
    for (int section = 0; section < static_cast<int>(m_groups.size()); ++section) {
        makeEntries(section);
    }
}

const FileNode* DuplicatesModel::fileAt(const QModelIndex& index) const {
    // Headers and more rows have no file; the nullptr is what makes setData and flags refuse them.
    if (!index.isValid() || isHeader(index) || isMoreRow(index)) {
        return nullptr;
    }
    return m_groups[static_cast<std::size_t>(sectionOf(index))]
        .files[static_cast<std::size_t>(index.row())];
}

std::int64_t DuplicatesModel::recoverable() const {
    std::int64_t bytes = 0;
    for (const DuplicateGroup& group : m_groups) {
        // Sums reclaimable() over the kept groups, which hold live copies only.
        bytes += group.reclaimable();
    }
    return bytes;
}

std::vector<const FileNode*> DuplicatesModel::selectedFiles() const {
    std::vector<const FileNode*> files;
    if (m_selected.empty()) {
        return files;
    }
    // Walks the groups in order, so the result follows display order rather than the set's hash
    // order; a selected pointer found in no group is left out.
    for (const DuplicateGroup& group : m_groups) {
        std::copy_if(group.files.begin(), group.files.end(), std::back_inserter(files),
                     [this](const FileNode* file) { return m_selected.contains(file); });
    }
    return files;
}

bool DuplicatesModel::selectionTakesAWholeGroup() const {
    // True when some group has every live copy checked, so deleting the selection would remove all
    // of them.
    return std::any_of(m_groups.begin(), m_groups.end(), [this](const DuplicateGroup& group) {
        return std::all_of(group.files.begin(), group.files.end(),
                           [this](const FileNode* file) { return m_selected.contains(file); });
    });
}

void DuplicatesModel::setSelected(std::unordered_set<const FileNode*> selected) {
    m_selected = std::move(selected);
    announceChecks();
}

void DuplicatesModel::selectAllCopies() {
    std::unordered_set<const FileNode*> copies;
    for (const DuplicateGroup& group : m_groups) {
        // Checks every file but the first, which stays as the suggested original; each kept group
        // has at least two files, so next() is within range.
        copies.insert(std::next(group.files.begin()), group.files.end());
    }
    setSelected(std::move(copies));
}

// Every entry's check box may have changed.
void DuplicatesModel::announceChecks() {
    for (int section = 0; section < static_cast<int>(m_groups.size()); ++section) {
        // Skips sections with no rows, so the dataChanged range never runs from row 0 to row -1.
        const int rows = rowCount(sectionIndex(section));
        if (rows > 0) {
            emit dataChanged(index(0, 0, sectionIndex(section)),
                             index(rows - 1, 0, sectionIndex(section)), {Qt::CheckStateRole});
        }
    }
    emit selectionChanged();
}

bool DuplicatesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const FileNode* file = fileAt(index);
    if (file == nullptr || role != Qt::CheckStateRole) {
        return false;
    }
    // Any state other than Checked, partially checked included, unchecks the file.
    if (value.value<Qt::CheckState>() == Qt::Checked) {
        m_selected.insert(file);
    } else {
        m_selected.erase(file);
    }
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit selectionChanged();
    return true;
}

Qt::ItemFlags DuplicatesModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = SectionedListModel::flags(index);
    // Only file rows get a check box.
    return fileAt(index) != nullptr ? flags | Qt::ItemIsUserCheckable : flags;
}

// The sections stay open, so the arrow keys pass over their headers.
Qt::ItemFlags DuplicatesModel::headerFlags(int) const {
    return Qt::NoItemFlags;
}

QVariant DuplicatesModel::entryData(int section, int entry, int role) const {
    const FileNode& file =
        *m_groups[static_cast<std::size_t>(section)].files[static_cast<std::size_t>(entry)];
    switch (role) {
    case Qt::DisplayRole:
        return pathText(file.name());
    case Qt::AccessibleTextRole:
        // Screen readers hear which row is the suggested original, the row SuggestedRole marks.
        return entry == 0 ? tr("%1, suggested original").arg(pathText(file.name()))
                          : pathText(file.name());
    case DetailRole:
        return shownPath(file.path(), m_locations);
    case Qt::ToolTipRole:
        // The tooltip shows the path as matched against the data volume, while DetailRole gives
        // the shorter shown path.
        return pathText(MatchingPath::ofRealPath(file.path(), m_locations.dataVolume).text());
    case Qt::DecorationRole:
        return FileIcon::icon(std::string(file.name()), FileIcon::Kind::File);
    case Qt::CheckStateRole:
        // Looked up by the entry's address, the same pointer the selection stores.
        return m_selected.contains(&file) ? Qt::Checked : Qt::Unchecked;
    case SuggestedRole:
        // The first live copy of each group is the suggested original.
        return entry == 0;
    case DateRole:
        return QString::fromStdString(shortDateText(file.modified()));
    default:
        return {};
    }
}

} // namespace dorvale
