/*
 * Paints the dot-and-label cells of node tables and widens a table's nominal column widths so that
 * short dates and full risk badges fit. drawLine draws one line of text, elided and vertically
 * centred. The delegate uses it for the label it draws after the dot.
 */
#include "analysis/nodes/NodeCells.hpp"

#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/RiskBadge.hpp"

#include <QPainter>

namespace dorvale {

namespace {

// The text is elided to the rect's width, so a long label ends in an ellipsis instead of being cut
// off. Vertical centring is added to whatever alignment the caller passes.
void drawLine(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment,
              Qt::TextElideMode elide) {
    painter.drawText(rect, static_cast<int>(alignment | Qt::AlignVCenter),
                     painter.fontMetrics().elidedText(text, elide, rect.width()));
}

} // namespace

void DotLabelDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QRect& rect = option.rect;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::cellColor(option, index.data(DotColorRole).value<QColor>()));
    // The dot is centred vertically in the cell. For a 20-pixel row its top is at rect.top() + (20
    // - 7) / 2 = 6.5, which is why the rect is a QRectF.
    painter.drawEllipse(
        QRectF(rect.left(), rect.top() + (rect.height() - dotSide) / 2.0, dotSide, dotSide));
    // The label starts after the dot, the tight spacing and one more pixel.
    const int left = rect.left() + dotSide + Theme::Space::tight + 1;
    painter.setPen(Theme::foreground(option, Tone::Secondary));
    painter.setFont(option.font);
    // The width is clamped at zero, so a cell narrower than the dot gives an empty rect instead of
    // a negative width.
    drawLine(painter, QRect(left, rect.top(), std::max(0, rect.right() - left), rect.height()),
             index.data().toString(), Qt::AlignLeft, Qt::ElideRight);
    painter.restore();
}

std::vector<ListTable::Width> nodeColumnWidths(const QFont& font,
                                               std::span<const ListTable::Width> nominal,
                                               int dateColumn, int riskColumn) {
    std::vector<ListTable::Width> widths(nominal.begin(), nominal.end());
    const int margins = 2 * Theme::Space::small;
    // Both least and preferred are raised, so a preferred width below the needed width can never
    // show the column narrower than its content.
    const auto atLeast = [&widths](int column, int least) {
        auto& width = widths[static_cast<std::size_t>(column)];
        width.least = std::max(width.least, least);
        width.preferred = std::max(width.preferred, least);
    };
    // A sample short date, measured in the font with monospaced digits, sets the date column; the
    // margins add the cell padding on both sides. Both columns index the widths unchecked, so they
    // must lie within nominal.
    atLeast(dateColumn, Typography::textWidth(Typography::monospacedDigits(font),
                                              QStringLiteral("Sep 30, 2023")) +
                            margins);
    // The full Protected badge sets the least width of the risk column.
    atLeast(riskColumn, RiskBadge::sizeFor(Risk::Protected, BadgeForm::Full).width() + margins);
    return widths;
}

} // namespace dorvale
