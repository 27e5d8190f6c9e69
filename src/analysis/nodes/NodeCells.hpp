#pragma once

#include "widgets/CellDelegate.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/ListTable.hpp"

#include <span>
#include <vector>

namespace dorvale {

/// The item-data roles of file-node lists beside the kit's.
enum NodeRole : int {
    /// The colour of a cell's dot (`QColor`).
    DotColorRole = DetailRole + 100,
};

/// The edge of a node's icon in a name cell.
constexpr int nodeIconSide = 20;

/// A small dot in `DotColorRole` before the text in the secondary colour: a category or a
/// kind.
class DotLabelDelegate : public CellDelegate {
    Q_OBJECT

public:
    using CellDelegate::CellDelegate;

    static constexpr int dotSide = 7;

protected:
    void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const override;
};

/// `nominal` widened where the cells of a node table need more in `font`: the date column for
/// the longest short date, the risk column for the widest full badge.
[[nodiscard]] std::vector<ListTable::Width>
nodeColumnWidths(const QFont& font, std::span<const ListTable::Width> nominal, int dateColumn,
                 int riskColumn);

} // namespace dorvale
