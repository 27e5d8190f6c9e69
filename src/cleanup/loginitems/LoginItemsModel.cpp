/*
 * Holds the login items grouped by scope and answers the list's questions about them. setItems
 * splits the given items into one group per scope, in allLaunchScopes order, then reports each
 * group's title and size to the base model. item, itemAt and indexOfPath map between a row's
 * section and entry and its item. The static helpers build the title, badges and accessible
 * description that both entryData and the row delegate use.
 */
#include "cleanup/loginitems/LoginItemsModel.hpp"

#include "app/Utf8Text.hpp"
#include "widgets/RiskBadge.hpp"

#include <QFile>
#include <QSize>

namespace dorvale {

void LoginItemsModel::setItems(std::vector<LaunchItem> items) {
    std::vector<ScopeItems> scopes;
    for (const LaunchItem::Scope scope : allLaunchScopes) {
        ScopeItems section{scope, {}};
        // Items are moved out of the argument; an item whose scope is not in allLaunchScopes lands
        // in no section and is dropped.
        for (LaunchItem& item : items) {
            if (item.scope == scope) {
                section.items.push_back(std::move(item));
            }
        }
        if (!section.items.empty()) {
            scopes.push_back(std::move(section));
        }
    }
    // m_scopes must hold the new items before setSections reports the new sections.
    m_scopes = std::move(scopes);
    std::vector<Section> sections;
    for (const ScopeItems& section : m_scopes) {
        sections.push_back({utf8Text(dorvale::title(section.scope)), section.items.size()});
    }
    setSections(std::move(sections));
}

const LaunchItem& LoginItemsModel::item(int section, int entry) const {
    // at() throws std::out_of_range for a position outside the groups.
    return m_scopes.at(static_cast<std::size_t>(section)).items.at(static_cast<std::size_t>(entry));
}

const LaunchItem* LoginItemsModel::itemAt(const QModelIndex& index) {
    const auto* model = qobject_cast<const LoginItemsModel*>(index.model());
    // Null for headers, sub-entries, the more row, and indexes of any other model.
    if (model == nullptr || isHeader(index) || isSubEntry(index) || model->isMoreRow(index)) {
        return nullptr;
    }
    return &model->item(sectionOf(index), entryOf(index));
}

// A linear search that answers the first entry with that path.
QModelIndex LoginItemsModel::indexOfPath(const std::string& path) const {
    for (std::size_t section = 0; section < m_scopes.size(); ++section) {
        const std::vector<LaunchItem>& items = m_scopes[section].items;
        for (std::size_t entry = 0; entry < items.size(); ++entry) {
            if (items[entry].path == path) {
                return entryIndex(static_cast<int>(section), static_cast<int>(entry));
            }
        }
    }
    return {};
}

QString LoginItemsModel::title(const LaunchItem& item) {
    return QString::fromStdString(item.ownerName ? *item.ownerName : item.label);
}

QStringList LoginItemsModel::badges(const LaunchItem& item) {
    QStringList badges;
    if (item.isOrphan) {
        badges << tr("App removed");
    }
    if (item.disabled) {
        badges << tr("Switched off");
    }
    if (item.runAtLoad) {
        badges << tr("At login");
    }
    if (item.keepAlive) {
        badges << tr("Always running");
    }
    return badges;
}

bool LoginItemsModel::isProtected(const LaunchItem& item) {
    // Decided by the label's prefix alone; such items get the protected badge instead of Remove.
    return item.label.starts_with("com.apple.");
}

// What the row shows beside its title, for assistive technology: the badges, "Protected"
// where the row offers no removal, the label and the program.
QString LoginItemsModel::description(const LaunchItem& item) {
    QStringList parts = badges(item);
    if (isProtected(item)) {
        parts << RiskBadge::riskTitle(Risk::Protected);
    }
    parts << QString::fromStdString(item.label);
    if (item.program) {
        parts << QFile::decodeName(QByteArray::fromStdString(*item.program));
    }
    // An orphaned, switched-off item gives "App removed · Switched off · label", followed by the
    // program when there is one.
    return parts.join(QStringLiteral(" · "));
}

QVariant LoginItemsModel::entryData(int section, int entry, int role) const {
    const LaunchItem& shown = item(section, entry);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return title(shown);
    case Qt::AccessibleDescriptionRole:
        return description(shown);
    case PathRole:
        return QByteArray::fromStdString(shown.path);
    case Qt::SizeHintRole:
        // Only the height matters here; the width is left at 0.
        return QSize(0, rowHeight);
    default:
        return {};
    }
}

// The sections stay open, so the arrow keys pass over their headers.
Qt::ItemFlags LoginItemsModel::headerFlags(int /*section*/) const {
    // With no flags the headers are neither selectable nor enabled.
    return Qt::NoItemFlags;
}

} // namespace dorvale
