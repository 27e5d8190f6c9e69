/*
 * Tracks which junk items are ticked as a set of item ids, together with a running tick count per
 * finding, a total count and total bytes. setItem and setFinding update the id set and the counts
 * together through count. setJunk rebinds to a new findings vector and recounts from the ids
 * already held, so a tick survives when its item's id appears again. prune drops the ids that no
 * current finding holds.
 */
#include "cleanup/JunkSelection.hpp"

#include <algorithm>

namespace dorvale {

void JunkSelection::setJunk(const std::vector<JunkFinding>& junk) {
    m_junk = &junk;
    m_perFinding.assign(junk.size(), 0);
    m_count = 0;
    m_bytes = 0;
    // With no ids held nothing can be counted, so the totals just zeroed are already correct.
    if (m_ids.empty()) {
        return;
    }
    for (std::size_t finding = 0; finding < junk.size(); ++finding) {
        for (const JunkItem& item : junk[finding].items) {
            if (m_ids.contains(item.id)) {
                count(finding, item, 1);
            }
        }
    }
}

bool JunkSelection::hasFinding(std::size_t finding) const {
    return m_junk != nullptr && finding < m_junk->size();
}

void JunkSelection::count(std::size_t finding, const JunkItem& item, int change) {
    // A change of -1 converts to the largest size_t, so the unsigned addition wraps round to a
    // decrement by one.
    m_perFinding[finding] += static_cast<std::size_t>(static_cast<std::ptrdiff_t>(change));
    m_count += change;
    m_bytes += change * item.size;
}

void JunkSelection::setItem(std::size_t finding, std::size_t item, bool selected) {
    if (!hasFinding(finding) || item >= (*m_junk)[finding].items.size()) {
        return;
    }
    const JunkItem& picked = (*m_junk)[finding].items[item];
    // Counts change only when an id is actually added or removed. Ticking an already-ticked item,
    // or ticking the same id under a second finding, leaves the totals as they were.
    const bool changed = selected ? m_ids.insert(picked.id).second : m_ids.erase(picked.id) > 0;
    if (changed) {
        count(finding, picked, selected ? 1 : -1);
    }
}

void JunkSelection::setFinding(std::size_t finding, bool selected) {
    if (!hasFinding(finding)) {
        return;
    }
    const std::vector<JunkItem>& items = (*m_junk)[finding].items;
    if (selected) {
        m_ids.reserve(m_ids.size() + items.size());
    }
    for (std::size_t item = 0; item < items.size(); ++item) {
        setItem(finding, item, selected);
    }
}

void JunkSelection::clear() {
    m_ids.clear();
    std::fill(m_perFinding.begin(), m_perFinding.end(), 0);
    m_count = 0;
    m_bytes = 0;
}

void JunkSelection::prune() {
    if (m_ids.empty() || m_junk == nullptr) {
        return;
    }
    std::unordered_set<std::string> current;
    // m_count serves only as a size hint for the new set.
    current.reserve(static_cast<std::size_t>(m_count));
    for (const JunkFinding& finding : *m_junk) {
        for (const JunkItem& item : finding.items) {
            if (m_ids.contains(item.id)) {
                current.insert(item.id);
            }
        }
    }
    m_ids = std::move(current);
}

std::size_t JunkSelection::selectedIn(std::size_t finding) const {
    return finding < m_perFinding.size() ? m_perFinding[finding] : 0;
}

bool JunkSelection::isFullySelected(std::size_t finding) const {
    return hasFinding(finding) && !(*m_junk)[finding].items.empty() &&
           selectedIn(finding) == (*m_junk)[finding].items.size();
}

std::vector<const JunkItem*> JunkSelection::selectedItems() const {
    // Items come back in findings order, and within each finding in item order.
    std::vector<const JunkItem*> items;
    if (m_count == 0) {
        return items;
    }
    items.reserve(static_cast<std::size_t>(m_count));
    for (std::size_t finding = 0; finding < m_junk->size(); ++finding) {
        if (selectedIn(finding) == 0) {
            continue;
        }
        // A finding ticked whole, as a long one usually is, needs no look-up per item.
        const bool whole = isFullySelected(finding);
        for (const JunkItem& item : (*m_junk)[finding].items) {
            if (whole || m_ids.contains(item.id)) {
                items.push_back(&item);
            }
        }
    }
    return items;
}

} // namespace dorvale
