#pragma once

#include <QStyledItemDelegate>

namespace dorvale {

/// Paints the rows of a `DeletionPlanModel`. A header row shows the group's risk badge and,
/// beside it, its count and size. An item row shows the item's icon, its name, the verdict's
/// reason and its path one above the other, each on one line (the path cut in the middle),
/// and its size at the right, secondary for protected items. The loading row shows its text
/// in secondary style. Rows are drawn at the model's opacity. Every row has the same height
/// for the current fonts, so a view with uniform row heights never measures a long plan.
class DeletionPlanDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;

    /// The height of an item row, which the other rows share.
    [[nodiscard]] static int itemHeight();
};

} // namespace dorvale
