/*
 * Builds the explorer page as a header (breadcrumbs, mode buttons, title, size, file count and
 * composition bar), a stack with the list page at index 0 and the map page (sunburst and side
 * panel) at index 1, and the table's selection bar under both. The folder shown is never stored
 * here: it is read from the state's explorer stack, and `changeFolder` and `goBack` only ask the
 * state to change it. The state's `explorerStackChanged` signal then runs `showFolder`, which
 * pushes the new folder into the model, the sunburst, the side panel and the header.
 * `revisionChanged`, sent after deletions, runs `refresh`, which keeps the folder and re-reads
 * what is left of it.
 */
#include "analysis/explorer/ExplorerView.hpp"

#include "analysis/explorer/Breadcrumbs.hpp"
#include "analysis/explorer/ExplorerModel.hpp"
#include "analysis/explorer/MapSidePanel.hpp"
#include "analysis/explorer/SunburstView.hpp"
#include "analysis/nodes/NodeTable.hpp"
#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "app/SettingsKeys.hpp"
#include "common/NodePlan.hpp"
#include "common/ScanPage.hpp"
#include "style/Theme.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/NameRanks.hpp"
#include "widgets/PageMargins.hpp"
#include "widgets/SegmentedBar.hpp"
#include "widgets/SelectionBar.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace dorvale {

namespace {

// Rings the sunburst lays out below its centre.
constexpr int mapDepth = 5;
constexpr int barHeight = 14;
// The composition bar keeps only this many of the largest children.
constexpr std::size_t barSegments = 12;
constexpr int rowHeight = 28;
constexpr int mapMargin = Theme::Space::medium;
constexpr int captionMargin = Theme::Space::snug;

// Least and preferred widths of the list's columns.
constexpr std::array<ListTable::Width, 7> nominalWidths = {{
    {220, 340}, // Name
    {130, 200}, // Size
    {50, 50},   // %
    {50, 80},   // Files
    {80, 140},  // Category
    {80, 100},  // Modified
    {80, 90},   // Risk
}};

// Each label gets an object name, so it can be found by that name.
ElidedLabel* label(TextStyle style, Tone tone, const char* name) {
    auto* label = new ElidedLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextStyle(style);
    label->setTone(tone);
    return label;
}

// Only live children count, largest first, cut to `barSegments`. For example, 15 live children
// leave the 12 largest, and the 3 smallest get no segment. Each segment's two texts are the
// child's name, and its colour comes from the child's bucket.
std::vector<Segment> composition(const FileNode& folder) {
    std::vector<const FileNode*> children;
    for (const FileNode* child : folder.children()) {
        if (!child->deleted()) {
            children.push_back(child);
        }
    }
    sortBySizeDescending(children);
    if (children.size() > barSegments) {
        children.resize(barSegments);
    }
    std::vector<Segment> segments;
    for (const FileNode* child : children) {
        const QString name = pathText(child->name());
        segments.push_back({name, name, child->size(), Theme::bucketColor(child->bucket())});
    }
    return segments;
}

// Falls back to the list when the setting is missing or holds a value `explorerModeFromRaw` does
// not recognise.
ExplorerMode storedMode(AppState& state) {
    const auto raw = state.settingsStore().textValue(SettingsKeys::explorerMode);
    return raw ? explorerModeFromRaw(*raw).value_or(ExplorerMode::List) : ExplorerMode::List;
}

} // namespace

ExplorerView::ExplorerView(AppState& state, std::shared_ptr<const ScanResult> scan,
                           const PreviewPresenter& presenter, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_scan(std::move(scan))
    , m_mode(storedMode(state))
    , m_model(new ExplorerModel(state.services().safety, this)) {
    // Order matters below: the model gets its folder before `makeList` builds the table on it,
    // `makeList` must run before the selection bar is added, and all three pages must exist before
    // `setMode` and `showFolder` touch their widgets.
    setObjectName(QStringLiteral("explorerView"));
    m_model->setFolder(m_scan, currentFolder());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::medium + 2);
    layout->addWidget(makeHeader());
    m_content = new QStackedWidget;
    m_content->addWidget(makeList());
    m_content->addWidget(makeMap());
    layout->addWidget(m_content, 1);
    layout->addWidget(&m_table->selectionBar());
    connect(&m_state, &AppState::explorerStackChanged, this, &ExplorerView::showFolder);
    connect(&m_state, &AppState::revisionChanged, this, &ExplorerView::refresh);
    // Only a presenter that holds a callable is asked to present the preview binding.
    if (presenter) {
        presenter(m_preview, *this);
    }
    // Name ranks are computed off the UI thread and handed to the model when ready; until then the
    // model works without them.
    NameRanks::rankInBackground(this, m_scan, [this](std::shared_ptr<const NameRanks> ranks) {
        m_model->setNameRanks(std::move(ranks));
    });
    // Applies the stored mode, so its button is checked and its page shown from the start.
    setMode(m_mode);
    showFolder();
}

