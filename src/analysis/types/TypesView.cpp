/*
 * Shows one scan's files grouped by kind: a row of tiles, one per kind and ordered by byte total,
 * sits above a filter bar, a note and the files table. The constructor builds this layout and
 * connects the filter bar's setter and the state's revision signal to `refresh`. `refresh`
 * reorders the tiles and rebuilds the listing of the picked kind from per-kind lists that were
 * computed once, then hands the count, note and nodes on. A tile click changes the kind and
 * refreshes, and export writes the current listing. The shared pointer to the scan keeps its nodes
 * alive for as long as the view exists.
 */
#include "analysis/types/TypesView.hpp"

#include "analysis/files/FilesCSV.hpp"
#include "analysis/files/FilesTable.hpp"
#include "analysis/files/FilterBar.hpp"
#include "analysis/nodes/KindSymbol.hpp"
#include "analysis/types/KindTile.hpp"
#include "app/AppState.hpp"
#include "app/CountText.hpp"
#include "common/ScanPage.hpp"
#include "style/Theme.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/ListTable.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/PageMargins.hpp"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace dorvale {

namespace {

constexpr int tileSpacing = 10;

// Reads a kind's figure from one of the scan's maps; a kind absent from the map counts as 0, so
// sorting and tiles need no presence check.
std::int64_t figure(const std::map<FileKind, std::int64_t>& figures, FileKind kind) {
    const auto found = figures.find(kind);
    return found == figures.end() ? 0 : found->second;
}

} // namespace

