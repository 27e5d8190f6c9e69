/*
 * Draws a checkable capsule for one file kind, painting its symbol and title itself. `sizeHint`
 * and `paintEvent` use the same padding and gap constants, so the measured width fits what is
 * drawn.
 */
#include "analysis/types/KindChip.hpp"

#include "analysis/nodes/KindSymbol.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/ButtonText.hpp"

#include <QPainter>

namespace dorvale {

namespace {

constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 5;
constexpr int symbolGap = 4;

} // namespace

KindChip::KindChip(FileKind kind, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind) {
    setCheckable(true);
    setText(literalButtonText(kindTitle(kind)));
    setFont(Typography::font(TextStyle::Caption, FontWeight::Medium));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setProperty("symbol", kindSymbol(kind));
}

// The symbol is drawn as tall as the font's ascent, matching the title's letters.
int KindChip::iconSide() const {
    return fontMetrics().ascent();
}

QSize KindChip::sizeHint() const {
    // The width is padding, then symbol, gap, title and padding. For example, an ascent of 11 and
    // a title 40 pixels wide give 10+11+4+40+10 = 75.
    const int width = horizontalPadding + iconSide() + symbolGap +
                      Typography::textWidth(font(), kindTitle(m_kind)) + horizontalPadding;
    return {width, fontMetrics().height() + 2 * verticalPadding};
}

void KindChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::kindColor(m_kind);
    // Insetting by half a pixel puts the 1-pixel outline on whole pixels inside the widget's edge.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height rounds both ends fully into a capsule.
    const qreal radius = capsule.height() / 2;
    painter.setPen(isChecked() ? QPen(Theme::withOpacity(color, 0.6), 1) : QPen(Qt::NoPen));
    painter.setBrush(isChecked()
                         ? Theme::withOpacity(color, 0.22)
                         : Theme::withOpacity(Theme::foreground(*this, Tone::Primary), 0.05));
    painter.drawRoundedRect(capsule, radius, radius);
    const QColor ink = Theme::foreground(*this, isChecked() ? Tone::Primary : Tone::Secondary);
    const int side = iconSide();
    const QPoint iconAt(horizontalPadding, (height() - side) / 2);
    painter.drawPixmap(iconAt, Symbols::pixmap(kindSymbol(m_kind), side, ink, devicePixelRatioF()));
    painter.setPen(ink);
    painter.setFont(font());
    const QRect textRect(iconAt.x() + side + symbolGap, 0,
                         width() - iconAt.x() - side - symbolGap - horizontalPadding + 1, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, kindTitle(m_kind));
    // The focus ring is drawn last, over the fill and any outline.
    if (hasFocus()) {
        painter.setPen(QPen(Theme::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(capsule, radius, radius);
    }
}

} // namespace dorvale
