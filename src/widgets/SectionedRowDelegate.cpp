/*
 * Paints each row of a sectioned list according to its kind, chosen in `paint`: a header, the row
 * that counts hidden entries, a selectable entry over a highlight backdrop, or any other entry
 * with no backdrop. Subclasses change a row's look through the virtual `paintHeader`, `paintEntry`
 * and `paintMore`, and its height through `entryHeight` and `sectionHeaderHeight`, while `paint`
 * stays final so the choice of kind is the same everywhere. `CheckableRowDelegate` adds a check
 * box: a subclass places it with `checkRect`, `paintCheck` draws it and `editorEvent` toggles
 * `Qt::CheckStateRole` from clicks and keys.
 */
#include "widgets/SectionedRowDelegate.hpp"

#include "style/Typography.hpp"
#include "widgets/SectionedListModel.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace dorvale {

namespace {

constexpr int iconGap = Theme::Space::small;
constexpr qreal selectedOpacity = 0.18;
constexpr qreal hoverOpacity = 0.06;
constexpr qreal focusOpacity = 0.6;
// A partly ticked check box is an unticked one, dimmed.
constexpr qreal partlyCheckedOpacity = 0.6;

} // namespace

QRect SectionedRowDelegate::highlightArea(const QRect& rect) {
    return rect.adjusted(margin, 0, -margin, 0);
}

QRect SectionedRowDelegate::contentArea(const QRect& rect) {
    return highlightArea(rect).adjusted(padding, 0, -padding, 0);
}

QStyleOptionViewItem SectionedRowDelegate::paintBackdrop(QPainter& painter,
                                                         const QStyleOptionViewItem& option) {
    const QRectF area(highlightArea(option.rect));
    // Selection wins over hover: a selected row under the pointer gets the accent tint, not the
    // hover tint of the text colour.
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        const QColor text = option.palette.color(QPalette::WindowText);
        painter.setPen(Qt::NoPen);
        painter.setBrush(option.state & QStyle::State_Selected
                             ? Theme::withOpacity(Theme::accent(), selectedOpacity)
                             : Theme::withOpacity(text, hoverOpacity));
        // Inset by a pixel at the top and bottom so neighbouring highlights do not touch.
        painter.drawRoundedRect(area.adjusted(0, 1, 0, -1), radius, radius);
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The frame is drawn only while the view itself has the focus, so a list that lost the focus
    // shows no current-row frame.
    if ((option.state & QStyle::State_HasFocus) && view != nullptr && view->hasFocus()) {
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(), focusOpacity), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-pixel pen on pixel centres, so the antialiased frame
        // stays sharp and lies within the fill's bounds.
        painter.drawRoundedRect(area.adjusted(0.5, 1.5, -0.5, -1.5), radius, radius);
    }
    // The highlight is a light tint: on it the texts keep the colours they have elsewhere.
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_Selected;
    return plain;
}

bool SectionedRowDelegate::isMoreRow(const QModelIndex& index) {
    // Entries fill rows 0 to `maxShown - 1`, so the row at exactly `maxShown` (300) is the one
    // after the cap; a section of 450 entries shows rows 0–299 and the counting row at 300. Any
    // row that is not a header qualifies, so this covers sub-entries too.
    return !SectionedListModel::isHeader(index) && index.row() == SectionedListModel::maxShown;
}

void SectionedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The painter is saved and restored around the whole row so the pen, font and hints set for
    // one kind do not leak into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (SectionedListModel::isHeader(index)) {
        paintHeader(*painter, option, index);
    } else if (isMoreRow(index)) {
        paintMore(*painter, option, index);
    } else if (index.flags() & Qt::ItemIsSelectable) {
        // Only selectable rows get a backdrop, and they are painted with the option it returns,
        // whose selected state is cleared.
        paintEntry(*painter, paintBackdrop(*painter, option), index);
    } else {
        paintEntry(*painter, option, index);
    }
    painter->restore();
}

