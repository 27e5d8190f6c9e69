/*
 * Wraps a FilesModel and a NodeTable in one widget, with the table above its selection bar. It
 * takes the screen's node lists through setNodes. A new scan resets the model's name ranks and
 * starts ranking again in the background. When the rows change, selected nodes that are no longer
 * listed are dropped from the selection. Double-click and Return lead to reveal, which shows the
 * first selected row in the file manager.
 */
#include "analysis/files/FilesTable.hpp"

#include "analysis/files/FilesModel.hpp"
#include "analysis/nodes/NodeTable.hpp"
#include "app/AppState.hpp"
#include "widgets/CellDelegate.hpp"
#include "widgets/NameRanks.hpp"
#include "widgets/SelectionBar.hpp"

#include <QVBoxLayout>

#include <array>
#include <unordered_set>

namespace dorvale {

namespace {

// There is one entry for each FilesModel column, in the enum's order, as the comments on each line
// mark.
constexpr std::array<ListTable::Width, 7> nominalWidths = {{
    {220, 360}, // Name
    {140, 180}, // Size
    {60, 80},   // Kind
    {80, 130},  // Category
    {80, 100},  // Modified
    {80, 110},  // Last opened
    {80, 90},   // Risk
}};

} // namespace

// m_table is built from m_model and m_preview. Both are declared before it, so they already exist
// when it is built, and declaring them in a different order would hand NodeTable an unbuilt model
// or binding.
FilesTable::FilesTable(AppState& state, const PreviewPresenter& presenter, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new FilesModel(state.services().safety, state.services().locations,
                             state.services().clock, this))
    , m_table(new NodeTable(
          state, *m_model, nominalWidths,
          {.name = FilesModel::Name,
           .size = FilesModel::Size,
           .dotLabel = FilesModel::Kind,
           .figures = {FilesModel::Category, FilesModel::Modified, FilesModel::LastOpened},
           .date = FilesModel::Modified,
           .risk = FilesModel::Risk,
           .lines = NameDelegate::Lines::Two},
          NameDelegate::rowHeight(font()), m_preview,
          [this](const std::vector<const FileNode*>& nodes) { reveal(nodes); })) {
    setObjectName(QStringLiteral("filesTable"));
    m_table->setObjectName(QStringLiteral("filesTableView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table, 1);
    layout->addWidget(&m_table->selectionBar());
    // A presenter that holds no function leaves the preview binding unconnected.
    if (presenter) {
        presenter(m_preview, *this);
    }
}

ListTable& FilesTable::table() const {
    return *m_table;
}

void FilesTable::setNodes(std::shared_ptr<const ScanResult> scan,
                          std::vector<const FileNode*> nodes) {
    // Name ranks belong to one scan. The old ranks are cleared before the background ranking
    // starts, so the model never orders a new scan by the old scan's names, and the callback sets
    // the new ranks when they are ready.
    if (scan != m_scan) {
        m_scan = scan;
        m_table->setScan(m_scan);
        m_model->setNameRanks(nullptr);
        NameRanks::rankInBackground(this, m_scan, [this](std::shared_ptr<const NameRanks> ranks) {
            m_model->setNameRanks(std::move(ranks));
        });
    }
    if (m_model->setNodes(std::move(scan), std::move(nodes))) {
        // When the model keeps its rows unchanged, the selection cannot hold unlisted nodes, so it
        // is left alone.
        pruneSelection();
    }
}

// Nodes that left the list leave the selection, so they cannot come back selected.
void FilesTable::pruneSelection() {
    NodeTable::Selection& selection = m_table->selection();
    const std::unordered_set<const FileNode*>& held = selection.keys();
    std::unordered_set<const FileNode*> kept;
    for (const FileNode* node : held) {
        if (m_model->rowOf(node) >= 0) {
            kept.insert(node);
        }
    }
    // If a node was dropped, setKeys replaces the keys. Otherwise the keys stay, but the rows
    // changed, so the selection is mirrored onto them and the bar is refreshed.
    if (kept.size() != held.size()) {
        selection.setKeys(std::move(kept));
    } else {
        selection.mirror();
        m_table->updateSelectionBar();
    }
}

std::vector<const FileNode*> FilesTable::selectedNodes() const {
    return m_table->selectedNodes();
}

void FilesTable::reveal(const std::vector<const FileNode*>& nodes) {
    const std::vector<const FileNode*> rows = m_model->rowsOf(nodes);
    // Only the first node in row order is revealed, and a list with no listed node reveals
    // nothing.
    if (!rows.empty()) {
        m_state.services().workspace.reveal({rows.front()->path()});
    }
}

} // namespace dorvale
