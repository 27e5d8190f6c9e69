/*
 * Flattens a DeletionPlan into list rows: for each risk group with items, a header row and then
 * that group's items. buildRows counts the groups, works out where each group starts and places
 * each item's plan index in m_order. rowAt walks the groups to map a row to its header or item.
 * While the plan is loading there is one row, which loadingData answers. Accepting the review
 * changes the review rows' opacity, the total and whether anything can be deleted. The
 * permanent-delete setting changes the removal counts and each row's removal text.
 */
#include "shell/sheets/DeletionPlanModel.hpp"

#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "app/RemovalText.hpp"
#include "platform/SaturatingSum.hpp"
#include "style/FileIcon.hpp"
#include "widgets/RiskBadge.hpp"

#include <algorithm>
#include <utility>

namespace dorvale {

namespace {

// The opacity of protected rows and of review rows not yet accepted.
constexpr qreal dimmedOpacity = 0.55;

} // namespace

DeletionPlanModel::DeletionPlanModel(Locations locations, QObject* parent)
    : QAbstractListModel(parent)
    , m_locations(std::move(locations)) {}

void DeletionPlanModel::setPlan(DeletionPlan plan) {
    beginResetModel();
    m_plan = std::move(plan);
    // A new plan always starts with the review unaccepted.
    m_reviewAccepted = false;
    buildRows();
    endResetModel();
}

// One change for the review group, header to last item, however long it is.
void DeletionPlanModel::setReviewAccepted(bool accepted) {
    m_reviewAccepted = accepted;
    const std::int64_t review = count(Risk::Review);
    if (review == 0) {
        return;
    }
    const std::int64_t safe = count(Risk::Safe);
    // If the safe group has items, it takes its header plus its items, so the review header is at
    // safe + 1. Otherwise the review group comes first. For example, safe = 3 and review = 2 give
    // rows 4 to 6.
    const auto header = static_cast<int>(safe > 0 ? safe + 1 : 0);
    // Emitted even when the value did not change. Only OpacityRole is named, which lets a view
    // repaint without laying the rows out again.
    emit dataChanged(index(header), index(header + static_cast<int>(review)), {OpacityRole});
}

void DeletionPlanModel::setPermanentDelete(bool permanent) {
    // The mix is read before the change. Rows carry removal text while the plan mixes, so a change
    // into or out of a mix alters every row.
    const bool mixed = mixesRemovals();
    m_permanentDelete = permanent;
    countRemovals();
    if ((mixed || mixesRemovals()) && rowCount() > 0) {
        emit dataChanged(index(0), index(rowCount() - 1), {RemovalRole, Qt::AccessibleTextRole});
    }
}

std::int64_t DeletionPlanModel::count(Removal removal) const {
    // Slot 1 holds Trash and slot 0 holds every other removal.
    return m_removals[removal == Removal::Trash ? 1 : 0];
}

bool DeletionPlanModel::mixesRemovals() const {
    return count(Removal::Trash) > 0 && count(Removal::Permanent) > 0;
}

std::int64_t DeletionPlanModel::count(Risk risk) const {
    return group(risk).count;
}

std::int64_t DeletionPlanModel::size(Risk risk) const {
    return group(risk).size;
}

std::int64_t DeletionPlanModel::total() const {
    // A saturating sum, so two large group sizes do not overflow the total.
    return m_reviewAccepted ? saturatingSum(size(Risk::Safe), size(Risk::Review))
                            : size(Risk::Safe);
}

bool DeletionPlanModel::hasDeletableItems() const {
    return count(Risk::Safe) > 0 || (m_reviewAccepted && count(Risk::Review) > 0);
}

int DeletionPlanModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // A loading plan shows its single row whatever rows were built from its items.
    return m_plan.loading ? 1 : m_rowCount;
}

QVariant DeletionPlanModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    // Every row of a loading plan answers the same data, so rowAt is never used with it.
    if (m_plan.loading) {
        return loadingData(role);
    }
    const Row shown = rowAt(row);
    switch (role) {
    case IsHeaderRole:
        return shown.item == noItem;
    case IsLoadingRole:
        return false;
    case RiskRole:
        return rawValue(shown.risk);
    case OpacityRole:
        // Headers are never dimmed; only item rows follow their group's opacity.
        return shown.item == noItem ? 1.0 : opacity(shown.risk);
    default:
        return shown.item == noItem ? headerData(shown.risk, role) : itemData(shown.item, role);
    }
}

Qt::ItemFlags DeletionPlanModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

const DeletionPlanModel::Group& DeletionPlanModel::group(Risk risk) const {
    return m_groups[static_cast<std::size_t>(rawValue(risk))];
}

QVariant DeletionPlanModel::headerData(Risk risk, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return RiskBadge::riskTitle(risk);
    case DetailRole:
        return tr("%1 · %2").arg(countText(count(risk)), byteText(size(risk)));
    case Qt::AccessibleTextRole:
        return tr("%1: %2 · %3")
            .arg(RiskBadge::riskTitle(risk), countText(count(risk)), byteText(size(risk)));
    default:
        return {};
    }
}

// Uses no member, so it answers the same for any loading plan.
QVariant DeletionPlanModel::loadingData(int role) {
    switch (role) {
    case IsLoadingRole:
        return true;
    case IsHeaderRole:
        return false;
    case OpacityRole:
        return 1.0;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tr("Checking the items…");
    default:
        return {};
    }
}

