/*
 * Shows the scan prompt in one of two forms: an idle form with the page's title and message,
 * buttons that start a whole-disk or a home-folder scan and the full disk access banner, and a
 * scanning form with the ring and the path being read. The state's scanning and access signals
 * make showForm pick the form and the banner's visibility, while progress signals go through a
 * Throttle built with progressRepaintInterval, which calls showProgress. makeIdleForm sets
 * m_banner and makeScanningForm sets m_ring and m_path, so showForm and showProgress may only run
 * once both forms exist, as the constructor body ensures.
 */
#include "common/ScanPrompt.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "common/FullDiskAccessBanner.hpp"
#include "style/Theme.hpp"
#include "widgets/Centred.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/Emblem.hpp"
#include "widgets/PrimaryButton.hpp"
#include "widgets/ScanningRing.hpp"
#include "widgets/Throttle.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvale {

namespace {

// The widest the message and the current path may grow, centred by centredAtMost; bannerWidth
// bounds the access banner the same way.
constexpr int textWidth = 420;
constexpr int bannerWidth = 520;

// A wrapping label centred across and pinned to the top, for the idle form's title and message.
WrappingLabel* centredText(const QString& text) {
    auto* label = new WrappingLabel(text);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

} // namespace

ScanPrompt::ScanPrompt(AppState& state, const QString& title, const QString& message,
                       QWidget* parent)
    : AmbientBackground(parent)
    , m_state(state)
    , m_idleForm(makeIdleForm(title, message))
    , m_scanningForm(makeScanningForm())
    , m_progress(new Throttle(
          progressRepaintInterval, [this] { showProgress(); }, this)) {
    setObjectName(QStringLiteral("scanPrompt"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::Space::wide, Theme::Space::wide, Theme::Space::wide,
                               Theme::Space::wide);
    layout->addStretch();
    layout->addWidget(m_idleForm);
    layout->addWidget(m_scanningForm);
    layout->addStretch();
    // Filled once before any progress signal, so the ring and path never start blank; showForm
    // then picks the form for the state as it stands.
    showProgress();
    showForm();
    connect(&m_state, &AppState::isScanningChanged, this, &ScanPrompt::showForm);
    connect(&m_state, &AppState::hasFullDiskAccessChanged, this, &ScanPrompt::showForm);
    // A progress change only asks the throttle, which calls showProgress itself, so a burst of
    // updates does not repaint once per update.
    connect(&m_state, &AppState::progressChanged, m_progress, &Throttle::request);
}

// Any other section gets nullopt; ScanPage::of dereferences the result unchecked, so it must be
// called only for the five sections handled here.
std::optional<ScanPrompt::Texts> ScanPrompt::textsFor(AppSection section) {
    switch (section) {
    case AppSection::Overview:
        return Texts{tr("What’s taking up your disk?"),
                     tr("Dorvale measures your whole disk (real size on APFS, without counting "
                        "hard links twice) and breaks it down by category, folder and file "
                        "type.")};
    case AppSection::Explorer:
        return Texts{tr("Folder explorer"),
                     tr("Browse folder by folder sorted by size, like a Finder that shows what "
                        "everything really takes up.")};
    case AppSection::Types:
        return Texts{tr("Files by type"), tr("Videos, photos, documents, installers, archives… "
                                             "Scan your disk to see them grouped.")};
    case AppSection::Large:
        return Texts{tr("Large and old files"),
                     tr("Scan your disk to list every file over 512 KB, with filters for size, "
                        "date, type and category.")};
    case AppSection::Duplicates:
        return Texts{tr("Scan your disk first"),
                     tr("Duplicates are found among the files from the last scan.")};
    default:
        return std::nullopt;
    }
}

QWidget* ScanPrompt::makeIdleForm(const QString& title, const QString& message) {
    auto* titleLabel = centredText(title);
    titleLabel->setObjectName(QStringLiteral("promptTitle"));
    titleLabel->setTextStyle(TextStyle::Title2, FontWeight::Bold);
    auto* messageLabel = centredText(message);
    messageLabel->setObjectName(QStringLiteral("promptMessage"));
    messageLabel->setTone(Tone::Secondary);

    // The whole-disk button is the primary one; each button only starts its scan with the matching
    // ScanTarget.
    auto* disk = new PrimaryButton(tr("Scan Entire Disk"));
    disk->setObjectName(QStringLiteral("scanDiskButton"));
    connect(disk, &QPushButton::clicked, this,
            [this] { m_state.startScan(ScanTarget::wholeDisk()); });
    auto* home = new QPushButton(tr("Home Folder Only"));
    home->setObjectName(QStringLiteral("scanHomeButton"));
    connect(home, &QPushButton::clicked, this, [this] { m_state.startScan(ScanTarget::home()); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(disk);
    buttons->addWidget(home);
    buttons->addStretch();

    // Kept as a member so that showForm can hide the row centredAtMost wraps it in.
    m_banner = new FullDiskAccessBanner(m_state);

    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::large);
    layout->addWidget(new Emblem(QStringLiteral("internaldrive.fill"), Emblem::Look::FaintDisc), 0,
                      Qt::AlignHCenter);
    layout->addWidget(titleLabel);
    layout->addWidget(centredAtMost(messageLabel, textWidth));
    layout->addLayout(buttons);
    layout->addWidget(centredAtMost(m_banner, bannerWidth));
    return form;
}

QWidget* ScanPrompt::makeScanningForm() {
    // Made with empty texts; showProgress fills in the file count and byte size.
    m_ring = new ScanningRing({}, {});
    m_ring->setObjectName(QStringLiteral("scanningRing"));
    m_path = new ElidedLabel;
    m_path->setObjectName(QStringLiteral("promptPath"));
    m_path->setTextStyle(TextStyle::Caption);
    m_path->setTone(Tone::Secondary);
    m_path->setElideMode(Qt::ElideMiddle);
    m_path->setAlignment(Qt::AlignHCenter);

    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::large);
    layout->addWidget(m_ring, 0, Qt::AlignHCenter);
    layout->addWidget(centredAtMost(m_path, textWidth));
    return form;
}

// Runs on scanning and access changes alike, so every call sets both forms and the banner from the
// current state instead of toggling them.
void ScanPrompt::showForm() {
    const bool scanning = m_state.isScanning();
    m_scanningForm->setVisible(scanning);
    m_idleForm->setVisible(!scanning);
    // The banner's row goes with it, so no gap is left where it was.
    m_banner->parentWidget()->setVisible(!m_state.hasFullDiskAccess());
}

// pluralCount of the file count feeds %Ln so tr picks the plural form; the current path is shown
// through shownPath with the services' locations and elided in the middle, keeping both ends of a
// long path visible.
void ScanPrompt::showProgress() {
    const ScanProgressSnapshot& progress = m_state.progress();
    m_ring->setTexts(tr("%Ln files", nullptr, pluralCount(progress.files)),
                     byteText(progress.bytes));
    m_path->setText(shownPath(progress.currentPath, m_state.services().locations));
}

} // namespace dorvale
