/*
 * Paints the list cells: CellDelegate::paint lets the view's style draw each row's background,
 * selection and focus with the text and icon removed, then hands a horizontally inset rectangle to
 * the subclass's paintContent. The subclasses read the kit's own model roles: a size with a share
 * bar, a risk badge, a name with icon, mark and detail line, or a figure in one-width digits.
 * NameDelegate's rowHeight and paintName stack the same font heights and gap, so the height a view
 * gives its rows fits what is painted.
 */
#include "widgets/CellDelegate.hpp"

#include "model/Risk.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/RiskBadge.hpp"
#include "widgets/SizeCell.hpp"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace dorvale {

namespace {

// Pixels between the name line and the detail line; rowHeight and paintName both add it, so they
// must keep using the same value.
constexpr int lineGap = 1;
// The edge of the dot that may follow a name.
constexpr int markSide = 6;

// The style's focus-frame margin plus one, taken from the application style when the option has no
// widget.
int textMargin(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

QFont detailFont() {
    return Typography::font(TextStyle::Caption);
}

} // namespace

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // The style paints only the backdrop: the text, icon and decoration flag are cleared so it
    // does not draw the content that paintContent draws.
    QStyleOptionViewItem backdrop = option;
    initStyleOption(&backdrop, index);
    backdrop.text.clear();
    backdrop.icon = QIcon();
    backdrop.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &backdrop, painter, widget);
    QStyleOptionViewItem content = option;
    const int margin = textMargin(option);
    // Inset only at the sides; the content keeps the row's full height.
    content.rect = option.rect.adjusted(margin, 0, -margin, 0);
    paintContent(*painter, content, index);
}

// A share of the largest size, clamped to 0..1: 250 of 1000 gives 0.25, 1200 of 1000 gives 1, and
// a largest of 0 or less gives 0 without dividing.
double SizeBarDelegate::shareOf(qint64 size, qint64 largest) {
    return largest > 0
               ? std::clamp(static_cast<double>(size) / static_cast<double>(largest), 0.0, 1.0)
               : 0.0;
}

void SizeBarDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const QVariant size = index.data(SizeRole);
    // A row without a size keeps only its backdrop.
    if (!size.isValid()) {
        return;
    }
    const QVariant color = index.data(BarColorRole);
    SizeCell::paint(painter, option, size.toLongLong(),
                    shareOf(size.toLongLong(), index.data(LargestSizeRole).toLongLong()),
                    color.isValid() ? color.value<QColor>() : Theme::accent());
}

RiskDelegate::RiskDelegate(bool compact, QObject* parent)
    : CellDelegate(parent)
    , m_compact(compact) {}

void RiskDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QVariant risk = index.data(RiskRole);
    if (risk.isValid()) {
        // Compact or full form, as chosen at construction.
        RiskBadge::paint(painter, option, static_cast<Risk>(risk.toInt()),
                         m_compact ? BadgeForm::Compact : BadgeForm::Full);
    }
}

NameDelegate::NameDelegate(QObject* parent, int iconSize, Lines lines)
    : CellDelegate(parent)
    , m_iconSize(iconSize)
    , m_lines(lines) {}

int NameDelegate::rowHeight(const QFont& font, int iconSize) {
    // With a 17-pixel name font, a 14-pixel caption and a 24-pixel icon: 17 + 1 + 14 = 32, the
    // larger of 32 and 24, plus the small space.
    const int text = QFontMetrics(font).height() + lineGap + QFontMetrics(detailFont()).height();
    return std::max(text, iconSize) + Theme::Space::small;
}

QSize NameDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = CellDelegate::sizeHint(option, index);
    // One line is the option font's height or the icon size, whichever is larger, plus the small
    // space.
    size.setHeight(m_lines == Lines::Two
                       ? rowHeight(option.font, m_iconSize)
                       : std::max(QFontMetrics(option.font).height(), m_iconSize) +
                             Theme::Space::small);
    return size;
}

void NameDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    paintName(painter, option, index, m_iconSize, m_lines);
}