QVariant DeletionPlanModel::itemData(std::size_t planned, int role) const {
    const PlanItem& item = m_plan.items[planned];
    switch (role) {
    case Qt::DisplayRole:
        return pathText(item.name);
    case ReasonRole:
        return reason(item);
    case PathRole:
    case Qt::ToolTipRole:
        return shownPath(item.path, m_locations);
    case DetailRole:
        return byteText(item.size);
    case Qt::DecorationRole:
        return icon(planned);
    case RemovalRole:
        return removal(item);
    case Qt::AccessibleTextRole: {
        const QString text = tr("%1, %2, %3, %4")
                                 .arg(pathText(item.name), reason(item),
                                      shownPath(item.path, m_locations), byteText(item.size));
        const QString how = removal(item);
        return how.isEmpty() ? text : tr("%1, %2").arg(text, how);
    }
    default:
        return {};
    }
}

// A duplicate copy names the copy that stays with its content.
QString DeletionPlanModel::reason(const PlanItem& item) const {
    const QString verdict = QString::fromStdString(item.verdict.reason);
    if (item.keptCopies.empty()) {
        return verdict;
    }
    return tr("%1 · %2 stays").arg(verdict, shownPath(item.keptCopies.front().path, m_locations));
}

// Said on the row where the plan mixes the ways items go, and always for an application its
// installer removes, as nothing of it goes to the Trash.
QString DeletionPlanModel::removal(const PlanItem& item) const {
    return item.installer || mixesRemovals() ? removalText(item, m_permanentDelete) : QString();
}

qreal DeletionPlanModel::opacity(Risk risk) const {
    switch (risk) {
    case Risk::Safe:
        return 1;
    case Risk::Review:
        return m_reviewAccepted ? 1 : dimmedOpacity;
    case Risk::Protected:
        return dimmedOpacity;
    }
    return 1;
}

const QIcon& DeletionPlanModel::icon(std::size_t planned) const {
    // try_emplace inserts an empty icon only on the first request, which is then filled. Later
    // requests return the cached icon, and buildRows clears the cache for each plan.
    auto [found, made] = m_icons.try_emplace(planned);
    if (made) {
        found->second = FileIcon::icon(m_plan.items[planned].path);
    }
    return found->second;
}

// Group by group: a header where the group has items, then its items.
DeletionPlanModel::Row DeletionPlanModel::rowAt(std::size_t row) const {
    std::size_t first = 0;
    for (const Risk risk : allRisks) {
        const auto count = static_cast<std::size_t>(group(risk).count);
        if (count == 0) {
            continue;
        }
        // Offset 0 is the group's header, and offsets 1 to count are its items. With safe = 3 and
        // review = 2, row 5 becomes offset 1 in the review group, which is m_order[3].
        if (row <= count) {
            return {risk, row == 0 ? noItem : m_order[first + row - 1]};
        }
        // Skips this group's header and items, and moves first to where the next group's items
        // start in m_order.
        row -= count + 1;
        first += count;
    }
    // Answered for any row past the last group.
    return {Risk::Protected, noItem};
}

// Two passes over the items, one counting the groups and one placing each item in its own:
// a long plan opens with no more than that.
void DeletionPlanModel::buildRows() {
    m_groups = {};
    m_icons.clear();
    std::vector<Risk> risks;
    risks.reserve(m_plan.items.size());
    for (const PlanItem& item : m_plan.items) {
        risks.push_back(item.verdict.risk);
        // Items are counted in their own risk's slot, in the order allRisks gives the groups.
        Group& counted = m_groups[static_cast<std::size_t>(rawValue(item.verdict.risk))];
        ++counted.count;
        // A negative size counts as 0, so it cannot reduce the group's size.
        counted.size = saturatingSum(counted.size, std::max<std::int64_t>(item.size, 0));
    }
    std::array<std::size_t, allRisks.size()> next{};
    std::size_t first = 0;
    m_rowCount = 0;
    for (const Risk risk : allRisks) {
        // next starts at the offset where the group's items begin in m_order, and moves up as each
        // item is placed.
        next[static_cast<std::size_t>(rawValue(risk))] = first;
        const auto count = static_cast<std::size_t>(group(risk).count);
        first += count;
        m_rowCount += count > 0 ? static_cast<int>(count) + 1 : 0;
    }
    m_order.resize(risks.size());
    for (std::size_t item = 0; item < risks.size(); ++item) {
        // Items are placed in plan order, so each group keeps the plan's order without a sort.
        m_order[next[static_cast<std::size_t>(rawValue(risks[item]))]++] =
            static_cast<std::uint32_t>(item);
    }
    countRemovals();
}

void DeletionPlanModel::countRemovals() {
    m_removals = {};
    // countRemovals reads the group counts, so buildRows calls it only after they are built.
    const bool anyDeletable = count(Risk::Safe) > 0 || count(Risk::Review) > 0;
    for (const PlanItem& item : m_plan.items) {
        const std::optional<Removal> removal = effectiveRemoval(item, m_permanentDelete);
        // Protected items count only when nothing else can be deleted, so a plan of protected
        // items alone still has a removal to word. Items with no effective removal never count.
        if (removal && (!anyDeletable || item.verdict.risk != Risk::Protected)) {
            ++m_removals[*removal == Removal::Trash ? 1 : 0];
        }
    }
}

} // namespace dorvale
