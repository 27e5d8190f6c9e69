/*
 * Table model of the live children of one folder, sorted by size, largest first, by default.
 * setFolder and refresh fill the rows from the folder's children without the deleted ones, and the
 * base model keeps the rows, their order and the source indexes. columnKeys gives one integer sort
 * key per row for a column, and cellData formats the cells, with shares and size bars relative to
 * the folder's own size.
 */
#include "analysis/explorer/ExplorerModel.hpp"

#include "analysis/nodes/NodeCells.hpp"
#include "app/PathText.hpp"
#include "app/Utf8Text.hpp"
#include "platform/Formatters.hpp"
#include "style/Theme.hpp"
#include "widgets/RiskBadge.hpp"

#include <QLocale>

#include <algorithm>

namespace dorvale {

namespace {

// Share and Files are right-aligned; the Risk column is the only one given false.
std::vector<SortedRowsModel::Column> columns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {ExplorerModel::tr("Name")},           {ExplorerModel::tr("Size")},
        {ExplorerModel::tr("%"), true, right}, {ExplorerModel::tr("Files"), true, right},
        {ExplorerModel::tr("Category")},       {ExplorerModel::tr("Modified")},
        {ExplorerModel::tr("Risk"), false},
    };
}

// No folder gives no rows.
std::vector<const FileNode*> liveChildren(const FileNode* folder) {
    std::vector<const FileNode*> rows;
    if (folder != nullptr) {
        for (const FileNode* child : folder->children()) {
            if (!child->deleted()) {
                rows.push_back(child);
            }
        }
    }
    return rows;
}

} // namespace

ExplorerModel::ExplorerModel(const SafetyPolicy& safety, QObject* parent)
    : NodeRowsModel(columns(), safety, SortKey{Size, Qt::DescendingOrder}, Risk, parent) {}

void ExplorerModel::setFolder(std::shared_ptr<const ScanResult> scan, const FileNode* folder) {
    m_folder = folder;
    setNodes(std::move(scan), liveChildren(folder));
}

// Reads the same folder's children again under the current scan, so nodes deleted since then drop
// out.
void ExplorerModel::refresh() {
    setNodes(scan(), liveChildren(m_folder));
}

std::vector<std::int64_t> ExplorerModel::columnKeys(int column) const {
    const std::vector<const FileNode*>& nodes = rows();
    // One key per row, zero to start with; columns without a case, such as Risk, keep these zeros.
    std::vector<std::int64_t> keys(nodes.size());
    const auto fill = [&](auto key) {
        std::transform(nodes.begin(), nodes.end(), keys.begin(), key);
    };
    switch (column) {
    case Name:
        return nameKeys();
    case Size:
    // The share is a row's size over the folder's, so sorting by it is sorting by size.
    case Share:
        fill([](const FileNode* node) { return node->size(); });
        break;
    case Files:
        fill([](const FileNode* node) { return node->fileCount(); });
        break;
    case Category:
        fill([](const FileNode* node) { return bucketRank(node->bucket()); });
        break;
    case Modified:
        fill([](const FileNode* node) {
            // Scaled to milliseconds so fractions survive the cast: 12.3456 becomes 12345.
            return static_cast<std::int64_t>(node->modified() * 1000);
        });
        break;
    default:
        break;
    }
    return keys;
}

QVariant ExplorerModel::cellData(std::size_t source, int column, int role) const {
    const FileNode& node = *this->source(source);
    switch (column) {
    case Name:
        return nameData(node, source, role);
    case Size:
        // m_folder is not null here: a null folder gives no rows, so no cell is asked for.
        return sizeData(node, role, m_folder->size());
    case Risk:
        return riskData(source, role);
    default:
        break;
    }
    // Apart from display text, only the Category column has a role, its dot colour.
    if (role != Qt::DisplayRole) {
        if (column == Category && role == DotColorRole) {
            return Theme::bucketColor(node.bucket());
        }
        return {};
    }
    switch (column) {
    case Share:
        return QString::fromStdString(percentText(node.size(), m_folder->size()));
    case Files:
        // Only folders show a file count, in the locale's digit grouping; files show a dash.
        return node.isDirectory() ? QLocale().toString(qint64{node.fileCount()})
                                  : QStringLiteral("—");
    case Category:
        return utf8Text(node.bucketTitle());
    case Modified:
        return QString::fromStdString(shortDateText(node.modified()));
    default:
        return {};
    }
}

QVariant ExplorerModel::nameData(const FileNode& node, std::size_t source, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return pathText(node.name());
    case Qt::DecorationRole:
        return iconAt(source);
    case MarkSymbolRole:
        // An unreadable node gets a lock mark in the caution colour and a tooltip asking for Full
        // Disk Access; readable ones get none of these.
        return node.unreadable() ? QVariant(QStringLiteral("lock.fill")) : QVariant();
    case MarkColorRole:
        return node.unreadable() ? QVariant(Theme::caution()) : QVariant();
    case Qt::ToolTipRole:
        return node.unreadable() ? tr("No permission to read. Grant Full Disk Access.")
                                 : QVariant();
    default:
        return {};
    }
}

} // namespace dorvale
