#pragma once

#include "widgets/SectionedRowDelegate.hpp"

namespace dorvale {

/// Paints the rows of a `JunkModel`: a group's header with its symbol; a rule with its
/// disclosure arrow, its check box (dimmed while partly ticked), title, risk badge, removal,
/// explanation, item count and total; an item with its check box, icon, name, date and size.
/// A click on a check box, or Space on the current row, ticks it; a click elsewhere on a
/// rule asks for the rule to open or close.
class JunkRowDelegate : public CheckableRowDelegate {
    Q_OBJECT

public:
    using CheckableRowDelegate::CheckableRowDelegate;

    [[nodiscard]] QRect checkRect(const QRect& rect, const QModelIndex& index) const override;

signals:
    /// A rule row was clicked outside its check box.
    void ruleClicked(const QModelIndex& index);

protected:
    void paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const override;
    void paintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
    void paintMore(QPainter& painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;
    [[nodiscard]] int entryHeight(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const override;
    [[nodiscard]] int sectionHeaderHeight(const QStyleOptionViewItem& option) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintRule(QPainter& painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
    void paintItem(QPainter& painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
};

} // namespace dorvale
