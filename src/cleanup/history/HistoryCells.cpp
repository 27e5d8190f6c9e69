/*
 * Draws a push button sized to a cell's text and centred in the cell, and turns a left click on
 * it, or Space on the cell, into `clicked(row)`. `buttonRect` is the single geometry used both for
 * painting and for hit-testing, so the drawn button and the clickable area match. A cell with
 * empty text draws nothing and takes no events.
 */
#include "cleanup/history/HistoryCells.hpp"

#include "style/Theme.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace dorvale {

namespace {

constexpr int buttonHeight = 24;

} // namespace

QRect CellButtonDelegate::buttonRect(const QRect& cell, const QFont& font, const QString& text) {
    // The width is the text plus `Theme::Space::medium` on each side, capped at the cell width.
    // For a 60-pixel text in a 200×30 cell, the height is capped at 24, and the button sits 3
    // pixels below the cell top.
    const int width = std::min(cell.width(), QFontMetrics(font).horizontalAdvance(text) +
                                                 2 * Theme::Space::medium);
    const int height = std::min(cell.height(), buttonHeight);
    // Integer halving centres the button; an odd leftover pixel falls below it or to its right.
    return {cell.left() + (cell.width() - width) / 2, cell.top() + (cell.height() - height) / 2,
            width, height};
}

void CellButtonDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const QString text = index.data().toString();
    if (text.isEmpty()) {
        return;
    }
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect, option.font, text);
    button.text = text;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    const QWidget* widget = option.widget;
    (widget != nullptr ? widget->style() : QApplication::style())
        ->drawControl(QStyle::CE_PushButton, &button, &painter, widget);
}

bool CellButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QString text = index.data().toString();
    if (text.isEmpty()) {
        return false;
    }
    // The cast to a mouse event is sound only because `inside` is called from the mouse cases
    // alone.
    const auto inside = [&option, &text, event] {
        return buttonRect(option.rect, option.font, text)
            .contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press or double-click on the button is consumed, so the view does not act on it; one
        // outside the button passes through.
        return inside();
    case QEvent::MouseButtonRelease:
        // Only a left-button release inside the button counts as a click, wherever the press
        // began.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !inside()) {
            return false;
        }
        emit clicked(index.row());
        return true;
    case QEvent::KeyPress:
        // Space clicks the cell's button whatever the pointer position.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space) {
            return false;
        }
        emit clicked(index.row());
        return true;
    default:
        return false;
    }
}

} // namespace dorvale
