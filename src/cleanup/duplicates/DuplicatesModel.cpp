/*
 * Turns one scan's duplicate groups into a sectioned list of tickable files, and keeps the ticks
 * and the refusal notes. `setGroups` keeps only the undeleted files of each group and drops any
 * group left with fewer than two. It builds one section per remaining group and swaps the new
 * groups in during `setSections`. The ticks live in `m_selection`, which reads the groups back
 * through this model's `CheckGroups` overrides. `setData` refuses a tick that would leave a group
 * with no unticked file and records that group in `m_refused`; the group's header then answers
 * `NoteRole` until a tick in that group goes through.
 */
#include "cleanup/duplicates/DuplicatesModel.hpp"

#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "model/MatchingPath.hpp"
#include "platform/Formatters.hpp"
#include "style/FileIcon.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace dorvale {

namespace {

// Keeps id, size and versions but only the files whose node is not deleted, in their original
// order. For files A, B (deleted), C the result is A, C, so a live first file stays first.
DuplicateGroup liveCopies(const DuplicateGroup& group) {
    DuplicateGroup live{
        .id = group.id, .size = group.size, .files = {}, .versions = group.versions};
    std::copy_if(group.files.begin(), group.files.end(), std::back_inserter(live.files),
                 [](const FileNode* file) { return !file->deleted(); });
    return live;
}

} // namespace

// The selection is handed this model and a callback, so every change it reports reaches listeners
// as the model's `selectionChanged`.
DuplicatesModel::DuplicatesModel(const Locations& locations, QObject* parent)
    : SectionedListModel(parent)
    , m_locations(locations)
    , m_selection(*this, *this, [this] { emit selectionChanged(); }) {}

void DuplicatesModel::setGroups(std::shared_ptr<const ScanResult> scan,
                                const std::vector<DuplicateGroup>& groups) {
    std::vector<DuplicateGroup> shown;
    std::vector<Section> sections;
    for (const DuplicateGroup& group : groups) {
        DuplicateGroup live = liveCopies(group);
        // A group left with one live file has nothing to deduplicate; for example, three copies
        // with two deleted are hidden.
        if (live.files.size() < 2) {
            continue;
        }
        // The count and the row count both come from the live files. Three live copies give "3
        // copies" and a section of three entries.
        sections.push_back({tr("%n copies · %1 each", nullptr, pluralCount(std::ssize(live.files)))
                                .arg(byteText(live.size)),
                            live.files.size()});
        shown.push_back(std::move(live));
    }
    // The scan, the groups, the cleared notes and the recount all change inside the callback
    // `setSections` runs, so the data changes together with the section layout. Holding `m_scan`
    // keeps alive the nodes that the groups point to.
    setSections(std::move(sections), [&] {
        m_scan = std::move(scan);
        m_groups = std::move(shown);
        m_refused.clear();
        m_selection.recount();
    });
    // This signal is emitted even when the set of ticks is unchanged, since the recount can change
    // which ticks still count.
    emit selectionChanged();
    for (int section = 0; section < static_cast<int>(m_groups.size()); ++section) {
        makeEntries(section);
    }
}

const FileNode* DuplicatesModel::fileAt(const QModelIndex& index) const {
    // Headers, the row that counts the others and invalid indexes have no file. Returning null
    // lets `flags`, `setData` and the menu skip them.
    if (!index.isValid() || isHeader(index) || isMoreRow(index)) {
        return nullptr;
    }
    return m_groups[static_cast<std::size_t>(sectionOf(index))]
        .files[static_cast<std::size_t>(index.row())];
}

std::int64_t DuplicatesModel::recoverable() const {
    std::int64_t bytes = 0;
    for (const DuplicateGroup& group : m_groups) {
        bytes += group.reclaimable();
    }
    return bytes;
}

std::vector<const FileNode*> DuplicatesModel::selectedFiles() const {
    std::vector<const FileNode*> files;
    // `forEachChecked` yields the group and file positions of the ticks that are listed, so nodes
    // that are no longer shown are left out.
    m_selection.forEachChecked(
        [&](std::size_t group, std::size_t file) { files.push_back(m_groups[group].files[file]); });
    return files;
}

void DuplicatesModel::selectAllCopies() {
    std::unordered_set<const FileNode*> copies;
    for (const DuplicateGroup& group : m_groups) {
        // `std::next` skips the first file, which is the suggested original. Each shown group has
        // at least two files, so this range is never empty. For A, B, C it ticks B and C.
        copies.insert(std::next(group.files.begin()), group.files.end());
    }
    forgetRefusals();
    // `setKeys` replaces the whole set, so earlier ticks, including any on first files, are
    // dropped.
    m_selection.setKeys(std::move(copies));
}

