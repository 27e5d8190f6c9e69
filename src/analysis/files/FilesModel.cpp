/*
 * Presents a list of file nodes as table rows with Name, Size, Kind, Category, Modified, Last
 * opened and Risk columns, built on NodeRowsModel. setNodes takes the screen's nodes and records
 * the largest size before passing them on. columnKeys then gives one 64-bit sort key per row for
 * each column. cellData answers each cell and role: Name, Size and Risk go to helpers, Kind gives
 * a dot color, and the other columns give display text.
 */
#include "analysis/files/FilesModel.hpp"

#include "analysis/nodes/NodeCells.hpp"
#include "app/PathText.hpp"
#include "app/Utf8Text.hpp"
#include "platform/Formatters.hpp"
#include "platform/Paths.hpp"
#include "style/Theme.hpp"

#include <algorithm>
#include <array>

namespace dorvale {

namespace {

// The entries are listed in the order of the Column enum, because the enum values are the column
// numbers that columnKeys and cellData switch on; only Risk sets the entry's second field, to
// false.
std::vector<SortedRowsModel::Column> columns() {
    return {
        {FilesModel::tr("Name")},        {FilesModel::tr("Size")},
        {FilesModel::tr("Kind")},        {FilesModel::tr("Category")},
        {FilesModel::tr("Modified")},    {FilesModel::tr("Last opened")},
        {FilesModel::tr("Risk"), false},
    };
}

// The kind titles' places in the language's order, made once.
std::int64_t kindRank(FileKind kind) {
    // Built on the first call and kept for the program's life. titles[i] is the title of
    // allFileKinds[i], but the lookup below indexes by the kind's enum value, so each kind must
    // sit in allFileKinds at the index equal to its value.
    static const auto ranks = [] {
        std::array<std::string_view, allFileKinds.size()> titles{};
        for (std::size_t i = 0; i < titles.size(); ++i) {
            titles[i] = title(allFileKinds[i]);
        }
        return NameRanks::rank(titles);
    }();
    return ranks[static_cast<std::size_t>(kind)];
}

} // namespace

FilesModel::FilesModel(const SafetyPolicy& safety, const Locations& locations, const Clock& clock,
                       QObject* parent)
    : NodeRowsModel(columns(), safety, SortKey{Size, Qt::DescendingOrder}, Risk, parent)
    , m_locations(locations)
    , m_clock(clock) {}

bool FilesModel::setNodes(std::shared_ptr<const ScanResult> scan,
                          std::vector<const FileNode*> nodes) {
    // The vector comparison is element by element, so the same nodes in a new order still count as
    // a change and are set again.
    if (scan == this->scan() && nodes == rows()) {
        return false;
    }
    // The largest size is measured before `nodes` is moved away below.
    std::int64_t largest = 0;
    for (const FileNode* node : nodes) {
        largest = std::max(largest, node->size());
    }
    // Clamped to at least 1, so an empty list, or a list whose files are all 0 bytes, still leaves
    // a positive largest size for sizeData.
    m_largest = std::max<std::int64_t>(largest, 1);
    NodeRowsModel::setNodes(std::move(scan), std::move(nodes));
    return true;
}

QString FilesModel::kindText(std::string_view name, FileKind kind) {
    const std::string_view extension = nameExtension(name);
    // For example, a name with extension jpg shows as JPG; only a name with no extension falls
    // back to the kind's title.
    return extension.empty() ? utf8Text(title(kind)) : pathText(extension).toUpper();
}

std::vector<std::int64_t> FilesModel::columnKeys(int column) const {
    const std::vector<const FileNode*>& nodes = rows();
    // There is one key per row, in row order, all zero until a case below fills them; Risk reaches
    // the default case and keeps its zeros.
    std::vector<std::int64_t> keys(nodes.size());
    const auto fill = [&](auto key) {
        std::transform(nodes.begin(), nodes.end(), keys.begin(), key);
    };
    // Dates are whole seconds; milliseconds keep any fraction a scan might give them.
    const auto date = [](double seconds) {
        // For example, 12.5 seconds becomes the key 12500; the cast drops anything below a
        // millisecond.
        return static_cast<std::int64_t>(seconds * 1000);
    };
    switch (column) {
    case Name:
        return nameKeys();
    case Size:
        fill([](const FileNode* node) { return node->size(); });
        break;
    case Kind:
        fill([](const FileNode* node) { return kindRank(node->kind()); });
        break;
    case Category:
        fill([](const FileNode* node) { return bucketRank(node->bucket()); });
        break;
    case Modified:
        fill([&](const FileNode* node) { return date(node->modified()); });
        break;
    case LastOpened:
        fill([&](const FileNode* node) { return date(node->accessed()); });
        break;
    default:
        break;
    }
    return keys;
}

QVariant FilesModel::cellData(std::size_t source, int column, int role) const {
    const FileNode& node = *this->source(source);
    switch (column) {
    case Name:
        return nameData(node, source, role);
    case Size:
        return sizeData(node, role, m_largest);
    case Risk:
        return riskData(source, role);
    case Kind:
        // Kind gives its dot color here, and its text comes from textData below, like the other
        // plain columns.
        if (role == DotColorRole) {
            return Theme::kindColor(node.kind());
        }
        break;
    default:
        break;
    }
    // Any role other than the display role, in any column not handled above, gets an empty
    // QVariant.
    return role == Qt::DisplayRole ? textData(node, column) : QVariant();
}

QVariant FilesModel::nameData(const FileNode& node, std::size_t source, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return pathText(node.name());
    case Qt::DecorationRole:
        return iconAt(source);
    // The detail line shows the folder that holds the file, while the tooltip shows the whole
    // path.
    case DetailRole:
        return shownPath(parentPath(node.path()), m_locations);
    case Qt::ToolTipRole:
        return pathText(matchingPath(node.path(), m_locations.dataVolume));
    default:
        return {};
    }
}

QVariant FilesModel::textData(const FileNode& node, int column) const {
    switch (column) {
    case Kind:
        return kindText(node.name(), node.kind());
    case Category:
        return utf8Text(node.bucketTitle());
    case Modified:
        return QString::fromStdString(shortDateText(node.modified()));
    case LastOpened:
        return QString::fromStdString(
            relativeText(std::max(node.accessed(), node.modified()), m_clock));
    default:
        return {};
    }
}

} // namespace dorvale