QSize SectionedRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // A size set by the model for this row wins over the delegate's fixed heights.
    const QVariant own = index.data(Qt::SizeHintRole);
    if (own.isValid()) {
        return own.toSize();
    }
    if (SectionedListModel::isHeader(index)) {
        return {option.rect.width(), sectionHeaderHeight(option)};
    }
    return {option.rect.width(), entryHeight(option, index)};
}

int SectionedRowDelegate::entryHeight(const QStyleOptionViewItem&, const QModelIndex&) const {
    return rowHeight;
}

int SectionedRowDelegate::sectionHeaderHeight(const QStyleOptionViewItem&) const {
    return headerHeight;
}

void SectionedRowDelegate::paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const QFont font = Typography::font(TextStyle::Caption, FontWeight::Semibold);
    // The text's bottom is raised by the tight spacing, and the title is aligned to the bottom, so
    // it sits just above the entries it heads.
    const QRect text = contentArea(option.rect).adjusted(0, 0, 0, -Theme::Space::tight);
    painter.setFont(font);
    painter.setPen(Theme::foreground(*option.widget, Tone::Secondary));
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignBottom,
        QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
}

void SectionedRowDelegate::paintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const QRect area = contentArea(option.rect);
    // Centred on the content area and nudged down a pixel: with a centre at y 14 and a 16-pixel
    // icon the top is 14 - 8 + 1 = 7.
    const QRect icon(area.left(), area.center().y() - iconSize / 2 + 1, iconSize, iconSize);
    index.data(Qt::DecorationRole).value<QIcon>().paint(&painter, icon);
    // The label's room starts past the icon's place whether or not the row has an icon, so the
    // texts of all rows line up.
    const QRect label = area.adjusted(iconSize + iconGap, 0, 0, 0);
    const bool selectable = index.flags() & Qt::ItemIsSelectable;
    painter.setFont(option.font);
    // Rows that cannot be selected, such as those disabled by their flags, draw their text in the
    // secondary tone.
    painter.setPen(selectable ? option.palette.color(QPalette::WindowText)
                              : Theme::foreground(*option.widget, Tone::Secondary));
    painter.drawText(
        label, Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, label.width()));
}

void SectionedRowDelegate::paintMore(QPainter& painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // The counting row looks like an entry without a backdrop; its colour follows its flags in
    // `paintEntry`.
    paintEntry(painter, option, index);
}

void CheckableRowDelegate::paintCheck(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const auto state = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    QStyleOptionButton box;
    box.rect = checkRect(option.rect, index);
    box.state =
        QStyle::State_Enabled | (state == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    box.palette = option.palette;
    painter.save();
    // The save and restore keep this opacity to the box alone.
    painter.setOpacity(state == Qt::PartiallyChecked ? partlyCheckedOpacity : 1.0);
    const QWidget* widget = option.widget;
    (widget != nullptr ? widget->style() : QApplication::style())
        ->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, widget);
    painter.restore();
}

QRect CheckableRowDelegate::checkAt(int left, const QRect& row) {
    // Nudged down a pixel like the entry icon, so a box and an icon in the same row line up.
    return {left, row.center().y() - checkSize / 2 + 1, checkSize, checkSize};
}

bool CheckableRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    // Rows without a check box are left to the default handling.
    if (!(index.flags() & Qt::ItemIsUserCheckable)) {
        return false;
    }
    const auto toggle = [model, &index] {
        // Anything but ticked, partly ticked included, becomes ticked; only a ticked row is
        // unticked.
        const bool on = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    };
    const auto onBox = [this, &option, &index](const QEvent* mouse) {
        return checkRect(option.rect, index)
            .contains(static_cast<const QMouseEvent*>(mouse)->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Presses and double clicks on the box are taken without toggling, so only the release
        // toggles and a double click does not toggle twice.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && onBox(event);
    case QEvent::MouseButtonRelease:
        // A refused tick is taken all the same: the row stays as it was.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && onBox(event)) {
            toggle();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Keys toggle the current row wherever the pointer is, with no test of the box's place.
        if (key == Qt::Key_Space || key == Qt::Key_Select) {
            toggle();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace dorvale
