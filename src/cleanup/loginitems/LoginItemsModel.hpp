#pragma once

#include "inventory/LaunchItem.hpp"
#include "widgets/SectionedListModel.hpp"

#include <vector>

namespace dorvale {

/// The login items in one section per scope, in scope order; a scope without items has no
/// section. Entries keep the order of the items they were given. A `LoginItemRowDelegate`
/// paints an entry from its item; the model gives what the list and assistive technology
/// read: the entry's title, what its row shows beside it, and its property list's path.
class LoginItemsModel final : public SectionedListModel {
    Q_OBJECT

public:
    /// The role holding an entry's property list path, as bytes (`QByteArray`).
    static constexpr int PathRole = Qt::UserRole + 1;
    /// The height of an entry's row.
    static constexpr int rowHeight = 56;

    using SectionedListModel::SectionedListModel;

    void setItems(std::vector<LaunchItem> items);
    [[nodiscard]] const LaunchItem& item(int section, int entry) const;
    /// The item of the entry `index` of a `LoginItemsModel`; null for a section's header.
    [[nodiscard]] static const LaunchItem* itemAt(const QModelIndex& index);
    /// The entry whose property list is `path`, or an invalid index.
    [[nodiscard]] QModelIndex indexOfPath(const std::string& path) const;

    /// What a row is called: the owner application's name, else the label.
    [[nodiscard]] static QString title(const LaunchItem& item);
    /// The words beside a row's title: "App removed", "Switched off", "At login" and
    /// "Always running", those that apply, in that order.
    [[nodiscard]] static QStringList badges(const LaunchItem& item);
    /// Whether an item belongs to the system and is offered for no removal.
    [[nodiscard]] static bool isProtected(const LaunchItem& item);
    /// What a row tells assistive technology beside its title.
    [[nodiscard]] static QString description(const LaunchItem& item);

protected:
    [[nodiscard]] QVariant entryData(int section, int entry, int role) const override;
    [[nodiscard]] Qt::ItemFlags headerFlags(int section) const override;

private:
    struct ScopeItems {
        LaunchItem::Scope scope;
        std::vector<LaunchItem> items;
    };
    std::vector<ScopeItems> m_scopes;
};

} // namespace dorvale
