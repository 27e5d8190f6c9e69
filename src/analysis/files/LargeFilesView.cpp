/*
 * Shows a scan's large files as a page with a header, a FilterBar and a FilesTable. The filter is
 * held in AppState: the bar's binding reads largeFilter and writes it through setLargeFilter. The
 * largeFilterChanged signal makes the bar show the filter again and refreshes the list. refresh
 * builds a FileListing from the scan, the filter, the clock's current time and the data volume,
 * then feeds its count and size to the bar's summary and its nodes to the table. Export writes out
 * the same listing that is shown.
 */
#include "analysis/files/LargeFilesView.hpp"

#include "analysis/files/FilesCSV.hpp"
#include "analysis/files/FilesTable.hpp"
#include "analysis/files/FilterBar.hpp"
#include "app/AppState.hpp"
#include "common/ScanPage.hpp"
#include "style/Theme.hpp"
#include "widgets/ListTable.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/PageMargins.hpp"

#include <QVBoxLayout>

namespace dorvale {

LargeFilesView::LargeFilesView(AppState& state, std::shared_ptr<const ScanResult> scan,
                               const PreviewPresenter& presenter, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_scan(std::move(scan))
    , m_filterBar(new FilterBar(
          {[this] { return m_state.largeFilter(); },
           [this](FileFilter filter) {
               m_state.setLargeFilter(std::move(filter));
           }},
          {.sizeOptions = FilterBar::fileSizeOptions(), .ageOptions = FilterBar::fileAgeOptions()},
          state.services().locations))
    , m_table(new FilesTable(state, presenter)) {
    setObjectName(QStringLiteral("largeFilesView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(pageMargins(PageEdges::Top));
    layout->setSpacing(Theme::Space::medium + 2);
    auto* header = new PageHeader(tr("Large & Old"), tr("Every scanned file of 512 KB or more. "
                                                        "Sort by any column and combine filters."));
    header->setContentsMargins(pageMargins());
    layout->addWidget(header);
    m_filterBar->setContentsMargins(pageMargins());
    layout->addWidget(m_filterBar);
    layout->addWidget(m_table, 1);
    m_table->table().setAccessibleName(tr("Large and old files"));
    connect(m_filterBar, &FilterBar::exportRequested, this, &LargeFilesView::exportListed);
    // A change from any source, this bar included, goes through here. The bar shows the stored
    // filter before the list is rebuilt from it.
    connect(&m_state, &AppState::largeFilterChanged, this, [this] {
        m_filterBar->sync();
        refresh();
    });
    // A new revision rebuilds the listing with the same filter and scan.
    connect(&m_state, &AppState::revisionChanged, this, &LargeFilesView::refresh);
    // The first listing is built here, so the page opens already filled.
    refresh();
}

QWidget* LargeFilesView::makePage(AppState& state, PreviewPresenter presenter) {
    return ScanPage::of<LargeFilesView>(state, AppSection::Large, std::move(presenter));
}

void LargeFilesView::refresh() {
    // The listing is kept in m_listing so that exportListed writes exactly the nodes the table
    // shows. The current time is read on each refresh, so age filters are measured from now.
    m_listing = FileListing::of(*m_scan, m_state.largeFilter(), m_state.services().clock.now(),
                                m_state.services().locations.dataVolume);
    m_filterBar->setResult(static_cast<std::int64_t>(m_listing.nodes.size()), m_listing.size);
    m_table->setNodes(m_scan, m_listing.nodes);
}

void LargeFilesView::exportListed() {
    FilesCSV::exportNodes(m_state, m_listing.nodes, tr("Dorvale-files"));
}

} // namespace dorvale
