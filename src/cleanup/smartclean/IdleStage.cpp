/*
 * Builds the smart clean's start page as a column: the disk ring with the start button laid over
 * it, a headline with the free-space sentence, and the three promises. showVolume fills in the
 * ring and the sentence, once at construction and on every volumeChanged. Clicking the start
 * button begins the smart clean. The start button is created inside makeRing, so the connect and
 * setDefaultKey calls that use m_start must follow the makeRing call.
 */
#include "cleanup/smartclean/IdleStage.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "cleanup/smartclean/Promise.hpp"
#include "cleanup/smartclean/SmartStartButton.hpp"
#include "style/Theme.hpp"
#include "widgets/Centred.hpp"
#include "widgets/DefaultKey.hpp"
#include "widgets/DiskRing.hpp"
#include "widgets/FlowLayout.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QGridLayout>
#include <QVBoxLayout>

namespace dorvale {

namespace {

constexpr int spacing = 26;
constexpr int ringSide = 250;
constexpr int headerSpacing = 6;
// The free-space sentence is centred and wraps at this width.
constexpr int sentenceWidth = 520;
constexpr int promiseSpacing = 14;

} // namespace

IdleStage::IdleStage(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("idleStage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(makeRing(), 0, Qt::AlignHCenter);
    layout->addWidget(makeHeader());
    layout->addWidget(makePromises());
    showVolume();
    connect(&m_state, &AppState::volumeChanged, this, &IdleStage::showVolume);
    connect(m_start, &QAbstractButton::clicked, this, [this] { m_state.startSmartClean(); });
    setDefaultKey(*this, *m_start);
}

QWidget* IdleStage::makeRing() {
    m_ring = new DiskRing;
    m_ring->setObjectName(QStringLiteral("diskRing"));
    m_ring->setAccessibleName(tr("Disk used"));
    m_ring->setFixedSize(ringSide, ringSide);
    // The start button's glow reaches past its square. Without a volume the ring is hidden,
    // but its room stays, so the glow is never cut off at the edges of a smaller group.
    QSizePolicy keepRoom = m_ring->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_ring->setSizePolicy(keepRoom);
    m_start = new SmartStartButton;
    auto* group = new QWidget;
    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ring, 0, 0, Qt::AlignCenter);
    // Ring and button share grid cell (0, 0), both centred; the button, added last, lies on top of
    // the ring.
    layout->addWidget(m_start, 0, 0, Qt::AlignCenter);
    return group;
}

QWidget* IdleStage::makeHeader() {
    auto* headline = new WrappingLabel(tr("Free up space safely"));
    headline->setObjectName(QStringLiteral("idleHeadline"));
    headline->setTextStyle(TextStyle::DisplaySmall, FontWeight::Bold);
    headline->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_freeSpace = new WrappingLabel;
    m_freeSpace->setObjectName(QStringLiteral("freeSpaceSentence"));
    m_freeSpace->setTone(Tone::Secondary);
    m_freeSpace->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(headerSpacing);
    layout->addWidget(headline);
    // centredAtMost gives m_freeSpace a parent row, and that row is what showVolume hides.
    layout->addWidget(centredAtMost(m_freeSpace, sentenceWidth));
    return header;
}

// Side by side while they fit, else on as many centred lines as they need: never cut short.
QWidget* IdleStage::makePromises() {
    auto* row = new QWidget;
    // A flow layout moves the promises onto further lines when the page is too narrow for one.
    auto* layout = new FlowLayout(promiseSpacing, row);
    layout->addWidget(new Promise(QStringLiteral("checkmark.shield.fill"),
                                  tr("Never touches the system"), Theme::safe()));
    layout->addWidget(new Promise(QStringLiteral("arrow.uturn.backward.circle.fill"),
                                  tr("You review before anything is cleaned"), Theme::accent()));
    layout->addWidget(new Promise(QStringLiteral("lock.fill"), tr("Everything stays on your Mac"),
                                  Theme::accentSecondary()));
    return row;
}

void IdleStage::showVolume() {
    const std::optional<VolumeInfo>& volume = m_state.volume();
    m_ring->setVisible(volume.has_value());
    // The sentence's centred row goes with it, so no gap is left where it was.
    m_freeSpace->parentWidget()->setVisible(volume.has_value());
    if (!volume) {
        return;
    }
    // The ring is drawn from used bytes against total bytes.
    m_ring->setUsage(volume->used, volume->total);
    // The two byte figures fill %1 (available bytes) and %2 (total bytes) in that order.
    m_freeSpace->setText(tr("You have %1 free of %2. Dorvale only looks for files that macOS and "
                            "your apps can recreate.")
                             .arg(byteText(volume->available), byteText(volume->total)));
}

} // namespace dorvale
