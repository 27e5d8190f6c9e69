/*
 * Builds a frameless popup that shows the start-up volume's usage as a ring with a percentage, its
 * name, its free and purgeable space, the last auto-clean's result, and buttons to quick clean,
 * open the main window or quit. The constructor builds the widgets through makeVolumeRow, makeRing
 * and makeButtons, which keep the labels that the refresh methods fill later. refresh runs again
 * whenever AppState's volume or the background services' last auto-clean changes. popUp asks for
 * fresh data, places the panel by the anchor rectangle, then shows it. Every button hides the
 * panel before it emits its signal.
 */
#include "shell/tray/MenuBarPanel.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "platform/Formatters.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/DiskRing.hpp"
#include "widgets/Divider.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/LinkButton.hpp"
#include "widgets/PrimaryButton.hpp"
#include "widgets/SymbolLabel.hpp"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace dorvale {

namespace {

constexpr int panelWidth = 290;
constexpr int ringSide = 54;

} // namespace

MenuBarPanel::MenuBarPanel(AppState& state, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_state(state)
    , m_background(state.background())
    , m_autoClean(new SymbolLabel(QStringLiteral("calendar.badge.clock"), QString())) {
    setObjectName(QStringLiteral("menuBarPanel"));
    setAccessibleName(QStringLiteral("Dorvale"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(panelWidth);
    m_autoClean->setObjectName(QStringLiteral("autoCleanLine"));
    Typography::apply(*m_autoClean, TextStyle::Caption);
    m_autoClean->setTone(Tone::Secondary);

    auto* quickClean = new PrimaryButton(tr("Quick Clean…"));
    quickClean->setObjectName(QStringLiteral("quickCleanButton"));
    quickClean->setSymbol(QStringLiteral("wand.and.stars"));
    quickClean->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(quickClean, &QPushButton::clicked, this, &MenuBarPanel::quickClean);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::Space::large, Theme::Space::large, Theme::Space::large,
                               Theme::Space::large);
    layout->setSpacing(Theme::Space::large);
    // The make functions store the widgets that refresh writes to, so all of them must run before
    // refresh is first called.
    layout->addWidget(makeVolumeRow());
    layout->addWidget(m_autoClean);
    layout->addWidget(makeDivider());
    layout->addWidget(quickClean);
    layout->addWidget(makeButtons());

    // This first fill comes after the layout exists, because refreshVolume and refreshAutoClean
    // dereference the stored labels without checking them. It gives the panel its content and
    // height before any signal arrives.
    refresh();
    connect(&m_state, &AppState::volumeChanged, this, &MenuBarPanel::refresh);
    connect(&m_background, &BackgroundServices::lastAutoCleanChanged, this, &MenuBarPanel::refresh);
    connect(&m_background, &BackgroundServices::lastAutoCleanBytesChanged, this,
            &MenuBarPanel::refresh);
}

QWidget* MenuBarPanel::makeVolumeRow() {
    // The row is kept so that refreshVolume can hide all of it at once while there is no volume.
    m_volumeRow = new QWidget;
    m_volumeRow->setObjectName(QStringLiteral("volumeRow"));
    m_name = new ElidedLabel;
    m_name->setObjectName(QStringLiteral("volumeName"));
    m_name->setTextStyle(TextStyle::Headline);
    m_free = new ElidedLabel;
    m_free->setObjectName(QStringLiteral("volumeFree"));
    m_free->setTextStyle(TextStyle::Callout, Digits::Tabular);
    m_purgeable = new ElidedLabel;
    m_purgeable->setObjectName(QStringLiteral("volumePurgeable"));
    m_purgeable->setTextStyle(TextStyle::Caption);
    m_purgeable->setTone(Tone::Secondary);

    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(Theme::Space::hairline);
    lines->addWidget(m_name);
    lines->addWidget(m_free);
    lines->addWidget(m_purgeable);
    auto* layout = new QHBoxLayout(m_volumeRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::large);
    // The ring keeps its fixed square, and the lines take the rest of the width with stretch 1, so
    // long names elide instead of widening the fixed-width panel.
    layout->addWidget(makeRing(), 0, Qt::AlignVCenter);
    layout->addLayout(lines, 1);
    return m_volumeRow;
}

// The percentage sits over the ring's middle: both share one cell of a grid.
QWidget* MenuBarPanel::makeRing() {
    auto* frame = new QWidget;
    frame->setFixedSize(ringSide, ringSide);
    m_ring = new DiskRing;
    m_ring->setObjectName(QStringLiteral("diskRing"));
    m_ring->setAccessibleName(tr("Used space"));
    m_percent = new QLabel;
    m_percent->setObjectName(QStringLiteral("ringPercent"));
    Typography::apply(*m_percent, TextStyle::Caption2, FontWeight::Bold, Digits::Tabular);
    m_percent->setAlignment(Qt::AlignCenter);
    auto* layout = new QGridLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // The percentage label is created after the ring, so it is stacked above the ring in the
    // shared cell.
    layout->addWidget(m_ring, 0, 0);
    layout->addWidget(m_percent, 0, 0);
    return frame;
}

QWidget* MenuBarPanel::makeButtons() {
    auto* row = new QWidget;
    auto* open = new LinkButton(tr("Open Dorvale"));
    open->setObjectName(QStringLiteral("openButton"));
    connect(open, &QPushButton::clicked, this, [this] {
        hide();
        emit openRequested();
    });
    auto* quit = new LinkButton(tr("Quit"));
    quit->setObjectName(QStringLiteral("quitButton"));
    connect(quit, &QPushButton::clicked, this, [this] {
        hide();
        emit quitRequested();
    });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(open, 0, Qt::AlignVCenter);
    // The stretch pushes Open to the left edge and Quit to the right edge.
    layout->addStretch();
    layout->addWidget(quit, 0, Qt::AlignVCenter);
    return row;
}

void MenuBarPanel::popUp(const QRect& anchor) {
    // appear runs before place, which reads the panel's current width and height to decide where
    // the panel fits.
    appear();
    place(anchor);
    show();
    raise();
    activateWindow();
}

void MenuBarPanel::appear() {
    // Any change these calls make reaches the panel through the signals connected in the
    // constructor.
    m_state.refreshVolume();
    m_background.checkLowSpace();
    m_background.checkSchedule();
}

// The width is fixed; the height follows the rows shown.
void MenuBarPanel::refresh() {
    refreshVolume();
    refreshAutoClean();
    adjustSize();
}

void MenuBarPanel::refreshVolume() {
    const std::optional<VolumeInfo>& volume = m_state.volume();
    // Without a volume the whole row is hidden, and its labels keep their old texts.
    m_volumeRow->setVisible(volume.has_value());
    if (!volume) {
        return;
    }
    const std::int64_t used = volume->used;
    // Purgeable space is what important usage could still get beyond plain free space. For
    // example, 150 GB for important usage against 120 GB available gives 30 GB.
    const std::int64_t purgeable = volume->availableForImportantUsage - volume->available;
    m_ring->setUsage(used, volume->total);
    m_percent->setText(QString::fromStdString(percentText(used, volume->total)));
    // The volume's label is the user's own text: shown as it is, never translated.
    m_name->setText(QString::fromStdString(volume->name));
    m_free->setText(tr("%1 free of %2").arg(byteText(volume->available), byteText(volume->total)));
    m_purgeable->setText(tr("+ %1 purgeable").arg(byteText(purgeable)));
    // A zero or negative difference hides the line.
    m_purgeable->setVisible(purgeable >= 1);
}

void MenuBarPanel::refreshAutoClean() {
    const std::optional<Timestamp> last = m_background.lastAutoClean();
    // The line stays hidden until an auto-clean has happened.
    m_autoClean->setVisible(last.has_value());
    if (!last) {
        return;
    }
    const QString when = QString::fromStdString(relativeText(*last, m_state.services().clock));
    m_autoClean->setTitle(
        tr("Auto-clean %1: %2").arg(when, byteText(m_background.lastAutoCleanBytes())));
}

// The smart clean shows from its scanning stage in the main window; the user reviews and
// confirms there, so nothing is deleted from here.
void MenuBarPanel::quickClean() {
    m_state.startSmartClean();
    hide();
    emit openRequested();
}

// QRect's bottom() and right() are one less than top+height and left+width, hence the +1 terms.
// Example: the area spans y 0 to 1079, the anchor spans y 1050 to 1079 from x 1800, and the panel
// is 290 by 300. Below the anchor would start at y 1080, and 1380 > 1080, so the panel flips to y
// 750. Then x is clamped to 1920 - 290 = 1630.
void MenuBarPanel::place(const QRect& anchor) {
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    // With no screen at all, the area is the panel's own size at the anchor's top-left, and the
    // clamps below pin the panel there.
    const QRect area =
        screen != nullptr ? screen->availableGeometry() : QRect(anchor.topLeft(), size());
    QPoint at(anchor.left(), anchor.bottom() + 1);
    if (at.y() + height() > area.bottom() + 1) {
        at.setY(anchor.top() - height());
    }
    // The std::max keeps the clamp's upper bound at or above its lower bound, as std::clamp
    // requires, when the panel is larger than the area. The panel is then pinned to the area's
    // left or top.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    move(at);
}

} // namespace dorvale
