/*
 * A sectioned, checkable list model over a vector of findings it only points at. setJunk builds
 * two inverse maps: m_groups takes a section and entry to a finding's position in the junk, and
 * m_rows takes a position back to its rule row, or to none when the finding was emptied. Each data
 * method turns its section and entry into a position and reads the finding there. The CheckGroups
 * overrides present each finding as a group of items keyed by id, so m_selection keeps its ticks
 * across setJunk and answers check states for rule and item rows.
 */
#include "cleanup/junk/JunkModel.hpp"

#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "app/RemovalText.hpp"
#include "app/Utf8Text.hpp"
#include "cleanup/junk/JunkGroups.hpp"
#include "platform/Formatters.hpp"
#include "platform/Paths.hpp"
#include "style/FileIcon.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/RiskBadge.hpp"

#include <QByteArray>

#include <utility>

namespace dorvale {

namespace {

QByteArray bytesOf(const std::string& text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

// %n lets the translation choose the plural form for the finding's item count.
QString countText(const JunkFinding& finding) {
    return JunkModel::tr("%n items", nullptr, pluralCount(std::ssize(finding.items)));
}

} // namespace

// m_selection is handed this model and calls back to emit selectionChanged when the ticks change.
JunkModel::JunkModel(Locations locations, QObject* parent)
    : SectionedListModel(parent)
    , m_locations(std::move(locations))
    , m_selection(*this, *this, [this] { emit selectionChanged(); }) {}

// E.g. junk [A System, B System emptied, C System] gives m_groups [{System, [0, 2]}] and m_rows
// [(0,0), none, (0,1)].
void JunkModel::setJunk(const std::vector<JunkFinding>& junk) {
    std::vector<Group> groups;
    std::vector<Section> sections;
    std::vector<std::optional<std::pair<int, int>>> rows(junk.size());
    for (const JunkGroupFindings& shown : groupedJunk(junk)) {
        Group group{.group = shown.group, .findings = {}};
        for (const JunkFinding* finding : shown.findings) {
            // Pointer difference gives the place in junk; this is valid because groupedJunk's
            // pointers point into that vector.
            const auto position = static_cast<std::size_t>(finding - junk.data());
            rows[position] = {static_cast<int>(groups.size()),
                              static_cast<int>(group.findings.size())};
            group.findings.push_back(position);
        }
        sections.push_back({junkGroupTitle(shown.group), group.findings.size()});
        groups.push_back(std::move(group));
    }
    // The new junk, the maps and the recount are applied inside setSections' callback, so views
    // never meet the new sections with the old maps.
    setSections(std::move(sections), [&] {
        m_junk = &junk;
        m_groups = std::move(groups);
        m_rows = std::move(rows);
        m_selection.recount();
    });
    // Sent once after the reset, whether or not any tick changed.
    emit selectionChanged();
}

std::vector<const JunkItem*> JunkModel::checkedItems() const {
    std::vector<const JunkItem*> items;
    items.reserve(static_cast<std::size_t>(m_selection.count()));
    // forEachChecked hands over each ticked item as (position in junk, index among its items).
    m_selection.forEachChecked([&](std::size_t finding, std::size_t item) {
        items.push_back(&(*m_junk)[finding].items[item]);
    });
    return items;
}

// A linear search in junk order that skips emptied findings; when two findings share a rule id,
// the first wins.
QModelIndex JunkModel::ruleIndex(const std::string& ruleId) const {
    for (std::size_t position = 0; position < m_rows.size(); ++position) {
        if (m_rows[position] && (*m_junk)[position].rule.id == ruleId) {
            return entryIndex(m_rows[position]->first, m_rows[position]->second);
        }
    }
    return {};
}

// Static, so it judges only the index's shape; callers that must exclude a more row test isMoreRow
// themselves.
bool JunkModel::isRule(const QModelIndex& index) {
    return index.isValid() && !isHeader(index) && !isSubEntry(index);
}

bool JunkModel::isItem(const QModelIndex& index) const {
    return isSubEntry(index) && !isMoreRow(index);
}

// A more row under a rule also gets that rule's finding, since a sub-entry resolves to its parent
// rule's section and entry.
const JunkFinding* JunkModel::findingAt(const QModelIndex& index) const {
    if (!index.isValid() || isHeader(index) || (isRule(index) && isMoreRow(index))) {
        return nullptr;
    }
    return &findingOf(sectionOf(index), entryOf(index));
}

const JunkItem* JunkModel::itemAt(const QModelIndex& index) const {
    if (!isItem(index)) {
        return nullptr;
    }
    // An item row's own row number is its place among the finding's items, as in subEntryData.
    return &findingOf(sectionOf(index), entryOf(index))
                .items[static_cast<std::size_t>(index.row())];
}

std::size_t JunkModel::positionOf(int section, int entry) const {
    return m_groups[static_cast<std::size_t>(section)].findings[static_cast<std::size_t>(entry)];
}

const JunkFinding& JunkModel::findingOf(int section, int entry) const {
    return (*m_junk)[positionOf(section, entry)];
}

// Counts every finding, emptied ones included, and none before the first setJunk.
std::size_t JunkModel::groupCount() const {
    return m_junk != nullptr ? m_junk->size() : 0;
}

std::size_t JunkModel::itemCount(std::size_t group) const {
    return (*m_junk)[group].items.size();
}

const std::string& JunkModel::itemKey(std::size_t group, std::size_t item) const {
    return (*m_junk)[group].items[item].id;
}

std::int64_t JunkModel::itemSize(std::size_t group, std::size_t item) const {
    return (*m_junk)[group].items[item].size;
}

// An emptied finding has no rule row, so it gets an invalid index.
QModelIndex JunkModel::groupIndex(std::size_t group) const {
    const auto& row = m_rows[group];
    return row ? entryIndex(row->first, row->second) : QModelIndex();
}

QModelIndex JunkModel::itemIndex(std::size_t group, std::size_t item) const {
    const auto& row = m_rows[group];
    return row ? subEntryIndex(row->first, row->second, static_cast<int>(item)) : QModelIndex();
}

QVariant JunkModel::headerData(int section, int role) const {
    return role == SymbolRole
               ? QVariant(junkGroupSymbol(m_groups[static_cast<std::size_t>(section)].group))
               : QVariant();
}

Qt::ItemFlags JunkModel::headerFlags(int) const {
    return Qt::NoItemFlags;
}

QVariant JunkModel::entryData(int section, int entry, int role) const {
    const std::size_t position = positionOf(section, entry);
    const JunkFinding& finding = (*m_junk)[position];
    const JunkRule& rule = finding.rule;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return utf8Text(rule.title);
    case Qt::CheckStateRole:
        // Checked, partly checked or unchecked, from the ticks of this finding's items.
        return m_selection.groupState(position);
    case RiskRole:
        return static_cast<int>(rule.risk);
    case RemovalRole:
        return removalText(rule.removal);
    case ExplanationRole:
        return utf8Text(rule.explanation);
    case CountTextRole:
        return countText(finding);
    case SizeTextRole:
        return byteText(finding.totalSize());
    case KeyRole:
        return bytesOf(rule.id);
    case Qt::AccessibleDescriptionRole:
        return ruleDescription(finding);
    default:
        return {};
    }
}

// What the row shows beside its title, for assistive technology: the badge, the removal,
// the explanation, the count and the total.
QVariant JunkModel::ruleDescription(const JunkFinding& finding) const {
    const JunkRule& rule = finding.rule;
    return QStringList{RiskBadge::riskTitle(rule.risk), removalText(rule.removal),
                       utf8Text(rule.explanation), countText(finding),
                       byteText(finding.totalSize())}
        .join(QStringLiteral(" · "));
}

Qt::ItemFlags JunkModel::entryFlags(int, int) const {
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

std::size_t JunkModel::subEntryCount(int section, int entry) const {
    return findingOf(section, entry).items.size();
}

QVariant JunkModel::subEntryData(int section, int entry, int subEntry, int role) const {
    const JunkItem& item = findingOf(section, entry).items[static_cast<std::size_t>(subEntry)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return pathText(lastComponent(item.id));
    case Qt::DecorationRole:
        return itemIcon(item.id);
    case Qt::CheckStateRole:
        // By id, so a tick follows the item even when setJunk moves it to another row.
        return m_selection.contains(item.id) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        return shownPath(item.id, m_locations);
    case SizeTextRole:
        return byteText(item.size);
    case DateTextRole:
        // No modification date gives an empty variant, and the row shows no date.
        return item.modified ? QVariant(utf8Text(shortDateText(*item.modified))) : QVariant();
    case KeyRole:
        return bytesOf(item.id);
    default:
        return {};
    }
}

Qt::ItemFlags JunkModel::subEntryFlags(int, int, int) const {
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

// Icons are chosen by name, but a folder is told by a look at the disk: once per item.
QIcon JunkModel::itemIcon(const std::string& path) const {
    // Looked up by full path: the first request builds the icon, and later ones reuse it from the
    // mutable cache.
    auto found = m_icons.find(path);
    if (found == m_icons.end()) {
        found = m_icons.emplace(path, FileIcon::icon(path)).first;
    }
    return found->second;
}

bool JunkModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Rejects other roles and rows without a check box, such as headers.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) {
        return false;
    }
    // Anything but Qt::Checked, PartiallyChecked included, counts as unticking.
    const bool ticked = value.value<Qt::CheckState>() == Qt::Checked;
    // For an item row this is its rule's position, since sectionOf and entryOf name the parent
    // rule.
    const std::size_t position = positionOf(sectionOf(index), entryOf(index));
    if (isRule(index)) {
        m_selection.setGroup(position, ticked);
    } else {
        m_selection.setItem(position, static_cast<std::size_t>(index.row()), ticked);
    }
    return true;
}

} // namespace dorvale