QWidget* ExplorerView::makePage(AppState& state, PreviewPresenter presenter) {
    return ScanPage::of<ExplorerView>(state, AppSection::Explorer, std::move(presenter));
}

QWidget* ExplorerView::makeHeader() {
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(pageMargins(PageEdges::SidesAndTop));
    layout->setSpacing(Theme::Space::medium);
    auto* first = new QHBoxLayout;
    m_breadcrumbs = new Breadcrumbs(m_state);
    first->addWidget(m_breadcrumbs, 1);
    m_modes = new QButtonGroup(this);
    auto* picker = new QHBoxLayout;
    picker->setSpacing(0);
    for (const ExplorerMode mode : allExplorerModes) {
        auto* button = new IconButton(symbolName(mode), title(mode));
        button->setObjectName(QString::fromLatin1(rawValue(mode).data()) +
                              QStringLiteral("ModeButton"));
        button->setCheckable(true);
        // The button's id is the mode's value, so `idClicked` can cast it back, and `setMode`
        // finds the button by the same id.
        m_modes->addButton(button, static_cast<int>(mode));
        picker->addWidget(button);
    }
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) {
        const auto mode = static_cast<ExplorerMode>(id);
        // The choice is saved before it is applied, so the next `storedMode` reads it.
        m_state.settingsStore().setText(SettingsKeys::explorerMode, std::string(rawValue(mode)));
        setMode(mode);
    });
    first->addLayout(picker);
    layout->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(Theme::Space::medium);
    m_title = label(TextStyle::PageTitle, Tone::Primary, "folderTitle");
    m_size = label(TextStyle::Title3, Tone::Secondary, "folderSize");
    m_size->setTextStyle(TextStyle::Title3, Digits::Tabular);
    m_size->setElideMode(Qt::ElideNone);
    m_files = label(TextStyle::Body, Tone::Secondary, "folderFiles");
    m_files->setElideMode(Qt::ElideNone);
    second->addWidget(m_title, 0, Qt::AlignBaseline);
    second->addWidget(m_size, 0, Qt::AlignBaseline);
    second->addStretch(1);
    second->addWidget(m_files, 0, Qt::AlignBaseline);
    layout->addLayout(second);
    // Starts with no segments; `updateHeader` fills it for each folder.
    m_bar = new SegmentedBar({}, 0, barHeight);
    m_bar->setObjectName(QStringLiteral("compositionBar"));
    layout->addWidget(m_bar);
    return header;
}

QWidget* ExplorerView::makeList() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(pageMargins());
    layout->setSpacing(0);
    // Tells the table which column plays which role. Its primary action (double-click or Return)
    // goes to `openOrReveal`.
    m_table = new NodeTable(
        m_state, *m_model, nominalWidths,
        {.name = ExplorerModel::Name,
         .size = ExplorerModel::Size,
         .dotLabel = ExplorerModel::Category,
         .figures = {ExplorerModel::Share, ExplorerModel::Files, ExplorerModel::Modified},
         .date = ExplorerModel::Modified,
         .risk = ExplorerModel::Risk,
         .lines = NameDelegate::Lines::One},
        rowHeight, m_preview,
        [this](const std::vector<const FileNode*>& nodes) { openOrReveal(nodes); });
    m_table->setObjectName(QStringLiteral("explorerTable"));
    m_table->setAccessibleName(tr("Folder contents"));
    m_table->setScan(m_scan);
    layout->addWidget(m_table, 1);
    // Shown under the table only when the folder has small files; see `updateHeader`.
    m_smallFiles = label(TextStyle::Caption, Tone::Secondary, "smallFilesCaption");
    m_smallFiles->setContentsMargins(0, captionMargin, 0, captionMargin);
    layout->addWidget(m_smallFiles);
    return page;
}

