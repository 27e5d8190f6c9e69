/*
 * Builds the finished-clean page: the tick, a column of centred labels, and a row with two
 * buttons. The labels track AppState. showReport runs at construction and on every
 * lastReportChanged, and showVolume runs at construction and on every volumeChanged. Each update
 * sets a label's visibility from the report or volume figures before setting its text, so with no
 * report every report line is hidden and keeps its old text.
 */
#include "cleanup/smartclean/DoneStage.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "cleanup/smartclean/DoneTick.hpp"
#include "platform/SaturatingSum.hpp"
#include "widgets/PrimaryButton.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvale {

namespace {

// The gap between each item in the column.
constexpr int spacing = 18;
// An extra gap before the buttons, added on top of the column spacing.
constexpr int buttonsAbove = 8;

WrappingLabel* centredLine(const char* name, TextStyle style, Tone tone) {
    auto* label = new WrappingLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Only the display-sized style is made bold; every other style keeps its own default weight.
    // Only the "cleaned" heading uses the display style.
    label->setTextStyle(style, style == TextStyle::DisplayMedium ? FontWeight::Bold
                                                                 : FontWeight::StyleDefault);
    label->setTone(tone);
    return label;
}

} // namespace

DoneStage::DoneStage(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_cleaned(centredLine("cleanedLine", TextStyle::DisplayMedium, Tone::Primary))
    , m_deleted(centredLine("deletedLine", TextStyle::Body, Tone::Secondary))
    , m_inTrash(centredLine("trashLine", TextStyle::Body, Tone::Secondary))
    , m_untouched(centredLine("untouchedLine", TextStyle::Callout, Tone::Secondary))
    , m_freeNow(centredLine("freeNowLine", TextStyle::Title3, Tone::Primary)) {
    setObjectName(QStringLiteral("doneStage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(new DoneTick, 0, Qt::AlignHCenter);
    layout->addWidget(m_cleaned);
    layout->addWidget(m_deleted);
    layout->addWidget(m_inTrash);
    layout->addWidget(m_untouched);
    layout->addWidget(m_freeNow);
    layout->addSpacing(buttonsAbove);
    layout->addWidget(makeButtons(), 0, Qt::AlignHCenter);
    showReport();
    showVolume();
    connect(&m_state, &AppState::lastReportChanged, this, &DoneStage::showReport);
    connect(&m_state, &AppState::volumeChanged, this, &DoneStage::showVolume);
}

QWidget* DoneStage::makeButtons() {
    auto* more = new QPushButton(tr("See What Else Is Using Space"));
    more->setObjectName(QStringLiteral("seeMoreButton"));
    // The section change replaces this page, so the state is what the click holds on to.
    connect(more, &QPushButton::clicked, this, [&state = m_state] {
        state.setSection(AppSection::Overview);
        // A scan that already exists is reused; the whole disk is scanned only when there is none.
        if (!state.scan()) {
            state.startScan(ScanTarget::wholeDisk());
        }
    });
    auto* done = new PrimaryButton(tr("Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QPushButton::clicked, this, [this] { m_state.returnToSmartStart(); });

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::small);
    layout->addWidget(more);
    layout->addWidget(done);
    return row;
}

void DoneStage::showReport() {
    const std::optional<DeletionReport>& report = m_state.lastReport();
    m_cleaned->setVisible(report.has_value());
    // Lines with a zero figure are hidden. For example, a clean that only moved files to the Trash
    // shows the Trash line but not the "deleted permanently" line.
    m_deleted->setVisible(report && report->freed >= 1);
    m_inTrash->setVisible(report && report->movedToTrash >= 1);
    m_untouched->setVisible(report && !report->failures.empty());
    if (!report) {
        return;
    }
    // The heading shows freed bytes plus trashed bytes. saturatingSum keeps that addition from
    // overflowing std::int64_t.
    m_cleaned->setText(
        tr("%1 cleaned").arg(byteText(saturatingSum(report->freed, report->movedToTrash))));
    // What went for good is said as plainly as what can still be brought back.
    m_deleted->setText(
        tr("%1 was deleted permanently and can't be recovered.").arg(byteText(report->freed)));
    m_inTrash->setText(
        tr("%1 is in the Trash until you empty it.").arg(byteText(report->movedToTrash)));
    // tr's %n takes the failure count and picks the matching plural form of the sentence.
    m_untouched->setText(tr("%n items were in use or protected and were left untouched.", nullptr,
                            pluralCount(std::ssize(report->failures))));
}

void DoneStage::showVolume() {
    const std::optional<VolumeInfo>& volume = m_state.volume();
    // Without volume information the free-space line is hidden and its text is left unchanged.
    m_freeNow->setVisible(volume.has_value());
    if (volume) {
        m_freeNow->setText(tr("You now have %1 free.").arg(byteText(volume->available)));
    }
}

} // namespace dorvale
