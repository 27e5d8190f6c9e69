#pragma once

#include "model/DuplicateGroup.hpp"
#include "model/ScanResult.hpp"
#include "platform/Locations.hpp"
#include "widgets/CheckSelection.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/SectionedListModel.hpp"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace dorvale {

/// The duplicate groups of one scan as a sectioned list: one section per group, headed by
/// its count and the size of one copy, with its files as entries in group order. Every file
/// has a check box, and the ticked files are the model's `selection`, kept as node
/// identities: a node that is no longer listed stays in the set but counts nowhere. Deleted
/// files are left out, and so is a group with fewer than two left. Keeps the scan whose
/// nodes the groups name.
///
/// The last unticked copy of a group cannot be ticked: the tick is refused, and the group's
/// header says that one copy stays (`NoteRole`) until its ticks change.
class DuplicatesModel : public SectionedListModel, private CheckGroups<const FileNode*> {
    Q_OBJECT

public:
    enum Role : int {
        /// Whether the entry is its group's first file, the copy to keep (`bool`).
        SuggestedRole = DetailRole + 200,
        /// The entry's modification date as text.
        DateRole,
        /// On a header, why a tick in its group was refused; nothing otherwise.
        NoteRole,
    };

    explicit DuplicatesModel(const Locations& locations, QObject* parent = nullptr);

    /// Shows the live files of `groups`, nodes of `scan`, with every section's entries made.
    void setGroups(std::shared_ptr<const ScanResult> scan,
                   const std::vector<DuplicateGroup>& groups);
    [[nodiscard]] const std::vector<DuplicateGroup>& groups() const { return m_groups; }
    /// The file of an entry row; null for a header or the row that counts the others.
    [[nodiscard]] const FileNode* fileAt(const QModelIndex& index) const;

    /// Bytes freed by keeping one copy of each shown group.
    [[nodiscard]] std::int64_t recoverable() const;
    /// The ticks, by node; a group is a shown group.
    [[nodiscard]] CheckSelection<const FileNode*>& selection() { return m_selection; }
    [[nodiscard]] const CheckSelection<const FileNode*>& selection() const { return m_selection; }
    /// The ticked files that are listed, group by group in file order.
    [[nodiscard]] std::vector<const FileNode*> selectedFiles() const;
    /// Ticks every file but the first of each group, and nothing else.
    void selectAllCopies();
    /// Says on the header of every group whose files are all ticked that one copy stays;
    /// whether there was any.
    bool refuseWholeGroups();

    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    /// The ticked files changed.
    void selectionChanged();

protected:
    [[nodiscard]] QVariant entryData(int section, int entry, int role) const override;
    [[nodiscard]] QVariant headerData(int section, int role) const override;
    [[nodiscard]] Qt::ItemFlags headerFlags(int section) const override;

private:
    [[nodiscard]] std::size_t groupCount() const override;
    [[nodiscard]] std::size_t itemCount(std::size_t group) const override;
    [[nodiscard]] const FileNode* const& itemKey(std::size_t group,
                                                 std::size_t item) const override;
    [[nodiscard]] std::int64_t itemSize(std::size_t group, std::size_t item) const override;
    [[nodiscard]] QModelIndex groupIndex(std::size_t group) const override;
    [[nodiscard]] QModelIndex itemIndex(std::size_t group, std::size_t item) const override;

    void setRefused(std::size_t group, bool refused);
    void forgetRefusals();

    const Locations& m_locations;
    std::shared_ptr<const ScanResult> m_scan;
    std::vector<DuplicateGroup> m_groups;
    CheckSelection<const FileNode*> m_selection;
    /// The groups whose header says that one copy stays.
    std::set<std::size_t> m_refused;
};

} // namespace dorvale