bool DuplicatesModel::refuseWholeGroups() {
    bool refused = false;
    for (std::size_t group = 0; group < m_groups.size(); ++group) {
        // Only groups reported as fully Checked get a note. The ticks themselves are left as they
        // are.
        if (m_selection.groupState(group) == Qt::Checked) {
            setRefused(group, true);
            refused = true;
        }
    }
    return refused;
}

// A tick that would leave a group without a copy is refused, and the group says why; any
// tick that goes through takes its group's note away.
bool DuplicatesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const FileNode* file = fileAt(index);
    if (file == nullptr || role != Qt::CheckStateRole) {
        return false;
    }
    const auto group = static_cast<std::size_t>(sectionOf(index));
    const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
    // Only a new tick can be refused; unticking, or re-ticking a file that is already ticked,
    // passes. In a group of 3 with 2 ticked, 2 + 1 >= 3, so the tick is refused.
    if (checked && !m_selection.contains(file) &&
        m_selection.checkedIn(group) + 1 >= m_groups[group].files.size()) {
        setRefused(group, true);
        return false;
    }
    setRefused(group, false);
    m_selection.setItem(group, static_cast<std::size_t>(index.row()), checked);
    return true;
}

void DuplicatesModel::setRefused(std::size_t group, bool refused) {
    // `insert(...).second` and the erase count report a real change, so `dataChanged` fires only
    // when a note appears or goes away.
    const bool changed = refused ? m_refused.insert(group).second : m_refused.erase(group) > 0;
    if (changed) {
        const QModelIndex header = sectionIndex(static_cast<int>(group));
        emit dataChanged(header, header, {NoteRole, Qt::AccessibleDescriptionRole});
    }
}

void DuplicatesModel::forgetRefusals() {
    // Takes the first element on each pass because `setRefused` erases it; a range-for loop over
    // the set would be invalidated by that erase.
    while (!m_refused.empty()) {
        setRefused(*m_refused.begin(), false);
    }
}

std::size_t DuplicatesModel::groupCount() const {
    return m_groups.size();
}

std::size_t DuplicatesModel::itemCount(std::size_t group) const {
    return m_groups[group].files.size();
}

const FileNode* const& DuplicatesModel::itemKey(std::size_t group, std::size_t item) const {
    return m_groups[group].files[item];
}

std::int64_t DuplicatesModel::itemSize(std::size_t group, std::size_t item) const {
    return m_groups[group].files[item]->size();
}

// A group's header shows no check box of its own.
QModelIndex DuplicatesModel::groupIndex(std::size_t) const {
    // An empty index means the selection has no group-level cell to refresh.
    return {};
}

QModelIndex DuplicatesModel::itemIndex(std::size_t group, std::size_t item) const {
    return entryIndex(static_cast<int>(group), static_cast<int>(item));
}

Qt::ItemFlags DuplicatesModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = SectionedListModel::flags(index);
    // Only file rows get a check box.
    return fileAt(index) != nullptr ? flags | Qt::ItemIsUserCheckable : flags;
}

// The sections stay open, so the arrow keys pass over their headers.
Qt::ItemFlags DuplicatesModel::headerFlags(int) const {
    // With no flags, headers cannot take focus or selection, so keyboard moves land on files.
    return Qt::NoItemFlags;
}

QVariant DuplicatesModel::headerData(int section, int role) const {
    // The note and the accessible description share one text, and both exist only for a group in
    // `m_refused`.
    if ((role != NoteRole && role != Qt::AccessibleDescriptionRole) ||
        !m_refused.contains(static_cast<std::size_t>(section))) {
        return {};
    }
    return tr("Keep at least one copy in each group");
}

QVariant DuplicatesModel::entryData(int section, int entry, int role) const {
    const FileNode& file =
        *m_groups[static_cast<std::size_t>(section)].files[static_cast<std::size_t>(entry)];
    switch (role) {
    case Qt::DisplayRole:
        return pathText(file.name());
    case Qt::AccessibleTextRole:
        // The first entry is the suggested original, and screen readers are told so.
        return entry == 0 ? tr("%1, suggested original").arg(pathText(file.name()))
                          : pathText(file.name());
    case DetailRole:
        return shownPath(file.path(), m_locations);
    case Qt::ToolTipRole:
        // The tooltip shows the full path as matched against the data volume, while `DetailRole`
        // gives the shorter shown path.
        return pathText(MatchingPath::ofRealPath(file.path(), m_locations.dataVolume).text());
    case Qt::DecorationRole:
        return FileIcon::icon(std::string(file.name()), FileIcon::Kind::File);
    case Qt::CheckStateRole:
        return m_selection.contains(&file) ? Qt::Checked : Qt::Unchecked;
    case SuggestedRole:
        return entry == 0;
    case DateRole:
        return QString::fromStdString(shortDateText(file.modified()));
    default:
        return {};
    }
}

} // namespace dorvale
