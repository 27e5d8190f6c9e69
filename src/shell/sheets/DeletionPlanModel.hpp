#pragma once

#include "app/DeletionPlan.hpp"
#include "model/Removal.hpp"
#include "model/Risk.hpp"
#include "platform/Locations.hpp"

#include <QAbstractListModel>
#include <QIcon>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace dorvale {

/// The rows of the deletion confirmation sheet: the plan's items grouped by risk, safe then
/// review then protected, each group opened by a header row that carries the group's count
/// and size. A group without items has no header; items keep the plan's order within their
/// group. Protected rows are always dimmed, review rows until the user acknowledges them. A
/// plan still loading has one row, which says that its items are being checked.
///
/// Plans can be long, so texts are made only for the rows a view asks for, each row's icon
/// is looked up once, on its first paint, and the acknowledgement announces one change for
/// all review rows.
class DeletionPlanModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        /// bool: the row opens a group.
        IsHeaderRole = Qt::UserRole + 1,
        /// int: the raw value of the row's risk.
        RiskRole,
        /// Item rows: the verdict's reason; for a duplicate copy, also the copy that stays.
        ReasonRole,
        /// Item rows: the path as shown to the user.
        PathRole,
        /// Item rows: the formatted size; header rows: the count, " · " and the group's size.
        DetailRole,
        /// qreal: how opaque the row is drawn; header rows are drawn in full.
        OpacityRole,
        /// Item rows: how the item goes where that is not the same for every item ("Moved to
        /// Trash", "Deleted immediately"), and always for an application its installer
        /// removes ("Uninstalled by Flatpak"); otherwise empty.
        RemovalRole,
        /// bool: the row says that the plan's items are being checked.
        IsLoadingRole,
    };

    /// Paths are shown relative to `locations`' home folder and data volume.
    explicit DeletionPlanModel(Locations locations, QObject* parent = nullptr);

    /// Shows `plan`, with the review items not acknowledged. Items go as the run will take
    /// them (`effectiveRemoval`): an application by its installer, any other item outright
    /// while `setPermanentDelete` is on, otherwise each in its own way.
    void setPlan(DeletionPlan plan);
    [[nodiscard]] const DeletionPlan& plan() const { return m_plan; }
    /// Whether the review items are to be deleted too; redraws their rows.
    void setReviewAccepted(bool accepted);
    [[nodiscard]] bool reviewAccepted() const { return m_reviewAccepted; }
    /// Whether the user chose to delete everything outright; announces the rows whose
    /// removal text changes.
    void setPermanentDelete(bool permanent);

    /// How many of the items confirming may delete (all but the protected ones) go in
    /// `removal`; of a plan whose items are all protected, how many would. An application its
    /// installer removes counts in neither way.
    [[nodiscard]] std::int64_t count(Removal removal) const;
    /// Whether some of those items go to the Trash and some are deleted outright.
    [[nodiscard]] bool mixesRemovals() const;

    /// How many items of the plan have `risk`.
    [[nodiscard]] std::int64_t count(Risk risk) const;
    /// The bytes of the items of `risk`; a negative size counts as none.
    [[nodiscard]] std::int64_t size(Risk risk) const;
    /// What confirming deletes: the safe items, and the review items once acknowledged.
    [[nodiscard]] std::int64_t total() const;
    /// Whether confirming would delete anything.
    [[nodiscard]] bool hasDeletableItems() const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // A header row has no item, nor has the loading row.
    static constexpr std::size_t noItem = static_cast<std::size_t>(-1);

    struct Row {
        Risk risk;
        std::size_t item;
    };
    struct Group {
        std::int64_t count = 0;
        std::int64_t size = 0;
    };

    [[nodiscard]] const Group& group(Risk risk) const;
    [[nodiscard]] static QVariant loadingData(int role);
    [[nodiscard]] QVariant headerData(Risk risk, int role) const;
    [[nodiscard]] QVariant itemData(std::size_t planned, int role) const;
    [[nodiscard]] QString reason(const PlanItem& item) const;
    [[nodiscard]] QString removal(const PlanItem& item) const;
    [[nodiscard]] qreal opacity(Risk risk) const;
    [[nodiscard]] const QIcon& icon(std::size_t planned) const;
    [[nodiscard]] Row rowAt(std::size_t row) const;
    void buildRows();
    void countRemovals();

    Locations m_locations;
    DeletionPlan m_plan;
    bool m_reviewAccepted = false;
    bool m_permanentDelete = false;
    std::array<std::int64_t, 2> m_removals{};
    std::array<Group, allRisks.size()> m_groups{};
    // The plan's items by index, group after group, each group in the plan's order.
    std::vector<std::uint32_t> m_order;
    int m_rowCount = 0;
    // The icons of the items painted so far, by index.
    mutable std::unordered_map<std::size_t, QIcon> m_icons;
};

} // namespace dorvale
