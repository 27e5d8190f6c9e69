/*
 * Presents junk findings as a sectioned, checkable list. Sections are groups of findings, entries
 * are rules, and sub-entries are the items each rule found. setJunk keeps a pointer to the
 * caller's findings vector. For each section it also records the positions of that section's
 * findings in the vector, so every row lookup goes from section and entry to a position and then
 * to a finding. Tick state lives in a JunkSelection keyed by those same positions. setData and the
 * tick helpers change it, then emit dataChanged for the rows affected, followed by
 * selectionChanged.
 */
#include "cleanup/JunkModel.hpp"

#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "app/RemovalText.hpp"
#include "cleanup/JunkGroups.hpp"
#include "platform/Formatters.hpp"
#include "platform/Paths.hpp"
#include "style/FileIcon.hpp"
#include "widgets/ListRoles.hpp"

#include <QByteArray>

#include <algorithm>
#include <utility>

namespace dorvale {

namespace {

// Converts exactly size() bytes, so an embedded null does not cut the text short.
QString fromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The raw bytes of an id, used as the KeyRole value for both rule rows and item rows.
QByteArray bytesOf(const std::string& text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

} // namespace

JunkModel::JunkModel(Locations locations, QObject* parent)
    : SectionedListModel(parent)
    , m_locations(std::move(locations)) {}

// Only a pointer to junk is kept, so the vector must stay alive and unchanged until the next call.
// The selection is rebound before setSections, so its per-finding counts already match the new
// positions when the new layout is published.
void JunkModel::setJunk(const std::vector<JunkFinding>& junk) {
    m_junk = &junk;
    m_selection.setJunk(junk);
    m_groups.clear();
    std::vector<Section> sections;
    for (const JunkGroupFindings& shown : groupedJunk(junk)) {
        Group group{.group = shown.group, .findings = {}};
        for (const JunkFinding* finding : shown.findings) {
            // Positions come from pointer subtraction, so groupedJunk must return pointers into
            // this same vector: a pointer to junk[3] becomes position 3.
            group.findings.push_back(static_cast<std::size_t>(finding - junk.data()));
        }
        sections.push_back({junkGroupTitle(shown.group), group.findings.size()});
        m_groups.push_back(std::move(group));
    }
    setSections(std::move(sections));
}

// Every rule and every shown item may lose its tick, so all rows are signalled, not only the
// selection.
void JunkModel::clearSelection() {
    m_selection.clear();
    everyTickChanged();
}

// Pruning changes only the selection's id set and no shown tick, so only selectionChanged is
// emitted.
void JunkModel::pruneSelection() {
    m_selection.prune();
    emit selectionChanged();
}

// Searches every section in turn and returns the first entry whose finding has this rule id, or an
// invalid index if none does.
QModelIndex JunkModel::ruleIndex(const std::string& ruleId) const {
    for (std::size_t section = 0; section < m_groups.size(); ++section) {
        const std::vector<std::size_t>& findings = m_groups[section].findings;
        for (std::size_t entry = 0; entry < findings.size(); ++entry) {
            if ((*m_junk)[findings[entry]].rule.id == ruleId) {
                return entryIndex(static_cast<int>(section), static_cast<int>(entry));
            }
        }
    }
    return {};
}

bool JunkModel::isRule(const QModelIndex& index) {
    return index.isValid() && !isHeader(index) && !isSubEntry(index);
}

bool JunkModel::isItem(const QModelIndex& index) const {
    return isSubEntry(index) && !isMoreRow(index);
}

const JunkFinding* JunkModel::findingAt(const QModelIndex& index) const {
    // Header rows and a rule-level more row have no finding; any other valid row resolves through
    // its section and entry.
    if (!index.isValid() || isHeader(index) || (isRule(index) && isMoreRow(index))) {
        return nullptr;
    }
    return &findingOf(sectionOf(index), entryOf(index));
}

const JunkItem* JunkModel::itemAt(const QModelIndex& index) const {
    if (!isItem(index)) {
        return nullptr;
    }
    // The row of a sub-entry is used as the item's index in the finding's items; isItem has
    // already excluded the more row.
    return &findingOf(sectionOf(index), entryOf(index))
                .items[static_cast<std::size_t>(index.row())];
}

std::size_t JunkModel::positionOf(int section, int entry) const {
    return m_groups[static_cast<std::size_t>(section)].findings[static_cast<std::size_t>(entry)];
}

const JunkFinding& JunkModel::findingOf(int section, int entry) const {
    return (*m_junk)[positionOf(section, entry)];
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
        return fromStd(rule.title);
    case Qt::CheckStateRole:
        // A rule shows as ticked only when all of its items are, so a rule with no items never
        // shows a tick.
        return m_selection.isFullySelected(position) ? Qt::Checked : Qt::Unchecked;
    case DimmedRole: {
        // Dimmed marks a partial tick: with 2 of 5 items ticked it is true, with 0 or 5 it is
        // false.
        const std::size_t ticked = m_selection.selectedIn(position);
        return ticked > 0 && ticked < finding.items.size();
    }
    case RiskRole:
        return static_cast<int>(rule.risk);
    case RemovalRole:
        return removalText(rule.removal);
    case ExplanationRole:
        return fromStd(rule.explanation);
    case CountTextRole:
        return tr("%n items", nullptr, pluralCount(std::ssize(finding.items)));
    case SizeTextRole:
        return byteText(finding.totalSize());
    case KeyRole:
        return bytesOf(rule.id);
    case Qt::AccessibleTextRole:
        return fromStd(rule.title);
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("%1 · %2 · %3 · %4")
            .arg(fromStd(rule.explanation), removalText(rule.removal),
                 tr("%n items", nullptr, pluralCount(std::ssize(finding.items))),
                 byteText(finding.totalSize()));
    default:
        return {};
    }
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
        // The tick is looked up by item id, so the same id listed under two rules shows the same
        // state in both.
        return m_selection.contains(item.id) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        return shownPath(item.id, m_locations);
    case SizeTextRole:
        return byteText(item.size);
    case DateTextRole:
        return item.modified ? QVariant(fromStd(shortDateText(*item.modified))) : QVariant();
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
    auto found = m_icons.find(path);
    if (found == m_icons.end()) {
        found = m_icons.emplace(path, FileIcon::icon(path)).first;
    }
    return found->second;
}

bool JunkModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Header rows have no flags, so they are rejected here along with every role other than the
    // check state.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) {
        return false;
    }
    const bool ticked = value.value<Qt::CheckState>() == Qt::Checked;
    const int section = sectionOf(index);
    const int entry = entryOf(index);
    // Ticking a rule sets every item of its finding. Ticking one item also changes the rule's
    // check and dimmed state, so the parent row is signalled too.
    if (isRule(index)) {
        m_selection.setFinding(positionOf(section, entry), ticked);
        ruleTicksChanged(section, entry);
    } else {
        m_selection.setItem(positionOf(section, entry), static_cast<std::size_t>(index.row()),
                            ticked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        const QModelIndex rule = index.parent();
        emit dataChanged(rule, rule, {Qt::CheckStateRole, DimmedRole});
    }
    emit selectionChanged();
    return true;
}

void JunkModel::ruleTicksChanged(int section, int entry) {
    const QModelIndex rule = entryIndex(section, entry);
    emit dataChanged(rule, rule, {Qt::CheckStateRole, DimmedRole});
    // Only the first maxShown child rows are signalled. A rule with fewer children has all of them
    // signalled, and one with none has only its own row signalled.
    const int shown = std::min(rowCount(rule), maxShown);
    if (shown > 0) {
        emit dataChanged(index(0, 0, rule), index(shown - 1, 0, rule), {Qt::CheckStateRole});
    }
}

void JunkModel::everyTickChanged() {
    for (std::size_t section = 0; section < m_groups.size(); ++section) {
        const auto entries = static_cast<int>(m_groups[section].findings.size());
        // The loop stops at the first entry whose index is invalid, so entries the view cannot
        // address are not signalled.
        for (int entry = 0;
             entry < entries && entryIndex(static_cast<int>(section), entry).isValid(); ++entry) {
            ruleTicksChanged(static_cast<int>(section), entry);
        }
    }
    emit selectionChanged();
}

} // namespace dorvale