QWidget* ExplorerView::makeMap() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(mapMargin, 0, Theme::Space::page, 0);
    layout->setSpacing(mapMargin);
    // Both start at the current folder; later folders reach them through `showFolder`.
    m_sunburst = new SunburstView(m_scan, currentFolder(), mapDepth,
                                  m_state.services().locations.dataVolume);
    m_sidePanel = new MapSidePanel(m_state, m_scan, currentFolder());
    layout->addWidget(m_sunburst, 1);
    layout->addWidget(m_sidePanel, 0, Qt::AlignTop);
    connect(m_sunburst, &SunburstView::openRequested, this, &ExplorerView::changeFolder);
    connect(m_sunburst, &SunburstView::upRequested, this, &ExplorerView::goBack);
    // Remembers the hovered node and forwards it, so the panel can switch between its details and
    // the largest items.
    connect(m_sunburst, &SunburstView::hoveredChanged, this, [this](const FileNode* node) {
        m_mapFocus = node;
        m_sidePanel->setFocusNode(node);
    });
    return page;
}

const FileNode* ExplorerView::currentFolder() const {
    const std::vector<const FileNode*>& stack = m_state.explorerStack();
    // An empty stack means the scan's root.
    return stack.empty() ? m_scan->root : stack.back();
}

void ExplorerView::setMode(ExplorerMode mode) {
    m_mode = mode;
    m_modes->button(static_cast<int>(mode))->setChecked(true);
    // Index 1 is the map page, because `makeMap` added it second; any other mode shows the list.
    m_content->setCurrentIndex(mode == ExplorerMode::Map ? 1 : 0);
    m_bar->setVisible(mode == ExplorerMode::List);
}

std::vector<const FileNode*> ExplorerView::selectedNodes() const {
    return m_table->selectedNodes();
}

void ExplorerView::changeFolder(const FileNode* folder) {
    // Selection and map focus belong to the old folder and are cleared first. The state then
    // signals the change, and `showFolder` does the rest.
    m_table->selection().clear();
    m_mapFocus = nullptr;
    m_state.openInExplorer(folder);
}

void ExplorerView::goBack() {
    // Whether a folder above exists is decided by the state; nothing changes here until it
    // signals.
    m_state.explorerUp();
}

void ExplorerView::deleteSelection(const std::vector<const FileNode*>& nodes) {
    requestNodeDeletion(m_state, nodes);
}

void ExplorerView::openOrReveal(const std::vector<const FileNode*>& nodes) {
    // Only the first node that `rowsOf` returns is acted on; an empty result does nothing. A
    // package is a directory, but it is revealed rather than opened.
    const std::vector<const FileNode*> rows = m_model->rowsOf(nodes);
    if (rows.empty()) {
        return;
    }
    const FileNode* first = rows.front();
    if (first->isDirectory() && !first->isPackage()) {
        changeFolder(first);
    } else {
        m_state.services().workspace.reveal({first->path()});
    }
}

void ExplorerView::showFolder() {
    // Resets the map focus because the hovered arc belonged to the previous folder; `setCurrent`
    // clears the panel's own focus as well.
    const FileNode* folder = currentFolder();
    m_model->setFolder(m_scan, folder);
    m_sunburst->setRoot(folder);
    m_sidePanel->setCurrent(folder);
    m_mapFocus = nullptr;
    updateHeader();
    m_table->updateSelectionBar();
}

// Nodes were deleted: the rows, the figures, the bar and the map show what is left.
void ExplorerView::refresh() {
    // The folder stays the same. The sunburst relays its arcs without the deleted nodes, and the
    // side panel rebuilds its list.
    m_model->refresh();
    m_sunburst->relayout();
    m_sidePanel->setCurrent(currentFolder());
    m_mapFocus = nullptr;
    updateHeader();
    m_table->updateSelectionBar();
}

void ExplorerView::updateHeader() {
    const FileNode& folder = *currentFolder();
    const std::optional<ScanTarget>& target = m_state.scannedTarget();
    // Only the top of the tree (a node with no parent) takes the scanned target's title, and only
    // when there is a target. Every other folder shows its own name.
    m_title->setText(folder.parent() == nullptr && target ? target->title()
                                                          : pathText(folder.name()));
    m_size->setText(byteText(folder.size()));
    m_files->setText(tr("%Ln files", nullptr, pluralCount(folder.fileCount())));
    m_bar->setSegments(composition(folder), folder.size());
    // Hidden when the folder has no small files; the text is still set, so it is current if the
    // caption shows later.
    m_smallFiles->setVisible(folder.smallFilesCount() >= 1);
    m_smallFiles->setText(tr("Also: %Ln small files directly in this folder · %1", nullptr,
                             pluralCount(folder.smallFilesCount()))
                              .arg(byteText(folder.smallFilesSize())));
}

} // namespace dorvale
