/*
 * Draws a file kind's tile as four stacked lines: symbol, title, size and file count. Its
 * selection is animated by a `QVariantAnimation` eased with a custom damped-spring curve.
 * `setSelected` starts the animation from the value currently drawn, so a reversal midway
 * continues without a jump. `paintEvent` reads `shownSelection` to blend the fill and outline
 * between the resting and selected looks. `sizeHint` and `paintEvent` share `lineHeights`, so the
 * measured size matches the drawing, and `setFigures` refreshes the shown figures and the
 * accessible description together.
 */
#include "analysis/types/KindTile.hpp"

#include "analysis/nodes/KindSymbol.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/ButtonText.hpp"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace dorvale {

namespace {

constexpr int contentWidth = 150;
constexpr int padding = 14;
constexpr int lineGap = 6;
constexpr qreal radius = 12;
constexpr qreal fillOpacity = 0.16;
constexpr qreal outlineOpacity = 0.7;
constexpr qreal restingOpacity = 0.04;
// The selection springs with a response of half a second, damped to a barely visible
// overshoot; by the end of the response it has settled.
constexpr qreal springResponse = 0.5;
constexpr qreal springDamping = 0.85;

// A damped spring released from rest at 0 towards 1, over `progress` of its response.
qreal spring(qreal progress) {
    // omega = 2π/0.5 ≈ 12.57 rad/s, and the damped frequency ≈ 12.57·√(1−0.85²) ≈ 6.62. At
    // progress 0 this gives 0. At progress 1 the envelope e^(−5.34) ≈ 0.005 leaves about 1.006, a
    // slight overshoot.
    const qreal omega = 2 * std::numbers::pi / springResponse;
    const qreal damped = omega * std::sqrt(1 - springDamping * springDamping);
    const qreal t = progress * springResponse;
    return 1 - std::exp(-springDamping * omega * t) *
                   (std::cos(damped * t) + springDamping * omega / damped * std::sin(damped * t));
}

// Linear blend of every channel, alpha included: a share of 0 gives `from`, and 1 gives `to`.
QColor mixed(const QColor& from, const QColor& to, qreal share) {
    const auto channel = [share](float a, float b) {
        return a + (b - a) * float(share);
    };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

QFont symbolFont() {
    return Typography::font(TextStyle::Title3);
}
QFont titleFont() {
    return Typography::font(TextStyle::Callout, FontWeight::Semibold);
}
QFont sizeFont() {
    return Typography::font(TextStyle::Title3, FontWeight::Bold, Digits::Tabular);
}
QFont countFont() {
    return Typography::font(TextStyle::Caption);
}

// The heights of the four lines, top to bottom.
std::array<int, 4> lineHeights() {
    return {QFontMetrics(symbolFont()).height(), QFontMetrics(titleFont()).height(),
            QFontMetrics(sizeFont()).height(), QFontMetrics(countFont()).height()};
}

} // namespace

KindTile::KindTile(FileKind kind, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_selection(new QVariantAnimation(this)) {
    QEasingCurve curve;
    // The animation passes progress from 0 to 1 through `spring`, whose value can run slightly
    // above 1 before settling.
    curve.setCustomType(spring);
    m_selection->setEasingCurve(curve);
    // The duration equals the spring's response: 500 ms.
    m_selection->setDuration(static_cast<int>(springResponse * 1000));
    connect(m_selection, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // A repaint on finish draws the settled state, which `shownSelection` then takes from
    // `m_selected` instead of the animation.
    connect(m_selection, &QAbstractAnimation::finished, this, [this] { update(); });
    setText(literalButtonText(kindTitle(kind)));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setProperty("symbol", kindSymbol(kind));
    describe();
}

void KindTile::setFigures(std::int64_t size, std::int64_t count) {
    m_size = size;
    m_count = count;
    describe();
    update();
}

// A tile not on screen takes its new state at once.
void KindTile::setSelected(bool selected) {
    if (selected == m_selected) {
        return;
    }
    // Taken before `m_selected` changes and before the animation stops, since `shownSelection`
    // reads the running value. For example, a reversal at 0.4 animates from 0.4 to 0.
    const qreal from = shownSelection();
    m_selected = selected;
    m_selection->stop();
    // A hidden tile starts no animation, so `shownSelection` returns the new state at once.
    if (isVisible()) {
        m_selection->setStartValue(from);
        m_selection->setEndValue(selected ? 1.0 : 0.0);
        m_selection->start();
    }
    update();
}

qreal KindTile::shownSelection() const {
    // While running, the animation's current value; otherwise the settled end, 1 or 0.
    if (m_selection->state() == QAbstractAnimation::Running) {
        return m_selection->currentValue().toReal();
    }
    return m_selected ? 1.0 : 0.0;
}

QString KindTile::sizeText() const {
    return byteText(m_size);
}

QString KindTile::countText() const {
    return tr("%Ln files", nullptr, pluralCount(m_count));
}

void KindTile::describe() {
    setAccessibleName(kindTitle(m_kind));
    setAccessibleDescription(sizeText() + QStringLiteral(", ") + countText());
}

QSize KindTile::sizeHint() const {
    // Two paddings, three gaps between the four lines, plus each line's height. The width is fixed
    // at 150 + 2·14 = 178.
    int height = 2 * padding + 3 * lineGap;
    for (const int line : lineHeights()) {
        height += line;
    }
    return {contentWidth + 2 * padding, height};
}

void KindTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::kindColor(m_kind);
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // Clamped because the spring's overshoot can pass 1.
    const qreal selection = std::clamp(shownSelection(), 0.0, 1.0);
    // The outline fades in with the selection; at 0 there is none.
    painter.setPen(selection > 0 ? QPen(Theme::withOpacity(color, outlineOpacity * selection), 1.5)
                                 : QPen(Qt::NoPen));
    painter.setBrush(
        mixed(Theme::withOpacity(Theme::foreground(*this, Tone::Primary), restingOpacity),
              Theme::withOpacity(color, fillOpacity), selection));
    painter.drawRoundedRect(box, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(Theme::accent(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius, radius);
    }
    const std::array<int, 4> heights = lineHeights();
    const int width = this->width() - 2 * padding;
    int top = padding;
    // The symbol is as tall as its font's ascent and is centred vertically in the first line's
    // height.
    const int side = QFontMetrics(symbolFont()).ascent();
    painter.drawPixmap(padding, top + (heights[0] - side) / 2,
                       Symbols::pixmap(kindSymbol(m_kind), side, color, devicePixelRatioF()));
    top += heights[0] + lineGap;
    const auto line = [&](const QFont& font, Tone tone, const QString& text, int height) {
        painter.setFont(font);
        painter.setPen(Theme::foreground(*this, tone));
        const QRect area(padding, top, width, height);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
        top += height + lineGap;
    };
    line(titleFont(), Tone::Primary, kindTitle(m_kind), heights[1]);
    line(sizeFont(), Tone::Primary, sizeText(), heights[2]);
    line(countFont(), Tone::Secondary, countText(), heights[3]);
}

} // namespace dorvale
