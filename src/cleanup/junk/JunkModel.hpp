#pragma once

#include "model/JunkFinding.hpp"
#include "model/JunkGroup.hpp"
#include "platform/Locations.hpp"
#include "widgets/CheckSelection.hpp"
#include "widgets/SectionedListModel.hpp"

#include <QIcon>

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dorvale {

/// The junk screen's list: a section for each junk group that found something, in the
/// groups' fixed order; in it a row for each of the group's findings (its rule), in the
/// order of the junk; below a rule, made when it opens, a row for each of its first 300
/// items and a last row counting the others.
///
/// Rules and items are ticked through `Qt::CheckStateRole`. A rule's check box follows its
/// items: checked when all are, partly checked when some are, and ticking it then ticks them
/// all. The ticks are the model's `selection`, by item id, over the findings in the order of
/// the junk; the model reads the junk it is given, which must stay as it is until the next
/// `setJunk`.
class JunkModel : public SectionedListModel, private CheckGroups<std::string> {
    Q_OBJECT

public:
    enum Role : int {
        /// The name of the group's symbol drawing, on a header.
        SymbolRole = Qt::UserRole + 200,
        /// How a rule removes its items: "Moved to Trash" or "Deleted immediately".
        RemovalRole,
        /// A rule's explanation.
        ExplanationRole,
        /// "<n> items", on a rule.
        CountTextRole,
        /// A rule's total or an item's size, formatted.
        SizeTextRole,
        /// An item's modification date, formatted; nothing when it has none.
        DateTextRole,
        /// The rule's id on a rule row, the item's id on an item row (both `QByteArray`).
        KeyRole,
    };

    explicit JunkModel(Locations locations, QObject* parent = nullptr);

    /// Shows `junk` (findings a deletion emptied are left out) in one reset; every rule
    /// closed. The ticked ids stay.
    void setJunk(const std::vector<JunkFinding>& junk);

    /// The ticks, by item id; a group is a finding, at its place in the junk.
    [[nodiscard]] CheckSelection<std::string>& selection() { return m_selection; }
    [[nodiscard]] const CheckSelection<std::string>& selection() const { return m_selection; }
    /// The ticked items, finding by finding in the order of the junk and each finding's
    /// items in their order.
    [[nodiscard]] std::vector<const JunkItem*> checkedItems() const;

    /// The row of the rule `ruleId`, invalid when no shown finding is of it.
    [[nodiscard]] QModelIndex ruleIndex(const std::string& ruleId) const;
    /// The finding of a rule row or of an item row.
    [[nodiscard]] const JunkFinding* findingAt(const QModelIndex& index) const;
    /// The item of an item row; null for any other row.
    [[nodiscard]] const JunkItem* itemAt(const QModelIndex& index) const;
    [[nodiscard]] static bool isRule(const QModelIndex& index);
    [[nodiscard]] bool isItem(const QModelIndex& index) const;

    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    /// The ticked items changed.
    void selectionChanged();

protected:
    [[nodiscard]] QVariant headerData(int section, int role) const override;
    [[nodiscard]] Qt::ItemFlags headerFlags(int section) const override;
    [[nodiscard]] QVariant entryData(int section, int entry, int role) const override;
    [[nodiscard]] Qt::ItemFlags entryFlags(int section, int entry) const override;
    [[nodiscard]] std::size_t subEntryCount(int section, int entry) const override;
    [[nodiscard]] QVariant subEntryData(int section, int entry, int subEntry,
                                        int role) const override;
    [[nodiscard]] Qt::ItemFlags subEntryFlags(int section, int entry, int subEntry) const override;

private:
    struct Group {
        JunkGroup group;
        /// Positions in the junk.
        std::vector<std::size_t> findings;
    };

    [[nodiscard]] std::size_t groupCount() const override;
    [[nodiscard]] std::size_t itemCount(std::size_t group) const override;
    [[nodiscard]] const std::string& itemKey(std::size_t group, std::size_t item) const override;
    [[nodiscard]] std::int64_t itemSize(std::size_t group, std::size_t item) const override;
    [[nodiscard]] QModelIndex groupIndex(std::size_t group) const override;
    [[nodiscard]] QModelIndex itemIndex(std::size_t group, std::size_t item) const override;

    [[nodiscard]] std::size_t positionOf(int section, int entry) const;
    [[nodiscard]] const JunkFinding& findingOf(int section, int entry) const;
    [[nodiscard]] QVariant ruleDescription(const JunkFinding& finding) const;
    [[nodiscard]] QIcon itemIcon(const std::string& path) const;

    Locations m_locations;
    const std::vector<JunkFinding>* m_junk = nullptr;
    std::vector<Group> m_groups;
    /// The (section, entry) of the rule row of each finding, by its place in the junk; none
    /// for a finding a deletion emptied.
    std::vector<std::optional<std::pair<int, int>>> m_rows;
    CheckSelection<std::string> m_selection;
    mutable std::unordered_map<std::string, QIcon> m_icons;
};

} // namespace dorvale
