#pragma once

#include "style/Theme.hpp"

#include <QStyledItemDelegate>

namespace dorvale {

/// Paints the rows of a `SectionedList`, and is the base of every list that paints its rows
/// itself: one look for a row under the pointer, a selected row and the current row of a list
/// that has the focus, a rounded highlight inset from the list's edges, in which the texts
/// keep the colours they have elsewhere. By default a section's header is its title in small
/// secondary type at the foot of its room, an entry its symbol (`Qt::DecorationRole`) and its
/// title, and the row that counts hidden entries its text in the secondary colour.
class SectionedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    /// Between the list's edge and a row's highlight.
    static constexpr int margin = Theme::Space::small;
    /// Between a highlight's edge and what the row shows.
    static constexpr int padding = Theme::Space::small;
    static constexpr qreal radius = 6;
    static constexpr int iconSize = 16;
    static constexpr int rowHeight = 28;
    static constexpr int headerHeight = 28;

    using QStyledItemDelegate::QStyledItemDelegate;

    /// The highlight of a row in `rect`: the row less the list's margins.
    [[nodiscard]] static QRect highlightArea(const QRect& rect);
    /// Where a row in `rect` shows its content: the highlight less its padding.
    [[nodiscard]] static QRect contentArea(const QRect& rect);
    /// Paints the highlight of a selected or hovered row and the frame of the current row,
    /// and answers the option to paint the row's content with: its texts keep their colours
    /// on the light highlight.
    [[nodiscard]] static QStyleOptionViewItem paintBackdrop(QPainter& painter,
                                                            const QStyleOptionViewItem& option);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const final;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;

protected:
    /// Paints a section's header in `option.rect`.
    virtual void paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const;
    /// Paints an entry (or sub-entry) over its backdrop; `option` keeps its texts' colours.
    virtual void paintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const;
    /// Paints the row that counts the entries not shown.
    virtual void paintMore(QPainter& painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;
    /// The height of a row that is not a header.
    [[nodiscard]] virtual int entryHeight(const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const;
    [[nodiscard]] virtual int sectionHeaderHeight(const QStyleOptionViewItem& option) const;
    /// Whether `index` is the row that counts hidden entries.
    [[nodiscard]] static bool isMoreRow(const QModelIndex& index);
};

/// A `SectionedRowDelegate` for rows with a check box (`Qt::ItemIsUserCheckable`): a click on
/// the box, or Space on the current row, ticks an unticked or partly ticked row and unticks a
/// ticked one, through `Qt::CheckStateRole`. A partly ticked box is drawn unticked and dimmed.
class CheckableRowDelegate : public SectionedRowDelegate {
    Q_OBJECT

public:
    static constexpr int checkSize = 16;

    using SectionedRowDelegate::SectionedRowDelegate;

    /// Where the check box of the row `index` lies in `rect`; empty for a row without one.
    [[nodiscard]] virtual QRect checkRect(const QRect& rect, const QModelIndex& index) const = 0;

protected:
    /// Paints the check box of `index` at its place.
    void paintCheck(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;
    /// A check box of `checkSize`, centred on the height of `row`, from `left`.
    [[nodiscard]] static QRect checkAt(int left, const QRect& row);
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

} // namespace dorvale
