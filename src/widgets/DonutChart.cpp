/*
 * Draws a ring of sectors with two lines of text in its hole, and keeps the chart's accessible
 * description in step. `setSectors` stores the sectors, then `makeOutlines` turns the placements
 * from `layout` into rounded outlines at the current size, and `describe` rebuilds the
 * description. `resizeEvent` rebuilds the outlines too, so `paintEvent` only fills the cached
 * paths and then paints the centre. `layout` shares 360 degrees among the sectors and trims each
 * end. `sectorPath` rounds a placement's corners by shrinking it and stroking it back out.
 * Highlighting only changes opacity, so it repaints without rebuilding any outline.
 */
#include "widgets/DonutChart.hpp"

#include "app/ByteText.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/AccessibleRole.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dorvale {

namespace {

constexpr qreal fullCircle = 360;
// Corners smaller than this are not worth rounding.
constexpr qreal smallestCorner = 0.25;
// The centre's text keeps this share of the hole's width clear at each side.
constexpr qreal centreMargin = 0.1;

qreal degrees(qreal radians) {
    return radians * 180 / std::numbers::pi;
}

qreal radians(qreal degrees) {
    return degrees * std::numbers::pi / 180;
}

// The square around a circle, which is the form Qt's arc functions take.
QRectF circle(const QPointF& centre, qreal radius) {
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

// The annular sector between the radii, its edges `innerTrim` and `outerTrim` degrees inside
// the placement's ends on the inner and outer arc. Qt's angles run anticlockwise from three
// o'clock; ours clockwise from twelve.
QPainterPath annularSector(const QPointF& centre, qreal inner, qreal outer, qreal start,
                           qreal sweep, qreal innerTrim, qreal outerTrim) {
    QPainterPath path;
    const QRectF outerCircle = circle(centre, outer);
    const QRectF innerCircle = circle(centre, inner);
    // Qt's angle is 90 minus ours, so a start of 0 (twelve o'clock) becomes 90.
    path.arcMoveTo(outerCircle, 90 - (start + outerTrim));
    // A negative sweep runs clockwise along the outer arc to the far edge, less both trims.
    path.arcTo(outerCircle, 90 - (start + outerTrim), -(sweep - 2 * outerTrim));
    // `arcTo` first draws a straight line to the inner arc's far end, which forms the far edge,
    // then runs anticlockwise back toward the start.
    path.arcTo(innerCircle, 90 - (start + sweep - innerTrim), sweep - 2 * innerTrim);
    // Closing draws the near straight edge back to the outer arc.
    path.closeSubpath();
    return path;
}

// The largest corner that fits the sector: within half the ring's thickness, and small
// enough that a circle of that radius touching both straight edges stays outside the hole.
qreal fittingCorner(qreal inner, qreal outer, qreal sweep) {
    // At most half the ring's thickness, so the shrunk core keeps a width of zero or more.
    qreal corner = std::min(DonutChart::cornerRadius, (outer - inner) / 2);
    // The sine of half the sweep, with the sweep capped at 180 so the value rises to at most 1.
    const qreal half = std::sin(radians(std::min<qreal>(sweep, 180) / 2));
    // At a half-sine of 1 the bound would divide by zero, so it is skipped. Example: a sweep of 20
    // gives about 0.174, so the bound is about 0.21 times the inner radius; an inner radius of 50
    // allows about 10.5, and the corner stays 4.
    if (half < 1) {
        corner = std::min(corner, 0.999 * inner * half / (1 - half));
    }
    return corner;
}

} // namespace

DonutChart::DonutChart(int diameter, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter) {
    setAccessibleRole(*this, QAccessible::Chart);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DonutChart::setSectors(std::vector<Sector> sectors) {
    m_sectors = std::move(sectors);
    makeOutlines();
    describe();
    update();
}

void DonutChart::setHighlighted(std::optional<QString> id) {
    m_highlighted = std::move(id);
    update();
}

void DonutChart::setCentre(const QString& figure, const QString& caption) {
    m_figure = figure;
    m_caption = caption;
    describe();
    update();
}

qreal DonutChart::shownOpacity(const QString& id) const {
    const auto found = std::find_if(m_sectors.begin(), m_sectors.end(),
                                    [&id](const Sector& sector) { return sector.id == id; });
    if (found == m_sectors.end()) {
        // An unknown id shows nothing.
        return 0;
    }
    // With nothing highlighted no sector fades, and neither does the highlighted one or one that
    // does not follow the highlight.
    const bool faded = found->followsHighlight && m_highlighted && *m_highlighted != id;
    return found->color.alphaF() * (faded ? fadedOpacity : 1.0);
}

std::vector<DonutChart::Placement> DonutChart::placements() const {
    return layout(m_sectors, outerRadius());
}

std::vector<DonutChart::Placement> DonutChart::layout(const std::vector<Sector>& sectors,
                                                      qreal outerRadius) {
    std::vector<Placement> placements;
    double sum = 0;
    for (const Sector& sector : sectors) {
        // A negative value counts as 0 here and in each share, so it takes no arc.
        sum += static_cast<double>(std::max<std::int64_t>(0, sector.value));
    }
    // With `innerRatio` 0.62 and an outer radius of 100, this is 81.
    const qreal meanRadius = outerRadius * (1 + innerRatio) / 2;
    // The negated tests also turn away NaN, a zero sum and a widget with no size.
    if (!(sum > 0) || !(meanRadius > 0)) {
        return placements;
    }
    // Arc length over radius gives radians: 1.5 at radius 81 is about 0.0185, or about 1.06
    // degrees off each end.
    const qreal trim = degrees(inset / meanRadius);
    double before = 0;
    for (std::size_t index = 0; index < sectors.size(); ++index) {
        const double value = static_cast<double>(std::max<std::int64_t>(0, sectors[index].value));
        // Both ends come from the running sum, so sectors meet exactly and the last ends at 360.
        // Example: values 3 and 1 give 0 to 270 and 270 to 360.
        const qreal start = fullCircle * before / sum;
        before += value;
        const qreal span = fullCircle * before / sum - start;
        // A share no longer than both trims is dropped; `index` still names the sector's place in
        // the full list.
        if (span - 2 * trim > 0) {
            placements.push_back({index, start + trim, span - 2 * trim});
        }
    }
    return placements;
}

// The sector is drawn shrunk by the corner radius and then widened by it again with round
// joins, which rounds each corner by exactly that radius.
QPainterPath DonutChart::sectorPath(const QPointF& centre, qreal innerRadius, qreal outerRadius,
                                    const Placement& placement) {
    const qreal corner = fittingCorner(innerRadius, outerRadius, placement.sweep);
    // The corner is too small to matter, so the sector is drawn with sharp corners.
    if (corner < smallestCorner) {
        return annularSector(centre, innerRadius, outerRadius, placement.start, placement.sweep, 0,
                             0);
    }
    // The core is the sector shrunk by the corner radius on every side: its radii move in by the
    // corner radius.
    const qreal inner = innerRadius + corner;
    const qreal outer = outerRadius - corner;
    // A point at radius r lies r·sin θ from a radial edge, so asin(corner / r) moves each edge in
    // by the corner radius. The inner trim is capped at half the sweep, so the inner arc never
    // runs backward.
    const qreal innerTrim = std::min(degrees(std::asin(corner / inner)), placement.sweep / 2);
    const qreal outerTrim = degrees(std::asin(corner / outer));
    const QPainterPath core =
        annularSector(centre, inner, outer, placement.start, placement.sweep, innerTrim, outerTrim);
    QPainterPathStroker stroker;
    // A stroke 2 × corner wide reaches the corner radius outside the core. Uniting it with the
    // core and simplifying gives one filled outline.
    stroker.setWidth(2 * corner);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return core.united(stroker.createStroke(core)).simplified();
}

QSize DonutChart::sizeHint() const {
    return {m_diameter, m_diameter};
}

QSize DonutChart::minimumSizeHint() const {
    // A minimum equal to the hint keeps layouts from shrinking the ring.
    return sizeHint();
}

void DonutChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Only drawn sectors have outlines; each carries its index into `m_sectors`.
    for (const auto& [index, path] : m_outlines) {
        const Sector& sector = m_sectors[index];
        const bool faded = sector.followsHighlight && m_highlighted && *m_highlighted != sector.id;
        // The painter's opacity multiplies the colour's alpha, as `shownOpacity` reports.
        painter.setOpacity(faded ? fadedOpacity : 1.0);
        if (sector.gradient) {
            // The gradient spans the sector's own bounds, not the whole ring.
            painter.setBrush(Theme::gradient(sector.color, path.boundingRect()));
        } else {
            painter.setBrush(sector.color);
        }
        painter.drawPath(path);
    }
    // Reset so the centre text never fades with the last sector.
    painter.setOpacity(1);
    paintCentre(painter, outerRadius() * innerRatio);
}

void DonutChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    makeOutlines();
}

