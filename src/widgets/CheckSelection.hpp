#pragma once

#include <QAbstractItemModel>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace dorvale {

/// The items of a checkable list in groups, as a `CheckSelection` reads them: a group (a junk
/// rule, a set of duplicate copies) holds items, each with a key no other item shares and a
/// size, and each item and group may have a row that shows its check box. The model that
/// shows the list says where they are.
template <typename Key>
class CheckGroups {
public:
    virtual ~CheckGroups() = default;

    [[nodiscard]] virtual std::size_t groupCount() const = 0;
    [[nodiscard]] virtual std::size_t itemCount(std::size_t group) const = 0;
    [[nodiscard]] virtual const Key& itemKey(std::size_t group, std::size_t item) const = 0;
    [[nodiscard]] virtual std::int64_t itemSize(std::size_t group, std::size_t item) const = 0;
    /// The row whose check box stands for the whole group; invalid where it has none.
    [[nodiscard]] virtual QModelIndex groupIndex(std::size_t group) const = 0;
    /// The row of an item; invalid while it has none (its group is closed, or it is past the
    /// rows shown).
    [[nodiscard]] virtual QModelIndex itemIndex(std::size_t group, std::size_t item) const = 0;
};

/// The ticks of a checkable list as a set of keys: the truth, as `KeySelection` is for
/// selected rows. A key whose item has gone stays until `prune` but counts nowhere, and comes
/// back ticked with its item. Each group's state follows its items: checked when all are,
/// partly checked when some are. The count, the bytes and each group's count are kept as the
/// ticks change, so neither a tick nor a group's check box walks a group's items.
///
/// Every change is announced here and only here: one `dataChanged` of `Qt::CheckStateRole`
/// for an item's row and one for its group's, and for a group ticked whole one for its rows;
/// then `changed` is called. The model must call `recount` whenever its groups change, inside
/// its reset.
template <typename Key>
class CheckSelection {
public:
    CheckSelection(QAbstractItemModel& model, const CheckGroups<Key>& groups,
                   std::function<void()> changed = {})
        : m_model(model)
        , m_groups(groups)
        , m_changed(std::move(changed)) {}

    /// Counts the held keys in the groups as they are now: a pass over every item while some
    /// keys are held, none otherwise.
    void recount() {
        m_perGroup.assign(m_groups.groupCount(), 0);
        m_count = 0;
        m_bytes = 0;
        if (m_keys.empty()) {
            return;
        }
        for (std::size_t group = 0; group < m_perGroup.size(); ++group) {
            const std::size_t items = m_groups.itemCount(group);
            for (std::size_t item = 0; item < items; ++item) {
                if (m_keys.contains(m_groups.itemKey(group, item))) {
                    count(group, item, 1);
                }
            }
        }
    }

    [[nodiscard]] bool contains(const Key& key) const { return m_keys.contains(key); }
    /// Every key held, with or without an item.
    [[nodiscard]] const std::unordered_set<Key>& keys() const { return m_keys; }
    /// The ticked items, and the bytes they hold.
    [[nodiscard]] std::int64_t count() const { return m_count; }
    [[nodiscard]] std::int64_t bytes() const { return m_bytes; }
    /// How many items of `group` are ticked.
    [[nodiscard]] std::size_t checkedIn(std::size_t group) const {
        return group < m_perGroup.size() ? m_perGroup[group] : 0;
    }
    /// Checked when every item of the group is ticked (never for a group without items),
    /// partly checked when some are.
    [[nodiscard]] Qt::CheckState groupState(std::size_t group) const {
        const std::size_t ticked = checkedIn(group);
        if (ticked == 0) {
            return Qt::Unchecked;
        }
        return ticked == m_groups.itemCount(group) ? Qt::Checked : Qt::PartiallyChecked;
    }

    /// Ticks or unticks one item.
    void setItem(std::size_t group, std::size_t item, bool checked) {
        if (!change(group, item, checked)) {
            return;
        }
        announce(m_groups.itemIndex(group, item));
        announce(m_groups.groupIndex(group));
        tell();
    }
    /// Ticks or unticks every item of `group`.
    void setGroup(std::size_t group, bool checked) {
        if (group >= m_perGroup.size()) {
            return;
        }
        const std::size_t items = m_groups.itemCount(group);
        if (checked) {
            m_keys.reserve(m_keys.size() + items);
        }
        for (std::size_t item = 0; item < items; ++item) {
            change(group, item, checked);
        }
        announceGroup(group);
        tell();
    }
    /// Holds exactly `keys`.
    void setKeys(std::unordered_set<Key> keys) {
        m_keys = std::move(keys);
        recount();
        for (std::size_t group = 0; group < m_perGroup.size(); ++group) {
            announceGroup(group);
        }
        tell();
    }
    void clear() { setKeys({}); }
    /// Keeps only the keys of current items; what is ticked does not change.
    void prune() {
        if (m_keys.empty()) {
            return;
        }
        std::unordered_set<Key> current;
        current.reserve(static_cast<std::size_t>(m_count));
        forEachChecked([&](std::size_t group, std::size_t item) {
            current.insert(m_groups.itemKey(group, item));
        });
        m_keys = std::move(current);
    }

    /// Calls `visit(group, item)` for every ticked item, group by group in their order.
    template <typename Visit>
    void forEachChecked(Visit visit) const {
        if (m_count == 0) {
            return;
        }
        for (std::size_t group = 0; group < m_perGroup.size(); ++group) {
            if (m_perGroup[group] == 0) {
                continue;
            }
            // A group ticked whole, as a long one usually is, needs no look-up per item.
            const bool whole = groupState(group) == Qt::Checked;
            const std::size_t items = m_groups.itemCount(group);
            for (std::size_t item = 0; item < items; ++item) {
                if (whole || m_keys.contains(m_groups.itemKey(group, item))) {
                    visit(group, item);
                }
            }
        }
    }

private:
    bool change(std::size_t group, std::size_t item, bool checked) {
        if (group >= m_perGroup.size() || item >= m_groups.itemCount(group)) {
            return false;
        }
        const Key& key = m_groups.itemKey(group, item);
        const bool changed = checked ? m_keys.insert(key).second : m_keys.erase(key) > 0;
        if (changed) {
            count(group, item, checked ? 1 : -1);
        }
        return changed;
    }

    void count(std::size_t group, std::size_t item, int change) {
        m_perGroup[group] += static_cast<std::size_t>(static_cast<std::ptrdiff_t>(change));
        m_count += change;
        m_bytes += change * m_groups.itemSize(group, item);
    }

    void announce(const QModelIndex& index) {
        if (index.isValid()) {
            emit m_model.dataChanged(index, index, {Qt::CheckStateRole});
        }
    }

    // The group's row and the rows its items have.
    void announceGroup(std::size_t group) {
        announce(m_groups.groupIndex(group));
        const QModelIndex first = m_groups.itemIndex(group, 0);
        if (first.isValid()) {
            const int rows = std::min(m_model.rowCount(first.parent()),
                                      static_cast<int>(m_groups.itemCount(group)));
            emit m_model.dataChanged(first, first.siblingAtRow(first.row() + rows - 1),
                                     {Qt::CheckStateRole});
        }
    }

    void tell() {
        if (m_changed) {
            m_changed();
        }
    }

    QAbstractItemModel& m_model;
    const CheckGroups<Key>& m_groups;
    std::function<void()> m_changed;
    std::unordered_set<Key> m_keys;
    std::vector<std::size_t> m_perGroup;
    std::int64_t m_count = 0;
    std::int64_t m_bytes = 0;
};

} // namespace dorvale