void NameDelegate::paintName(QPainter& painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index, int iconSize, Lines lines) {
    const QRect& rect = option.rect;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    int textLeft = rect.left();
    if (!icon.isNull()) {
        // The icon is centred vertically; the text starts a small space after its right edge.
        const QRect iconRect(rect.left(), rect.top() + (rect.height() - iconSize) / 2, iconSize,
                             iconSize);
        icon.paint(&painter, iconRect);
        textLeft = iconRect.right() + 1 + Theme::Space::small;
    }
    // Clamped at 0 so a cell narrower than its icon elides to nothing instead of working with a
    // negative width.
    const int width = std::max(0, rect.right() - textLeft);
    const QVariant nameFont = index.data(Qt::FontRole);
    const QFont font = nameFont.isValid() ? nameFont.value<QFont>() : option.font;
    const QFont detail = detailFont();
    const QFontMetrics nameMetrics(font);
    const QFontMetrics detailMetrics(detail);
    const bool twoLines = lines == Lines::Two;
    const int textHeight = nameMetrics.height() + (twoLines ? lineGap + detailMetrics.height() : 0);
    // The name, and the detail when shown, are centred as one block.
    const int top = rect.top() + (rect.height() - textHeight) / 2;
    const QVariant mark = index.data(MarkColorRole);
    const QString symbol = index.data(MarkSymbolRole).toString();
    // A dot is 6 pixels; a symbol is as tall as the name's ascent.
    const int side = symbol.isEmpty() ? markSide : nameMetrics.ascent();
    // The mark follows the name, or ends the line when the name is cut.
    const int nameWidth = mark.isValid() ? std::max(0, width - side - Theme::Space::snug) : width;
    const QString name = nameMetrics.elidedText(index.data().toString(), Qt::ElideRight, nameWidth);
    painter.save();
    painter.setFont(font);
    painter.setPen(Theme::foreground(option, Tone::Primary));
    painter.drawText(QRect(textLeft, top, nameWidth, nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
    if (mark.isValid()) {
        const QColor color = Theme::cellColor(option, mark.value<QColor>());
        // Placed after the elided name's measured width, so a short name has its mark right behind
        // it.
        const int left = textLeft + Typography::textWidth(font, name) + Theme::Space::snug;
        // For a symbol the top is rounded to whole pixels, keeping the pixmap crisp; the dot is
        // drawn antialiased at the exact position.
        const qreal markTop = top + (nameMetrics.height() - side) / 2.0;
        if (symbol.isEmpty()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(QRectF(left, markTop, side, side));
        } else {
            // Made at the painting device's pixel ratio, so the symbol stays sharp on high-density
            // screens.
            painter.drawPixmap(
                QPointF(left, std::round(markTop)),
                Symbols::pixmap(symbol, side, color, painter.device()->devicePixelRatioF()));
        }
    }
    if (twoLines) {
        painter.setFont(detail);
        painter.setPen(Theme::foreground(option, Tone::Secondary));
        // The detail has no mark, so it takes the full width.
        painter.drawText(
            QRect(textLeft, top + nameMetrics.height() + lineGap, width, detailMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            detailMetrics.elidedText(index.data(DetailRole).toString(), Qt::ElideMiddle, width));
    }
    // Undoes the font, pen, brush and render hint set here, so the view's later painting is not
    // affected.
    painter.restore();
}

void FigureDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    painter.save();
    // Digits of one width, so figures in a column line up.
    painter.setFont(Typography::monospacedDigits(option.font));
    const QVariant color = index.data(Qt::ForegroundRole);
    painter.setPen(color.isValid() ? Theme::cellColor(option, color.value<QColor>())
                                   : Theme::foreground(option, Tone::Secondary));
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    // Only the horizontal part of the model's alignment is kept; the text is always centred
    // vertically.
    const auto horizontal = alignment.isValid()
                                ? Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask
                                : Qt::Alignment(Qt::AlignLeft);
    painter.drawText(option.rect, static_cast<int>(horizontal | Qt::AlignVCenter),
                     painter.fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                      option.rect.width()));
    painter.restore();
}

} // namespace dorvale
