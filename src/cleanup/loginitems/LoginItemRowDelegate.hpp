#pragma once

#include "widgets/SectionedRowDelegate.hpp"

namespace dorvale {

struct LaunchItem;

/// Paints a login item's row: the owner application's icon (a gear without one), the title
/// with the item's badges, the label and the program, cut in the middle; at the right the
/// reveal button and either the Remove button or, for an item of the system's own, the
/// protected badge. A click on a button is reported; the row does not take it as a
/// selection.
class LoginItemRowDelegate final : public SectionedRowDelegate {
    Q_OBJECT

public:
    /// Where the parts of a row lie.
    struct Geometry {
        QRect icon;
        QRect text;
        QRect reveal;
        /// Empty for a protected item, which shows its badge at `badge` instead.
        QRect remove;
        QRect badge;
    };

    using SectionedRowDelegate::SectionedRowDelegate;

    /// The Remove button's title for `item`: with an ellipsis when it asks for a password.
    [[nodiscard]] static QString removeTitle(const LaunchItem& item);
    [[nodiscard]] static Geometry geometryOf(const QRect& rect, const QFont& font,
                                             const LaunchItem& item);

    /// Paints every Remove button disabled while a removal runs.
    void setRemoving(bool removing) { m_removing = removing; }

signals:
    void revealClicked(const QModelIndex& index);
    void removeClicked(const QModelIndex& index);

protected:
    void paintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
    [[nodiscard]] int entryHeight(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintTexts(QPainter& painter, const QStyleOptionViewItem& option, const QRect& area,
                    const LaunchItem& item) const;
    void paintTrailing(QPainter& painter, const QStyleOptionViewItem& option,
                       const Geometry& geometry, const LaunchItem& item) const;

    bool m_removing = false;
};

} // namespace dorvale
