/*
 * Connects a ListTable to a NodeRowsModel for the node lists. Column widths come from
 * nodeColumnWidths, and a delegate is set for each kind of cell. A selection kept by node drives
 * the selection bar, deletion, the context menu and the keyboard handling. The screen supplies the
 * scan through setScan, and the context menu carries it.
 */
#include "analysis/nodes/NodeTable.hpp"

#include "analysis/nodes/NodeCells.hpp"
#include "analysis/nodes/NodeContextMenu.hpp"
#include "analysis/nodes/NodeSelection.hpp"
#include "common/NodePlan.hpp"
#include "widgets/CellDelegate.hpp"
#include "widgets/RowMenu.hpp"
#include "widgets/SelectionBar.hpp"

#include <QApplication>
#include <QKeyEvent>

namespace dorvale {

NodeTable::NodeTable(AppState& state, NodeRowsModel& model,
                     std::span<const ListTable::Width> nominal, const Columns& columns,
                     int rowHeight, PreviewBinding& preview, Activate activate, QWidget* parent)
    : ListTable(model, nodeColumnWidths(QApplication::font(), nominal, columns.date, columns.risk),
                columns.name, rowHeight, parent)
    , m_state(state)
    , m_model(model)
    , m_preview(preview)
    , m_activate(std::move(activate))
    , m_selection(new Selection(model, *selectionModel()))
    , m_selectionBar(new SelectionBar(tr("Delete…"))) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDelegates(columns);
    m_selectionBar->setObjectName(QStringLiteral("selectionBar"));
    connect(m_selectionBar, &SelectionBar::clearRequested, this, [this] { m_selection->clear(); });
    // The bar's action sends the current live selection to the deletion request.
    connect(m_selectionBar, &SelectionBar::actionRequested, this,
            [this] { requestNodeDeletion(m_state, selectedNodes()); });
    m_selectionBar->takeDeleteKeyOf(*this);
    connect(m_selection, &RowSelection::changed, this, &NodeTable::updateSelectionBar);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { m_activate({m_model.keyAt(index.row())}); });
    attachRowMenu(*this, [this](QMenu& menu, int row) {
        // The menu is built afresh on each request from the scan last passed to setScan. The
        // selection's menu keys for the clicked row decide which nodes it acts on.
        NodeContextMenu(m_state, m_scan, m_selection->menuKeys(row), &m_preview).populate(menu);
    });
}

void NodeTable::setDelegates(const Columns& columns) {
    // Each delegate is parented to the table, which owns it from then on.
    setItemDelegateForColumn(columns.name, new NameDelegate(this, nodeIconSide, columns.lines));
    setItemDelegateForColumn(columns.size, new SizeBarDelegate(this));
    setItemDelegateForColumn(columns.dotLabel, new DotLabelDelegate(this));
    for (const int column : columns.figures) {
        setItemDelegateForColumn(column, new FigureDelegate(this));
    }
    setItemDelegateForColumn(columns.risk, new RiskDelegate(false, this));
}

std::vector<const FileNode*> NodeTable::selectedNodes() const {
    return m_selection->liveKeys();
}

void NodeTable::updateSelectionBar() {
    showSelection(*m_selectionBar, selectedNodes());
}

void NodeTable::keyPressEvent(QKeyEvent* event) {
    // Keys the helper takes are accepted. All other keys, including Return with nothing selected,
    // go to the list's own handling.
    if (handleSelectionKey(event->key(), selectedNodes(), m_preview, m_activate)) {
        event->accept();
        return;
    }
    ListTable::keyPressEvent(event);
}

} // namespace dorvale
