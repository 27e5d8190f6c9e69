/*
 * Draws a risk badge: a symbol in the risk's colour and, in the full form, the risk's title on a
 * tinted rounded capsule. The static helpers for font, padding, size and painting serve both table
 * cells and the widget. The widget's sizeHint and paintEvent call sizeFor and paint with its own
 * risk and form, so a standalone badge and a cell badge look alike. The constructor sets the font,
 * the fixed size policy and the accessible description once, since risk and form have no setters.
 */
#include "widgets/RiskBadge.hpp"

#include "app/Utf8Text.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/AccessibleRole.hpp"
#include "widgets/CellOption.hpp"

#include <QFontMetrics>
#include <QPainter>

namespace dorvale {

namespace {

constexpr int horizontalPadding = 7;
constexpr int verticalPadding = 2;
constexpr int iconSpacing = Theme::Space::tight;
constexpr qreal backgroundOpacity = 0.13;
// The symbol's side as a share of the font's line height: on a 16-pixel line, qRound(14.4) gives
// 14.
constexpr qreal iconToLineHeight = 0.9;

int iconSize(const QFontMetrics& metrics) {
    return qRound(metrics.height() * iconToLineHeight);
}

} // namespace

RiskBadge::RiskBadge(Risk risk, BadgeForm form, QWidget* parent)
    : QWidget(parent)
    , m_risk(risk)
    , m_form(form) {
    setAccessibleRole(*this, QAccessible::StaticText);
    setFont(badgeFont());
    // Fixed both ways, so the widget keeps the size that sizeHint derives from the font and title.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    describe();
}

QString RiskBadge::text() const {
    return isCompact() ? QString() : riskTitle(m_risk);
}

QString RiskBadge::riskTitle(Risk risk) {
    return utf8Text(title(risk));
}

QString RiskBadge::symbolName(Risk risk) {
    switch (risk) {
    case Risk::Safe:
        return QStringLiteral("checkmark.shield.fill");
    case Risk::Review:
        return QStringLiteral("exclamationmark.triangle.fill");
    case Risk::Protected:
        return QStringLiteral("lock.fill");
    }
    return QStringLiteral("lock.fill");
}

QFont RiskBadge::badgeFont() {
    return Typography::font(TextStyle::Caption, FontWeight::Semibold);
}

QMargins RiskBadge::padding(BadgeForm form) {
    return form == BadgeForm::Compact
               ? QMargins()
               : QMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
}

QColor RiskBadge::backgroundColor(Risk risk, BadgeForm form) {
    return form == BadgeForm::Compact
               ? QColor(Qt::transparent)
               : Theme::withOpacity(Theme::riskColor(risk), backgroundOpacity);
}

QSize RiskBadge::sizeFor(Risk risk, BadgeForm form) {
    const QFont font = badgeFont();
    const QFontMetrics metrics(font);
    const int icon = iconSize(metrics);
    QSize content(icon, std::max(icon, metrics.height()));
    // Only the full form adds the spacing and the title; the compact form's padding is empty, so
    // it is the bare symbol. With a 14-pixel symbol on a 16-pixel line, the compact badge is
    // 14x16.
    if (form == BadgeForm::Full) {
        content.rwidth() += iconSpacing + Typography::textWidth(font, riskTitle(risk));
    }
    return content.grownBy(padding(form));
}

void RiskBadge::paint(QPainter& painter, const QStyleOptionViewItem& option, Risk risk,
                      BadgeForm form) {
    const QRect& rect = option.rect;
    const QSize size = sizeFor(risk, form);
    // The badge sits at the cell's left, centred vertically, and is clipped to the cell's width;
    // the title is then elided to the width that remains.
    const QRect badge(rect.left(), rect.top() + (rect.height() - size.height()) / 2,
                      std::min(size.width(), rect.width()), size.height());
    // The capsule tint, the symbol and the text all derive from this one colour, which
    // Theme::cellColor chooses with the option's state in view.
    const QColor color = Theme::cellColor(option, Theme::riskColor(risk));
    const QFont font = badgeFont();
    // Saved and restored so that a caller painting further cells gets back its own pen, brush,
    // font and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (form == BadgeForm::Full) {
        // A radius of half the height makes both ends semicircular.
        const qreal radius = badge.height() / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withOpacity(color, backgroundOpacity));
        painter.drawRoundedRect(QRectF(badge), radius, radius);
    }
    const QRect content = badge.marginsRemoved(padding(form));
    const QFontMetrics metrics(font);
    const int icon = iconSize(metrics);
    painter.drawPixmap(
        content.left(), content.top() + (content.height() - icon) / 2,
        Symbols::pixmap(symbolName(risk), icon, color, painter.device()->devicePixelRatioF()));
    if (form == BadgeForm::Full) {
        painter.setFont(font);
        painter.setPen(color);
        const QRect text = content.adjusted(icon + iconSpacing, 0, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(riskTitle(risk), Qt::ElideRight, text.width()));
    }
    painter.restore();
}

QSize RiskBadge::sizeHint() const {
    return sizeFor(m_risk, m_form);
}

void RiskBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, cellOptionFor(*this), m_risk, m_form);
}

void RiskBadge::describe() {
    setProperty("symbol", symbolName(m_risk));
    setAccessibleName(riskTitle(m_risk));
    // Only the compact form needs a tool tip, since the full form already shows the title.
    setToolTip(isCompact() ? riskTitle(m_risk) : QString());
}

} // namespace dorvale
