/*
 * Serves the leftovers table. The base model keeps the rows keyed by path and sorts them by the
 * per-column keys built here, while cellData turns one source row into text or an icon.
 * setLeftovers resets the icon cache to one empty slot per row before handing the rows over, so
 * the cache always has the rows' length and an icon fetched for an old row is never shown for a
 * new one.
 */
#include "cleanup/apps/LeftoversModel.hpp"

#include "app/ByteText.hpp"
#include "app/PathText.hpp"
#include "platform/Formatters.hpp"
#include "style/FileIcon.hpp"
#include "widgets/TextRanks.hpp"

namespace dorvale {

namespace {

std::vector<SortedRowsModel::Column> columns() {
    // The entries follow the Column enum's order, since a column is found by its index.
    return {
        {LeftoversModel::tr("Identifier")},
        {LeftoversModel::tr("Location")},
        {LeftoversModel::tr("Size"), true, Qt::AlignRight | Qt::AlignVCenter},
        {LeftoversModel::tr("Modified"), false},
    };
}

} // namespace

LeftoversModel::LeftoversModel(QObject* parent)
    : KeyedRowsModel(columns(), parent) {
    SortedRowsModel::sort(Size, Qt::DescendingOrder);
}

void LeftoversModel::setLeftovers(std::vector<Leftover> leftovers) {
    m_icons.assign(leftovers.size(), std::nullopt);
    setRows(std::move(leftovers));
}

std::vector<std::int64_t> LeftoversModel::sortKeys(int column) const {
    switch (column) {
    case Identifier:
        return textRanks(rows(), &Leftover::identifier);
    case Location:
        return textRanks(rows(), &Leftover::location);
    case Size: {
        std::vector<std::int64_t> keys;
        keys.reserve(rows().size());
        for (const Leftover& leftover : rows()) {
            keys.push_back(leftover.size);
        }
        return keys;
    }
    default:
        // Any other column, here Modified, gets equal keys of zero, so sorting on it cannot order
        // the rows.
        return std::vector<std::int64_t>(rows().size());
    }
}

QVariant LeftoversModel::cellData(std::size_t source, int column, int role) const {
    const Leftover& leftover = this->source(source);
    if (column == Identifier && role == Qt::DecorationRole) {
        // The slot index is the source row, valid because setLeftovers sized the cache to the
        // rows; the icon is fetched on first request and kept.
        std::optional<QIcon>& icon = m_icons[source];
        if (!icon) {
            icon = FileIcon::icon(leftover.path);
        }
        return *icon;
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (column) {
    case Identifier:
        return pathText(leftover.identifier);
    case Location:
        return QString::fromStdString(leftover.location);
    case Size:
        return byteText(leftover.size);
    case Modified:
        // A leftover without a modification date is formatted from timestamp 0.
        return QString::fromStdString(shortDateText(leftover.modified.value_or(0)));
    default:
        return {};
    }
}

} // namespace dorvale
