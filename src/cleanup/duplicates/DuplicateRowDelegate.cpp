/*
 * Paints the rows of the duplicates list. A group header is the inherited header plus an optional
 * caution note after the title. A checkable entry is laid out from the right edge leftwards: first
 * the date, then an optional "Suggested original" label, and the icon and name fill what is left
 * after the check box. Entries that are not checkable are painted by the base delegate unchanged.
 * Header and entry heights both use NameDelegate's row height for the option's font.
 */
#include "cleanup/duplicates/DuplicateRowDelegate.hpp"

#include "cleanup/duplicates/DuplicatesModel.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/CellDelegate.hpp"

#include <QPainter>

#include <algorithm>

namespace dorvale {

namespace {

constexpr int gap = Theme::Space::small;
constexpr int iconSide = 18;

// Caption style with tabular digits, so dates with the same number of digits take the same width.
QFont captionFont() {
    return Typography::font(TextStyle::Caption, Digits::Tabular);
}

void drawLine(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment) {
    // The text is cut to the rect's width with an ellipsis and always centred vertically, whatever
    // horizontal alignment is passed.
    painter.drawText(rect, static_cast<int>(alignment | Qt::AlignVCenter),
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

} // namespace

QRect DuplicateRowDelegate::checkRect(const QRect& rect, const QModelIndex& index) const {
    // A row that cannot be checked gets an empty rect, so it has no check area.
    return index.flags() & Qt::ItemIsUserCheckable ? checkAt(contentArea(rect).left(), rect)
                                                   : QRect();
}

int DuplicateRowDelegate::entryHeight(const QStyleOptionViewItem& option,
                                      const QModelIndex&) const {
    return NameDelegate::rowHeight(option.font);
}

int DuplicateRowDelegate::sectionHeaderHeight(const QStyleOptionViewItem& option) const {
    return NameDelegate::rowHeight(option.font);
}

// The group's title, and after it the note of a refused tick in the caution colour.
void DuplicateRowDelegate::paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    CheckableRowDelegate::paintHeader(painter, option, index);
    const QString note = index.data(DuplicatesModel::NoteRole).toString();
    if (note.isEmpty()) {
        return;
    }
    const QFont font = Typography::font(TextStyle::Caption, FontWeight::Semibold);
    const QFontMetrics metrics(font);
    const QRect text = contentArea(option.rect).adjusted(0, 0, 0, -Theme::Space::tight);
    const int side = metrics.ascent();
    // The note starts one gap after the title, whose width is measured in this font from the
    // content's left edge.
    const int left = text.left() + Typography::textWidth(font, index.data().toString()) + gap;
    const QColor caution = Theme::caution();
    const int baseline = text.bottom() - metrics.descent();
    // The symbol is as tall as the font's ascent, and the +1 makes its last pixel row the text's
    // baseline.
    painter.drawPixmap(QPoint(left, baseline - side + 1),
                       Symbols::pixmap(QStringLiteral("exclamationmark.triangle.fill"), side,
                                       caution, painter.device()->devicePixelRatioF()));
    const QRect line(left + side + Theme::Space::tight, text.top(),
                     std::max(0, text.right() - left - side - Theme::Space::tight), text.height());
    painter.setFont(font);
    painter.setPen(caution);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom,
                     metrics.elidedText(note, Qt::ElideRight, line.width()));
}

void DuplicateRowDelegate::paintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    if (!(index.flags() & Qt::ItemIsUserCheckable)) {
        CheckableRowDelegate::paintEntry(painter, option, index);
        return;
    }
    const QRect area = contentArea(option.rect);
    paintCheck(painter, option, index);
    // Measured as the painter's device draws them, so the fixed texts are never cut.
    painter.save();
    painter.setFont(captionFont());
    const QFontMetrics captionMetrics = painter.fontMetrics();
    int right = area.right();
    // Dates take one column's width, wider only where a language writes one longer.
    const QString date = index.data(DuplicatesModel::DateRole).toString();
    // The column is the wider of a fixed sample date and this date, plus 2 pixels: if the sample
    // measures 70 and the date 64, the column is 72 wide, so dates line up in one column.
    const int dateWidth = std::max(captionMetrics.horizontalAdvance(QStringLiteral("Sep 30, 2023")),
                                   captionMetrics.horizontalAdvance(date)) +
                          2;
    painter.setPen(Theme::foreground(option, Tone::Secondary));
    drawLine(painter, QRect(right - dateWidth, area.top(), dateWidth, area.height()), date,
             Qt::AlignRight);
    // Two gaps separate the date from whatever sits to its left.
    right -= dateWidth + gap * 2;
    if (index.data(DuplicatesModel::SuggestedRole).toBool()) {
        const QString suggested = tr("Suggested original");
        const int width = captionMetrics.horizontalAdvance(suggested) + 2;
        painter.setPen(Theme::cellColor(option, Theme::safe()));
        drawLine(painter, QRect(right - width, area.top(), width, area.height()), suggested,
                 Qt::AlignRight);
        right -= width + gap * 2;
    }
    // Restores the font and pen before the name is painted with the option's own.
    painter.restore();
    QStyleOptionViewItem name(option);
    // The name starts one gap after the check box and ends where the right-hand labels begin; its
    // width is clamped at zero when they crowd it out.
    const int left = checkRect(option.rect, index).right() + 1 + gap;
    name.rect = QRect(left, area.top(), std::max(0, right - left), area.height());
    NameDelegate::paintName(painter, name, index, iconSide, NameDelegate::Lines::Two);
}

} // namespace dorvale
