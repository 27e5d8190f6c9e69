/*
 * Lays out and paints a size cell: the size text on the left, then a track with a filled bar
 * showing a fraction. `layout` gives the three rectangles from a width for the text, and the
 * static `paint` uses it, so tables painting cells and the `SizeCell` widget share one geometry.
 */
#include "widgets/SizeCell.hpp"

#include "app/ByteText.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"

#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>

namespace dorvale {

namespace {

constexpr qreal minimumTextWidth = 64;
constexpr qreal spacing = Theme::Space::small;
constexpr qreal barHeight = 5;
constexpr qreal minimumFillWidth = 2;
constexpr qreal trackOpacity = 0.07;

} // namespace

double SizeCell::barFraction(double fraction) {
    // Infinities and NaN give 0; finite values are clamped, so 1.4 draws a full bar and -0.2 an
    // empty one.
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

qreal SizeCell::textWidth(const QFont& font, std::int64_t size) {
    // The text's room never drops below 64 pixels, so short sizes in different rows still leave
    // their bars starting at the same place.
    return std::max<qreal>(minimumTextWidth, Typography::textWidth(font, byteText(size)));
}

SizeCell::Geometry SizeCell::layout(const QRectF& rect, qreal textWidth, double fraction) {
    Geometry geometry;
    geometry.text = QRectF(rect.left(), rect.top(), textWidth, rect.height());
    const qreal barLeft = rect.left() + textWidth + spacing;
    // A cell too narrow for any bar gets a track of zero width, not a negative one.
    const qreal available = std::max<qreal>(0, rect.right() - barLeft);
    const qreal barTop = rect.top() + (rect.height() - barHeight) / 2;
    geometry.track = QRectF(barLeft, barTop, available, barHeight);
    // The minimum keeps a mark on every row: with 100 pixels of track and a fraction of 0.004, 0.4
    // pixels becomes 2.
    const qreal filled = std::max(minimumFillWidth, available * barFraction(fraction));
    geometry.fill = QRectF(barLeft, barTop, filled, barHeight);
    return geometry;
}

void SizeCell::paint(QPainter& painter, const QStyleOptionViewItem& option, std::int64_t size,
                     double fraction, const QColor& color) {
    // Digits of equal width keep the sizes of different rows aligned to the right.
    const QFont font = Typography::monospacedDigits(option.font);
    const Geometry geometry = layout(QRectF(option.rect), textWidth(font, size), fraction);
    // The colour comes from the option, so a selected row gets its highlighted text colour.
    const QColor foreground = Theme::foreground(option, Tone::Primary);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(geometry.text, Qt::AlignRight | Qt::AlignVCenter, byteText(size));
    // A radius of half the bar's height rounds both ends of the track and the fill fully.
    const qreal radius = barHeight / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(foreground, trackOpacity));
    painter.drawRoundedRect(geometry.track, radius, radius);
    painter.setBrush(Theme::gradient(color, geometry.fill));
    painter.drawRoundedRect(geometry.fill, radius, radius);
    painter.restore();
}

} // namespace dorvale
