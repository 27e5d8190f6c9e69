#pragma once

#include "widgets/SectionedRowDelegate.hpp"

namespace dorvale {

/// The rows of the duplicates list: a group's header with, after a refused tick, the note
/// that one copy stays; a file's check box, its icon, its name over its shown path (elided in
/// the middle), "Suggested original" on the first file of a group, and the modification date
/// in a column of its own. A click on the check box or Space ticks the file. Every row has one
/// height, so the list never measures rows.
class DuplicateRowDelegate : public CheckableRowDelegate {
    Q_OBJECT

public:
    using CheckableRowDelegate::CheckableRowDelegate;

    [[nodiscard]] QRect checkRect(const QRect& rect, const QModelIndex& index) const override;

protected:
    void paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const override;
    void paintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
    [[nodiscard]] int entryHeight(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const override;
    [[nodiscard]] int sectionHeaderHeight(const QStyleOptionViewItem& option) const override;
};

} // namespace dorvale
