/*
 * Shows the rows of a subclass's data in a sort order, as a flat table whose columns come from the
 * `Column` list given at construction. `m_order` lists the source behind each shown row, and
 * `m_rowOfSource`, its inverse, is rebuilt lazily once cleared. `sort` rebuilds the order from the
 * subclass's `sortKeys` and moves the persistent indexes so they stay on the same sources;
 * `bindHeader` connects a header view so its clicks sort, and puts back its indicator when a
 * column cannot sort.
 */
#include "widgets/SortedRowsModel.hpp"

#include "widgets/KeyOrder.hpp"

#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>
#include <numeric>
#include <utility>

namespace dorvale {

SortedRowsModel::SortedRowsModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns)) {}

int SortedRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has child rows.
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int SortedRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant SortedRowsModel::data(const QModelIndex& index, int role) const {
    // An index from another model, or one out of range, shows nothing.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        // The column's alignment answers for every cell of that column, before the subclass is
        // asked.
        return QVariant::fromValue(m_columns[static_cast<std::size_t>(index.column())].alignment);
    }
    return cellData(sourceAt(index.row()), index.column(), role);
}

QVariant SortedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only column headers have titles; row headers and columns out of range give nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const Column& column = m_columns[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    default:
        return {};
    }
}

bool SortedRowsModel::isSortable(int column) const {
    return column >= 0 && column < columnCount() &&
           m_columns[static_cast<std::size_t>(column)].sortable;
}

int SortedRowsModel::rowOfSource(std::size_t source) const {
    // The cache is stale only when its size differs from the order's, so every change of `m_order`
    // must clear it, as `sort` and `reorderAfterReset` do. With an order of [2, 0, 1] it becomes
    // [1, 2, 0]; a source past the end gives -1.
    if (m_rowOfSource.size() != m_order.size()) {
        m_rowOfSource.assign(m_order.size(), -1);
        for (std::size_t row = 0; row < m_order.size(); ++row) {
            m_rowOfSource[m_order[row]] = static_cast<std::int32_t>(row);
        }
    }
    return source < m_rowOfSource.size() ? m_rowOfSource[source] : -1;
}

void SortedRowsModel::sort(int column, Qt::SortOrder order) {
    // A click on a column that cannot sort leaves the order, and the signals, as they were.
    if (!isSortable(column)) {
        return;
    }
    emit aboutToSort();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The source behind each persistent index, such as the selection and the current row, is
    // recorded before the order changes, so each can be put back on the same source in its new
    // row.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> sources;
    sources.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) {
        sources.push_back(sourceAt(index.row()));
    }
    m_order = orderBy(column, order);
    // Cleared so the next `rowOfSource` call rebuilds the inverse from the new order.
    m_rowOfSource.clear();
    m_sortColumn = column;
    m_sortOrder = order;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        after.push_back(
            index(rowOfSource(sources[static_cast<std::size_t>(i)]), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit sorted();
}

void SortedRowsModel::reorderAfterReset() {
    // The current sort is applied again to the new data; no layout signals are emitted here.
    m_order = orderBy(m_sortColumn, m_sortOrder);
    m_rowOfSource.clear();
}

std::vector<std::uint32_t> SortedRowsModel::orderBy(int column, Qt::SortOrder order) const {
    // An unsortable column, including -1 before any sort, keeps the sources in their own order: 0,
    // 1, 2 and on.
    if (!isSortable(column)) {
        std::vector<std::uint32_t> sources(sourceCount());
        std::iota(sources.begin(), sources.end(), 0U);
        return sources;
    }
    std::vector<std::int64_t> keys = sortKeys(column);
    // The subclass must give one key for each source.
    Q_ASSERT(keys.size() == sourceCount());
    return keyOrder(std::move(keys), order);
}

void SortedRowsModel::bindHeader(QHeaderView& header) {
    // A list in a fixed order has no header to click.
    const bool sortable =
        std::any_of(m_columns.begin(), m_columns.end(), [](const Column& c) { return c.sortable; });
    header.setSortIndicatorShown(sortable);
    header.setSectionsClickable(sortable);
    // With no sort yet the header shows no indicator.
    if (m_sortColumn >= 0) {
        header.setSortIndicator(m_sortColumn, m_sortOrder);
    } else {
        header.setSortIndicator(-1, Qt::AscendingOrder);
    }
    connect(&header, &QHeaderView::sortIndicatorChanged, this,
            [this, &header](int column, Qt::SortOrder order) {
                if (isSortable(column)) {
                    sort(column, order);
                    return;
                }
                // The indicator is put back to the current sort with the header's signals blocked,
                // so putting it back does not call this lambda again.
                const QSignalBlocker blocker(header);
                header.setSortIndicator(m_sortColumn, m_sortOrder);
            });
}

} // namespace dorvale
