/*
 * Draws an animated tick. Each show restarts a 0-to-1 animation, every animation step repaints,
 * and paintEvent grows the disc and the tick from appearance().
 */
#include "cleanup/smartclean/DoneTick.hpp"

#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "widgets/AccessibleRole.hpp"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace dorvale {

namespace {

constexpr int side = 150;
constexpr int tickSize = 84;
constexpr qreal discOpacity = 0.15;
// The disc starts at 60% of its full diameter.
constexpr qreal discStart = 0.6;
// The tick starts at 30% of its full size.
constexpr qreal tickStart = 0.3;
constexpr int springMilliseconds = 600;

} // namespace

DoneTick::DoneTick(QWidget* parent)
    : QWidget(parent)
    , m_appear(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("doneTick"));
    setAccessibleRole(*this, QAccessible::Graphic);
    setAccessibleName(tr("Done"));
    setFixedSize(side, side);
    m_appear->setStartValue(0.0);
    m_appear->setEndValue(1.0);
    m_appear->setDuration(springMilliseconds);
    // OutBack overshoots 1 before settling, so both shapes briefly draw larger than full size.
    m_appear->setEasingCurve(QEasingCurve::OutBack);
    connect(m_appear, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

qreal DoneTick::appearance() const {
    // Outside a running animation (before the first show or after it ends) this returns 1, so a
    // plain repaint draws both shapes at full size.
    return m_appear->state() == QAbstractAnimation::Running ? m_appear->currentValue().toReal()
                                                            : 1.0;
}

void DoneTick::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_appear->start();
}

void DoneTick::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal progress = appearance();
    const QPointF centre = QRectF(rect()).center();
    // This is a radius. At progress 0 it is 150 × 0.6 / 2 = 45; at progress 1 it is 75.
    const qreal disc = side * (discStart + (1 - discStart) * progress) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(Theme::safe(), discOpacity));
    painter.drawEllipse(centre, disc, disc);

    QPixmap tick = Symbols::pixmap(QStringLiteral("checkmark.circle.fill"), tickSize, Theme::safe(),
                                   devicePixelRatioF());
    Symbols::fill(tick, Theme::gradient(Theme::safe(), QRectF(0, 0, tickSize, tickSize)));
    const qreal scale = tickStart + (1 - tickStart) * progress;
    painter.translate(centre);
    painter.scale(scale, scale);
    // Moving the origin to the centre and drawing at minus half the tick's size keeps the scaled
    // tick centred.
    painter.drawPixmap(QPointF(-tickSize / 2.0, -tickSize / 2.0), tick);
}

} // namespace dorvale
