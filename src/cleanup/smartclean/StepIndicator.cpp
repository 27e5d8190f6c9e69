/*
 * Draws the smart clean's three-step progress capsule and keeps its accessible name and size in
 * step with the phase. steps and connectorReached both derive from currentStep, so painting,
 * sizing and the accessible name share one mapping from phase to step. setPhase rewrites the name,
 * asks for new geometry and repaints. sizeHint and paintEvent walk the steps left to right with
 * the same stepWidth, so what is drawn fits the width the hint asks for.
 */
#include "cleanup/smartclean/StepIndicator.hpp"

#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/AccessibleRole.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace dorvale {

namespace {

constexpr int badgeSide = 24;
constexpr int badgeToLabel = 8;
constexpr int connectorWidth = 48;
constexpr int connectorHeight = 3;
constexpr int gap = 10;
constexpr int sidePadding = 18;
constexpr int edgePadding = 10;
constexpr qreal faintBadge = 0.08;
constexpr qreal faintConnector = 0.10;
constexpr qreal capsuleOpacity = 0.7;
constexpr qreal strokeOpacity = 0.08;
constexpr int tickSize = 12;

// The current step's title is semibold, which changes its width. Sizing and painting both take the
// font from here so the two agree.
QFont labelFont(const StepIndicator::Step& step) {
    return Typography::font(TextStyle::Callout,
                            step.current ? FontWeight::Semibold : FontWeight::StyleDefault);
}

} // namespace

StepIndicator::StepIndicator(SmartPhase phase, QWidget* parent)
    : QWidget(parent)
    , m_phase(phase) {
    setObjectName(QStringLiteral("stepIndicator"));
    setAccessibleRole(*this, QAccessible::ProgressBar);
    // Fixed in both directions, and minimumSizeHint equals sizeHint, so layouts give it exactly
    // its content size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    describe();
}

void StepIndicator::setPhase(SmartPhase phase) {
    m_phase = phase;
    describe();
    // The current step's title is semibold, so the width changes with the phase.
    updateGeometry();
    update();
}

int StepIndicator::currentStep(SmartPhase phase) {
    switch (phase) {
    case SmartPhase::Idle:
    case SmartPhase::Scanning:
        return 0;
    case SmartPhase::Review:
        return 1;
    case SmartPhase::Cleaning:
    case SmartPhase::Done:
        return 2;
    }
    return 0;
}

std::array<StepIndicator::Step, StepIndicator::stepCount> StepIndicator::steps(SmartPhase phase) {
    const std::array<QString, stepCount> titles = {tr("Scan"), tr("Review"), tr("Clean")};
    const int current = currentStep(phase);
    std::array<Step, stepCount> steps;
    for (int i = 0; i < stepCount; ++i) {
        // Example in Review (current 1): Scan is reached and ticked; Review is reached and
        // current, showing its number; Clean is ahead. In Done all three are ticked, including the
        // last, current step.
        steps[i] = Step{.title = titles[i],
                        .reached = i <= current,
                        .ticked = phase == SmartPhase::Done ||
                                  i<current, .current = i == current, .ahead = i> current};
    }
    return steps;
}

bool StepIndicator::connectorReached(SmartPhase phase, int index) {
    // Bar 0 lies between Scan and Review. In Review (current 1) bar 0 is filled and bar 1 is
    // faint.
    return index < currentStep(phase);
}

int StepIndicator::stepWidth(const Step& step) const {
    return badgeSide + badgeToLabel + Typography::textWidth(labelFont(step), step.title);
}

QSize StepIndicator::sizeHint() const {
    // Two side paddings, plus for each of the two joins a bar with a gap on either side, plus each
    // step's width. The fixed part is 2×18 + 2×(2×10 + 48) = 36 + 136 = 172 pixels before badges
    // and titles.
    int width = 2 * sidePadding + (stepCount - 1) * (2 * gap + connectorWidth);
    int labelHeight = 0;
    for (const Step& step : steps(m_phase)) {
        width += stepWidth(step);
        labelHeight = std::max(labelHeight, QFontMetrics(labelFont(step)).height());
    }
    // The height is the taller of the badge and the tallest title, with edge padding above and
    // below.
    return {width, 2 * edgePadding + std::max(badgeSide, labelHeight)};
}

