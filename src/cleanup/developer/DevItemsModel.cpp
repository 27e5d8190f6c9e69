/*
 * Serves the developer table. The base model keeps rows keyed by path and sorts them by the keys
 * built here. cellData renders each cell and hands the Item column to itemData, which adds a
 * detail line and an icon fetched once. setItems resets the icon cache to one empty slot per item,
 * so the slots line up with the source rows.
 */
#include "cleanup/developer/DevItemsModel.hpp"

#include "app/ByteText.hpp"
#include "app/PathText.hpp"
#include "platform/Formatters.hpp"
#include "style/FileIcon.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/TextRanks.hpp"

namespace dorvale {

namespace {

std::vector<SortedRowsModel::Column> columns() {
    return {
        {DevItemsModel::tr("Item")},
        {DevItemsModel::tr("What It Is")},
        {DevItemsModel::tr("Size"), true, Qt::AlignRight | Qt::AlignVCenter},
        {DevItemsModel::tr("Project Last Modified")},
    };
}

} // namespace

DevItemsModel::DevItemsModel(Locations locations, const Clock& clock, QObject* parent)
    : KeyedRowsModel(columns(), parent)
    , m_locations(std::move(locations))
    , m_clock(clock) {
    SortedRowsModel::sort(Size, Qt::DescendingOrder);
}

void DevItemsModel::setItems(std::vector<DevItem> items) {
    m_icons.assign(items.size(), std::nullopt);
    setRows(std::move(items));
}

std::vector<std::int64_t> DevItemsModel::sortKeys(int column) const {
    std::vector<std::int64_t> keys;
    switch (column) {
    case Item:
        return textRanks(rows(), &DevItem::title);
    case WhatItIs:
        return textRanks(rows(), &DevItem::detail);
    case Size:
        for (const DevItem& item : rows()) {
            keys.push_back(item.size);
        }
        return keys;
    case LastTouched:
        for (const DevItem& item : rows()) {
            // Times are scaled by 1000 before truncation, so fractions down to a thousandth still
            // order rows: 10.25 and 10.5 become 10250 and 10500 rather than both 10.
            keys.push_back(static_cast<std::int64_t>(item.lastTouched * 1000));
        }
        return keys;
    default:
        // Any unhandled column gets equal keys of zero.
        return std::vector<std::int64_t>(rows().size());
    }
}

QVariant DevItemsModel::cellData(std::size_t source, int column, int role) const {
    const DevItem& item = this->source(source);
    if (column == Item) {
        // The Item column answers every role through itemData; the other columns give display text
        // only.
        return itemData(item, source, role);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (column) {
    case WhatItIs:
        // Shown as written: its backquotes are no markup.
        return QString::fromStdString(item.detail);
    case Size:
        return byteText(item.size);
    case LastTouched:
        return QString::fromStdString(relativeText(item.lastTouched, m_clock));
    default:
        return {};
    }
}

QVariant DevItemsModel::itemData(const DevItem& item, std::size_t source, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return pathText(item.title);
    case DetailRole:
        // The detail line is the item's path as shownPath renders it against the page's locations.
        return shownPath(item.path, m_locations);
    case Qt::DecorationRole: {
        // Fetched on the first request for this source row and kept until setItems replaces the
        // rows.
        std::optional<QIcon>& icon = m_icons[source];
        if (!icon) {
            icon = FileIcon::icon(item.path);
        }
        return *icon;
    }
    default:
        return {};
    }
}

} // namespace dorvale
