/*
 * Hosts a ScanPage that shows either the scan prompt or, for each result, a column built by
 * makeColumn. The column holds the header, the access banner, the figures, the composition card,
 * and the largest-folders and recommendations cards side by side. m_banner points at the current
 * column's banner and becomes null when that column is destroyed, so showBanner can follow the
 * access signal across rebuilds.
 */
#include "analysis/overview/OverviewView.hpp"

#include "analysis/overview/CompositionCard.hpp"
#include "analysis/overview/LargestFoldersCard.hpp"
#include "analysis/overview/RecommendationsCard.hpp"
#include "analysis/overview/StatsRow.hpp"
#include "app/AppState.hpp"
#include "app/CountText.hpp"
#include "common/FullDiskAccessBanner.hpp"
#include "common/ScanPage.hpp"
#include "common/ScanPrompt.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/PageMargins.hpp"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dorvale {

OverviewView::OverviewView(AppState& state, QWidget* parent)
    : AmbientBackground(parent)
    , m_state(state)
    , m_page(
          new ScanPage(state, *ScanPrompt::textsFor(AppSection::Overview),
                       [this](std::shared_ptr<const ScanResult> scan) { return makeColumn(scan); },
                       {.followsRevision = true, .scrolls = true})) {
    setObjectName(QStringLiteral("overviewPage"));
    m_page->scrollArea()->setObjectName(QStringLiteral("overviewScroll"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // Connected once for the view; each rebuilt column's banner is reached through m_banner.
    connect(&m_state, &AppState::hasFullDiskAccessChanged, this, &OverviewView::showBanner);
}

QWidget* OverviewView::column() const {
    return m_page->content();
}

ScanPrompt* OverviewView::prompt() const {
    return m_page->prompt();
}

QString OverviewView::subtitle(const ScanTarget& target, const ScanResult& scan) {
    // Example: 12.34 s of scanning reads as 12.3 s; %Ln takes the file count as the plural number.
    return tr("%1 · %Ln files in %2 s", nullptr, pluralCount(scan.totalFiles))
        .arg(target.title(), QString::asprintf("%.1f", scan.duration));
}

QWidget* OverviewView::makeColumn(const std::shared_ptr<const ScanResult>& scan) {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("overviewColumn"));
    const std::optional<ScanTarget>& target = m_state.scannedTarget();
    // Without a scanned target, the header has no subtitle.
    auto* header = new PageHeader(tr("Overview"), target ? subtitle(*target, *scan) : QString());
    header->setObjectName(QStringLiteral("pageHeader"));
    // Replaces the previous column's banner, so the access signal now drives this one.
    m_banner = new FullDiskAccessBanner(m_state);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(Theme::Space::page);
    // Equal stretch gives both cards half the row; top alignment lets each card keep its own
    // height.
    cards->addWidget(new LargestFoldersCard(m_state, scan), 1, Qt::AlignTop);
    cards->addWidget(new RecommendationsCard(m_state), 1, Qt::AlignTop);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(pageMargins(PageEdges::All));
    layout->setSpacing(Theme::Space::page);
    layout->addWidget(header);
    layout->addWidget(m_banner);
    layout->addWidget(new StatsRow(m_state, *scan));
    layout->addWidget(new CompositionCard(m_state));
    layout->addLayout(cards);
    layout->addStretch();
    // Sets the new banner's visibility now rather than waiting for the next access change.
    showBanner();
    return column;
}

void OverviewView::showBanner() {
    if (m_banner != nullptr) {
        m_banner->setVisible(!m_state.hasFullDiskAccess());
    }
}

} // namespace dorvale