void DonutChart::makeOutlines() {
    const qreal outer = outerRadius();
    // The outer radius comes from the shorter side, so the ring fits a widget that is not square.
    const QPointF centre = QRectF(rect()).center();
    m_outlines.clear();
    for (const Placement& placement : placements()) {
        m_outlines.push_back(
            {placement.index, sectorPath(centre, outer * innerRatio, outer, placement)});
    }
}

qreal DonutChart::outerRadius() const {
    return std::min(width(), height()) / 2.0;
}

// Two lines centred in the hole, 2 pixels apart, cut with "…" rather than running onto the
// ring.
void DonutChart::paintCentre(QPainter& painter, qreal innerRadius) const {
    const QFont figureFont = Typography::font(TextStyle::Title2, FontWeight::Bold, Digits::Tabular);
    const QFont captionFont = Typography::font(TextStyle::Caption);
    const QFontMetricsF figureMetrics(figureFont);
    const QFontMetricsF captionMetrics(captionFont);
    // The hole's diameter less 10% at each side: an inner radius of 62 gives 124 × 0.8 = 99.2.
    const qreal width = 2 * innerRadius * (1 - 2 * centreMargin);
    const qreal height = figureMetrics.height() + Theme::Space::hairline + captionMetrics.height();
    const QPointF centre = QRectF(rect()).center();
    // The two-line block is centred as a whole, so the figure sits above the middle and the
    // caption below it.
    const QRectF figureRect(centre.x() - width / 2, centre.y() - height / 2, width,
                            figureMetrics.height());
    const QRectF captionRect(figureRect.left(), figureRect.bottom() + Theme::Space::hairline, width,
                             captionMetrics.height());
    painter.setFont(figureFont);
    painter.setPen(Theme::foreground(*this, Tone::Primary));
    painter.drawText(figureRect, Qt::AlignCenter,
                     figureMetrics.elidedText(m_figure, Qt::ElideRight, width));
    painter.setFont(captionFont);
    painter.setPen(Theme::foreground(*this, Tone::Secondary));
    painter.drawText(captionRect, Qt::AlignCenter,
                     captionMetrics.elidedText(m_caption, Qt::ElideRight, width));
}

void DonutChart::describe() {
    QStringList parts;
    for (const Sector& sector : m_sectors) {
        // Every sector is listed, including those `layout` drops for having no length.
        parts.append(tr("%1: %2").arg(sector.title, byteText(sector.value)));
    }
    // The centre is read only when a figure is set.
    if (!m_figure.isEmpty()) {
        parts.append(tr("%1: %2").arg(m_caption, m_figure));
    }
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
}

} // namespace dorvale
