#pragma once

#include "analysis/nodes/NodeRowsModel.hpp"
#include "model/FileNode.hpp"
#include "model/ScanResult.hpp"
#include "widgets/CellDelegate.hpp"
#include "widgets/KeySelection.hpp"
#include "widgets/ListTable.hpp"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace dorvale {

class AppState;
class PreviewBinding;
class SelectionBar;

/// The table of file nodes of the explorer and the file lists: the node cells in their
/// columns, its own selection by node shown in its selection bar (which deletes the selection
/// through the confirmation sheet), the primary action on a double click and on Return, the
/// preview of the first selected row on Space, and the node menu. The screen places the
/// selection bar, which it then owns, and says which scan the rows belong to.
class NodeTable : public ListTable {
    Q_OBJECT

public:
    using Selection = KeySelection<const FileNode*, const FileNode*>;
    /// What a double click or Return does with the selected nodes, in row order.
    using Activate = std::function<void(const std::vector<const FileNode*>& nodes)>;

    /// Where the model keeps each kind of cell.
    struct Columns {
        int name = 0;
        int size = 1;
        /// The column of a dot before its label (a category or a kind).
        int dotLabel = -1;
        /// The columns of plain figures (shares, counts, dates).
        std::vector<int> figures;
        /// The column of short dates, widened for the longest one.
        int date = -1;
        int risk = -1;
        /// Whether a name shows its folder on a second line.
        NameDelegate::Lines lines = NameDelegate::Lines::One;
    };

    NodeTable(AppState& state, NodeRowsModel& model, std::span<const ListTable::Width> nominal,
              const Columns& columns, int rowHeight, PreviewBinding& preview, Activate activate,
              QWidget* parent = nullptr);

    void setScan(std::shared_ptr<const ScanResult> scan) { m_scan = std::move(scan); }
    [[nodiscard]] Selection& selection() const { return *m_selection; }
    [[nodiscard]] SelectionBar& selectionBar() const { return *m_selectionBar; }
    /// The selected rows, in row order.
    [[nodiscard]] std::vector<const FileNode*> selectedNodes() const;
    /// Shows the count and size of the selected rows in the selection bar.
    void updateSelectionBar();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setDelegates(const Columns& columns);

    AppState& m_state;
    NodeRowsModel& m_model;
    PreviewBinding& m_preview;
    Activate m_activate;
    std::shared_ptr<const ScanResult> m_scan;
    // Owned by the table's selection model.
    Selection* m_selection;
    SelectionBar* m_selectionBar;
};

} // namespace dorvale
