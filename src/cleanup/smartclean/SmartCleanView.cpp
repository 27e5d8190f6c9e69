/*
 * Shows one stage widget at a time in a stacked widget, under a step indicator, and picks the
 * stage from the state's smart phase. When the phase changes, showPhase builds a new stage and
 * makes it current. It then removes the old stage, schedules it for deletion and fades the new one
 * in; stages are never reused. The cleaning stage's subtitle is computed only once, when that
 * stage is built, from the state's removal sizes.
 */
#include "cleanup/smartclean/SmartCleanView.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "cleanup/smartclean/DoneStage.hpp"
#include "cleanup/smartclean/IdleStage.hpp"
#include "cleanup/smartclean/ReviewStage.hpp"
#include "cleanup/smartclean/StepIndicator.hpp"
#include "cleanup/smartclean/WorkingStage.hpp"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dorvale {

namespace {

constexpr int spacing = 28;
constexpr int stepsAbove = 28;
constexpr int sideMargin = 40;
constexpr int bottomMargin = 30;
constexpr int fadeMilliseconds = 450;

// Fades `stage` in; the effect goes once the stage is fully shown, so it costs nothing after.
void fadeIn(QWidget& stage) {
    // The effect belongs to the stage and the animation belongs to the effect. So removing the
    // effect when the fade finishes, or deleting the stage, takes both with it.
    auto* effect = new QGraphicsOpacityEffect(&stage);
    effect->setOpacity(0);
    stage.setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(fadeMilliseconds);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // The stage is the context object, so the lambda holding a reference to it is disconnected if
    // the stage goes first.
    QObject::connect(fade, &QPropertyAnimation::finished, &stage,
                     [&stage] { stage.setGraphicsEffect(nullptr); });
    fade->start();
}

} // namespace

SmartCleanView::SmartCleanView(AppState& state, QWidget* parent)
    : AmbientBackground(parent)
    , m_state(state)
    , m_steps(new StepIndicator(state.smartPhase()))
    , m_stages(new QStackedWidget)
    , m_shown(state.smartPhase()) {
    setObjectName(QStringLiteral("smartCleanView"));
    m_stages->setObjectName(QStringLiteral("smartStages"));
    m_stages->addWidget(makeStage(m_shown));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sideMargin, stepsAbove, sideMargin, bottomMargin);
    layout->setSpacing(spacing);
    layout->addWidget(m_steps, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addWidget(m_stages);
    layout->addStretch();
    connect(&m_state, &AppState::smartPhaseChanged, this, &SmartCleanView::showPhase);
}

QWidget* SmartCleanView::stage() const {
    return m_stages->currentWidget();
}

// What the clean under way really does with the items chosen.
QString SmartCleanView::cleaningSubtitle(const AppState::SmartCleanRemovals& removals) {
    // With nothing going to the Trash, all is deleted; with nothing deleted, all goes to the
    // Trash. Both at zero also gives the delete sentence. For example, 1 GB permanent and 3 GB to
    // the Trash gives the mixed sentence.
    if (removals.trash <= 0) {
        return tr("The items you chose are being deleted permanently.");
    }
    if (removals.permanent <= 0) {
        return tr("The items you chose are being moved to the Trash.");
    }
    return tr("%1 is being deleted permanently and %2 moved to the Trash.")
        .arg(byteText(removals.permanent), byteText(removals.trash));
}

QWidget* SmartCleanView::makeStage(SmartPhase phase) {
    switch (phase) {
    case SmartPhase::Idle:
        return new IdleStage(m_state);
    case SmartPhase::Scanning:
        return new WorkingStage(tr("Looking for files you don’t need…"),
                                tr("Caches, logs, Trash, Xcode leftovers, Mail attachments…"));
    case SmartPhase::Review:
        return new ReviewStage(m_state);
    case SmartPhase::Cleaning:
        return new WorkingStage(tr("Cleaning…"), cleaningSubtitle(m_state.smartCleanRemovals()));
    case SmartPhase::Done:
        return new DoneStage(m_state);
    }
    // Reached only for a phase value outside the listed cases.
    return new IdleStage(m_state);
}

// The state emits on every set, also of the phase it has; the stage shown stays then.
void SmartCleanView::showPhase() {
    const SmartPhase phase = m_state.smartPhase();
    if (phase == m_shown) {
        return;
    }
    m_shown = phase;
    m_steps->setPhase(phase);
    QWidget* old = m_stages->currentWidget();
    QWidget* stage = makeStage(phase);
    m_stages->addWidget(stage);
    // The new stage becomes current before the old one is removed, so the stack is never left with
    // no current widget. deleteLater lets the old stage finish the event it may be handling, for
    // example the click that changed the phase.
    m_stages->setCurrentWidget(stage);
    m_stages->removeWidget(old);
    old->deleteLater();
    fadeIn(*stage);
}

} // namespace dorvale