TypesView::TypesView(AppState& state, std::shared_ptr<const ScanResult> scan,
                     const PreviewPresenter& presenter, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_scan(std::move(scan))
    , m_kindFiles(FileListing::byKind(*m_scan))
    , m_filterBar(new FilterBar({[this] { return m_filter; },
                                 [this](FileFilter filter) {
                                     // The filter bar changes the filter only through this setter,
                                     // so every change is followed by a refresh of the listing,
                                     // note and table.
                                     m_filter = std::move(filter);
                                     refresh();
                                 }},
                                {.showKinds = false,
                                 .sizeOptions = FilterBar::fileSizeOptions(),
                                 .ageOptions = FilterBar::fileAgeOptions()},
                                state.services().locations))
    , m_note(new ElidedLabel)
    , m_table(new FilesTable(state, presenter)) {
    setObjectName(QStringLiteral("typesView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(pageMargins(PageEdges::Top));
    layout->setSpacing(Theme::Space::medium + 2);
    auto* header =
        new PageHeader(tr("By File Type"), tr("Based on each file’s extension, wherever it is."));
    header->setContentsMargins(pageMargins());
    layout->addWidget(header);
    // This builds `m_tileRow` and `m_tiles`, which `orderTiles` and `refresh` use, so it must come
    // before the refresh at the end of the constructor.
    layout->addWidget(makeTiles());
    m_filterBar->setContentsMargins(pageMargins());
    layout->addWidget(m_filterBar);
    m_note->setObjectName(QStringLiteral("smallFilesNote"));
    m_note->setTextStyle(TextStyle::Caption);
    m_note->setTone(Tone::Secondary);
    m_note->setContentsMargins(pageMargins());
    layout->addWidget(m_note);
    layout->addWidget(m_table, 1);
    m_table->table().setAccessibleName(tr("Files of the chosen types"));
    connect(m_filterBar, &FilterBar::exportRequested, this, &TypesView::exportListed);
    // Every revision change runs `refresh` again, so the tiles, counts and rows are rebuilt.
    connect(&m_state, &AppState::revisionChanged, this, &TypesView::refresh);
    refresh();
}

QWidget* TypesView::makePage(AppState& state, PreviewPresenter presenter) {
    return ScanPage::of<TypesView>(state, AppSection::Types, std::move(presenter));
}

QWidget* TypesView::makeTiles() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("kindTiles"));
    m_tileRow = new QHBoxLayout(row);
    m_tileRow->setContentsMargins(Theme::Space::page, Theme::Space::tight, Theme::Space::page,
                                  Theme::Space::tight);
    m_tileRow->setSpacing(tileSpacing);
    // Each kind gets one tile, stored at its enum index in `m_tiles`; the click handler captures
    // the kind by value.
    for (const FileKind kind : allFileKinds) {
        auto* tile = new KindTile(kind);
        tile->setObjectName(QStringLiteral("kindTile%1").arg(static_cast<int>(kind)));
        connect(tile, &QAbstractButton::clicked, this, [this, kind] { setKind(kind); });
        m_tiles[static_cast<std::size_t>(kind)] = tile;
    }
    // The row scrolls sideways where the page is too narrow for every tile, and then shows
    // its scroll bar, under the tiles, so the tiles out of sight are known to be there.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("kindTileScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(row);
    // The tiles are placed before `fitHeight` runs, so the row's size hint includes them.
    orderTiles();
    // The area's height is the row's height, plus the scroll bar's height only when the bar has a
    // range; for example, an 80 px row with a 12 px bar gives 92 px when tiles overflow and 80 px
    // otherwise.
    const auto fitHeight = [scroll, row] {
        const QScrollBar* bar = scroll->horizontalScrollBar();
        scroll->setFixedHeight(row->sizeHint().height() +
                               (bar->maximum() > 0 ? bar->sizeHint().height() : 0));
    };
    // Recomputed whenever the scroll range changes, for example when the page is resized, so the
    // bar appears and disappears with the overflow.
    connect(scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, scroll, fitHeight);
    fitHeight();
    return scroll;
}

std::vector<KindTile*> TypesView::tiles() const {
    std::vector<KindTile*> shown;
    for (int i = 0; i < m_tileRow->count(); ++i) {
        // The trailing stretch has no widget and yields null here, so only the tiles are returned,
        // in layout order.
        if (auto* tile = qobject_cast<KindTile*>(m_tileRow->itemAt(i)->widget())) {
            shown.push_back(tile);
        }
    }
    return shown;
}

void TypesView::setKind(FileKind kind) {
    // Picking the kind already shown does nothing, so no refresh runs.
    if (kind != m_kind) {
        m_kind = kind;
        refresh();
    }
}

// Largest total first; kinds with equal totals keep their declared order.
void TypesView::orderTiles() {
    std::array<FileKind, allFileKinds.size()> order = allFileKinds;
    // With `>` and a stable sort, totals of 5, 0, 0 for video, audio and images give video first,
    // then audio and images in their declared order.
    std::stable_sort(order.begin(), order.end(), [this](FileKind a, FileKind b) {
        return figure(m_scan->kindTotals, a) > figure(m_scan->kindTotals, b);
    });
    while (m_tileRow->count() > 0) {
        // Deleting the taken layout item frees only its wrapper and the old stretch; the tile
        // widgets stay children of the row and are added again below.
        delete m_tileRow->takeAt(0);
    }
    for (const FileKind kind : order) {
        KindTile* tile = m_tiles[static_cast<std::size_t>(kind)];
        tile->setFigures(figure(m_scan->kindTotals, kind), figure(m_scan->kindCounts, kind));
        tile->setSelected(kind == m_kind);
        m_tileRow->addWidget(tile);
    }
    // The stretch keeps the tiles packed to the left when the row is wider than they need.
    m_tileRow->addStretch(1);
}

// The scan counts every file of a kind, the small ones too; the live nodes of the kind are
// the ones with rows. A deletion takes its nodes off the counts as well, so the difference
// stays the number of small files.
std::optional<std::int64_t> TypesView::smallFiles() const {
    // A non-default filter drops files for its own reasons, so the difference would no longer
    // count small files.
    if (m_filter != FileFilter{}) {
        return std::nullopt;
    }
    // For example, a kind with 1,200 counted files and 900 listed gives 300.
    const std::int64_t small =
        figure(m_scan->kindCounts, m_kind) - static_cast<std::int64_t>(m_listing.nodes.size());
    // A difference of zero or less gives none, which hides the note.
    return small > 0 ? std::optional(small) : std::nullopt;
}

void TypesView::refresh() {
    orderTiles();
    // The listing comes from this kind's precomputed list, filtered against the clock's current
    // time and the data volume.
    m_listing =
        FileListing::of(m_kindFiles[static_cast<std::size_t>(m_kind)], m_filter,
                        m_state.services().clock.now(), m_state.services().locations.dataVolume);
    m_filterBar->setResult(static_cast<std::int64_t>(m_listing.nodes.size()), m_listing.size);
    const std::optional<std::int64_t> small = smallFiles();
    m_note->setVisible(small.has_value());
    if (small) {
        // `%Ln` takes the plural form of the count from `pluralCount`.
        m_note->setText(tr("Only files over 512 KB are listed. The remaining %Ln smaller files "
                           "still count toward the totals.",
                           nullptr, pluralCount(*small)));
    }
    // The scan pointer goes with the nodes, so the table keeps the tree alive.
    m_table->setNodes(m_scan, m_listing.nodes);
}

void TypesView::exportListed() {
    // The export's name is a fixed prefix followed by the kind's title.
    FilesCSV::exportNodes(m_state, m_listing.nodes, tr("Dorvale-") + kindTitle(m_kind));
}

} // namespace dorvale