QSize StepIndicator::minimumSizeHint() const {
    return sizeHint();
}

void StepIndicator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Title widths follow the font, so a font change must ask the layout for new geometry.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        updateGeometry();
    }
}

void StepIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel stroke lies on pixel centres and stays inside the
    // widget.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    painter.setPen(
        QPen(Theme::withOpacity(Theme::foreground(*this, Tone::Primary), strokeOpacity), 1));
    painter.setBrush(Theme::withOpacity(palette().color(QPalette::Base), capsuleOpacity));
    painter.drawRoundedRect(capsule, radius, radius);

    const std::array<Step, stepCount> all = steps(m_phase);
    const QColor faint = Theme::foreground(*this, Tone::Primary);
    qreal x = sidePadding;
    for (int i = 0; i < stepCount; ++i) {
        paintStep(painter, all[i], i, x);
        // x advances by the same stepWidth that sizeHint adds up, so the drawn positions match the
        // hinted width.
        x += stepWidth(all[i]);
        // There is no bar after the last step.
        if (i + 1 == stepCount) {
            break;
        }
        const QRectF bar(x + gap, (height() - connectorHeight) / 2.0, connectorWidth,
                         connectorHeight);
        painter.setPen(Qt::NoPen);
        if (connectorReached(m_phase, i)) {
            painter.setBrush(Theme::accentGradient(bar));
        } else {
            painter.setBrush(Theme::withOpacity(faint, faintConnector));
        }
        painter.drawRoundedRect(bar, connectorHeight / 2.0, connectorHeight / 2.0);
        // Skips the bar and the gap on each side of it, mirroring the sum in sizeHint.
        x += 2 * gap + connectorWidth;
    }
}

void StepIndicator::paintStep(QPainter& painter, const Step& step, int index, qreal x) const {
    const QRectF badge(x, (height() - badgeSide) / 2.0, badgeSide, badgeSide);
    painter.setPen(Qt::NoPen);
    if (step.reached) {
        painter.setBrush(Theme::accentGradient(badge));
    } else {
        painter.setBrush(Theme::withOpacity(Theme::foreground(*this, Tone::Primary), faintBadge));
    }
    painter.drawEllipse(badge);
    if (step.ticked) {
        const QPixmap tick = Symbols::pixmap(QStringLiteral("checkmark"), tickSize, Theme::onFill(),
                                             devicePixelRatioF());
        // Offsetting half the 12-pixel tick from the badge centre centres it in the 24-pixel
        // badge.
        painter.drawPixmap(badge.center() - QPointF(tickSize / 2.0, tickSize / 2.0), tick);
    } else {
        painter.setFont(Typography::font(TextStyle::Caption, FontWeight::Bold));
        // An unticked step is either current or ahead, so only the current number is on the fill
        // colour. The numbers ahead use the secondary colour.
        painter.setPen(step.current ? Theme::onFill() : Theme::foreground(*this, Tone::Secondary));
        painter.drawText(badge, Qt::AlignCenter, QString::number(index + 1));
    }
    // The rectangle reaches the widget's right edge, so with left alignment only its left edge and
    // the vertical centring matter.
    const QRectF label(badge.right() + badgeToLabel, 0, width() - badge.right(), height());
    painter.setFont(labelFont(step));
    painter.setPen(Theme::foreground(*this, step.ahead ? Tone::Secondary : Tone::Primary));
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, step.title);
}

void StepIndicator::describe() {
    const int current = currentStep(m_phase);
    // In the review phase this reads "Step 2 of 3: Review". Scanning still reads as step 1, and
    // Done as step 3.
    setAccessibleName(tr("Step %1 of %2: %3")
                          .arg(current + 1)
                          .arg(stepCount)
                          .arg(steps(m_phase)[static_cast<std::size_t>(current)].title));
}

} // namespace dorvale
